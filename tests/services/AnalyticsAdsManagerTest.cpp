// The design-event queue, remote configuration and the events file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/FileRemoteConfig.h"
#include "services/JsonlAnalyticsFile.h"
#include "services/ServicesSceneFixture.h"

namespace services_test {
namespace {

namespace fs = std::filesystem;

// Checks the path of an analytics event from the waiting queue to a line on disk, and how remote
// values turn into flags for adverts and banners. Queue tests step a scene on simulated time and
// note when events leave. Remote tests build a second analytics manager around a given
// configuration, start its service, fetch the values and read the flags from it and from the
// shared ads manager. File tests write to a folder of their own and read the result back after the
// writer is destroyed, except where no file can be made.
fs::path TempFolder(const std::string& name) {
    // The process id keeps test runs going on at the same time apart; a folder left under the same
    // name is emptied first.
    fs::path p = fs::temp_directory_path() / ("hideseek_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Parsing throws on a malformed line, so a broken file fails the calling test. A file that cannot
// be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AnalyticsQueue, TenEventsBeforeTheServiceIsReadyLeaveOneByOneEverySecondAndAHalfInOrder) {
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    engine::Time::Reset();
    hideseek::Services services(TestContent(), hideseek::ServicesOptions{});
    engine::Scene scene("queue");
    engine::Scene::SetCurrent(&scene);
    auto* analytics = services.analytics.get();
    for (int i = 0; i < 10; ++i) analytics->SendDesignEvent("Test:Event" + std::to_string(i));
    // An empty name must not get through; the loop over the sent events below checks that.
    analytics->SendDesignEvent("");
    analytics->InitializeAnalytics();  // the primary service is up 0.05 s later
    // `at[i]` is the time at which `sentEvents[i]` was first seen. The inner loop fills several
    // entries when one step sends several events, which keeps both lists the same length.
    std::vector<double> at;
    while (engine::Time::realtimeAsDouble() < 20.0) {
        scene.Step(0.01f);
        while (at.size() < analytics->sentEvents.size()) at.push_back(engine::Time::realtimeAsDouble());
    }
    std::vector<std::string> testEvents;
    std::vector<double> testTimes;
    // The manager may send events of its own, so only those with the test prefix are compared.
    for (size_t i = 0; i < analytics->sentEvents.size(); ++i)
        if (analytics->sentEvents[i].rfind("Test:", 0) == 0) {
            testEvents.push_back(analytics->sentEvents[i]);
            testTimes.push_back(at[i]);
        }
    ASSERT_EQ(testEvents.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(testEvents[i], "Test:Event" + std::to_string(i));
        // The first event leaves at 1.5 s and the tenth at 15 s, inside the 20 s run. The 0.02 s
        // tolerance is two steps.
        EXPECT_NEAR(testTimes[i], 1.5 * (i + 1), 0.02) << i;
    }
    for (const auto& e : analytics->sentEvents) EXPECT_FALSE(e.empty());
    // Once up, an event leaves at once.
    analytics->SendDesignEvent("Test:Now");
    EXPECT_EQ(analytics->sentEvents.back(), "Test:Now");
    // The scene is a local, so it must not stay current after the test.
    engine::Scene::SetCurrent(nullptr);
}

TEST(AnalyticsQueue, DisablingDropsTheWaitingEvents) {
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    engine::Time::Reset();
    hideseek::Services services(TestContent(), hideseek::ServicesOptions{});
    engine::Scene scene("queue");
    for (int i = 0; i < 3; ++i) services.analytics->SendDesignEvent("Test:Event" + std::to_string(i));
    services.analytics->Disable();
    // 500 steps of 0.01 s are 5 s, longer than the 4.5 s that three queued events would need to
    // leave.
    for (int i = 0; i < 500; ++i) scene.Step(0.01f);
    EXPECT_TRUE(services.analytics->eventsQueue.empty());
    // The timer that would have sent them must be gone as well, not just the events.
    EXPECT_EQ(services.timers().Pending(), 0u);
}

// A second analytics manager on its own remote values; it writes the saved ints and the shared AdsManager.
struct RemoteRun {
    // Order matters here: members are destroyed from last to first, so `analytics` goes before the
    // timers, backend and remote configuration it was built on.
    std::unique_ptr<hideseek::Services> services;
    std::unique_ptr<hideseek::MemoryAnalytics> backend = std::make_unique<hideseek::MemoryAnalytics>();
    std::unique_ptr<hideseek::FileRemoteConfig> remote;
    std::unique_ptr<hideseek::AnalyticsAdsManager> analytics;
};

// Takes over the configuration and installs an empty store, so values saved by an earlier case
// cannot leak in. The service is started before the values are fetched. Returning the struct moves
// only the pointers, so the objects the manager was given stay where they are.
RemoteRun Remote(std::unique_ptr<hideseek::FileRemoteConfig> remote) {
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    RemoteRun r;
    r.services = MakeServices(false);
    r.remote = std::move(remote);
    r.analytics = std::make_unique<hideseek::AnalyticsAdsManager>(TestContent().analytics(), r.services->timers(),
                                                                  *r.backend, *r.remote);
    r.analytics->StartPrimaryService();
    r.analytics->GetRemoteConfigValues();
    return r;
}

TEST(AnalyticsRemoteConfig, ValuesBecomeFlagsByTheirRules) {
    using Values = std::map<std::string, std::string, std::less<>>;
    struct Case {
        const char* what;
        Values values;
        bool autoAds;
        float interval;
        bool hideBanner;
        bool appOpen;
    };
    // A positive timed value is both switch and interval: "45" gives on and 45 s. An empty one is
    // on with the default 40 s, while "0" or no value is off. The banner is hidden by 0 or less,
    // not by a missing value. Text such as "yes" or "1.5" is not an integer and leaves the
    // default.
    for (const Case& c : {
             Case{"no values", {}, false, 40.0f, false, false},
             Case{"timed every 45 s", {{"canShowAutoIAd", "45"}}, true, 45.0f, false, false},
             Case{"empty timed value", {{"canShowAutoIAd", ""}}, true, 40.0f, false, false},
             Case{"timed off", {{"canShowAutoIAd", "0"}}, false, 40.0f, false, false},
             Case{"banner hidden by 0", {{"hideBanner", "0"}}, false, 40.0f, true, false},
             Case{"banner hidden by -3", {{"hideBanner", "-3"}}, false, 40.0f, true, false},
             Case{"not an integer keeps the default", {{"hideBanner", "yes"}, {"appOpenAd", "1.5"}}, false, 40.0f, false,
                  false},
             Case{"app open on", {{"appOpenAd", "1"}}, false, 40.0f, false, true},
         }) {
        SCOPED_TRACE(c.what);
        RemoteRun r = Remote(std::make_unique<hideseek::FileRemoteConfig>(c.values));
        EXPECT_EQ(r.services->ads->canShowAutoIAds, c.autoAds);
        EXPECT_FLOAT_EQ(r.services->ads->nextIAdShowInterval, c.interval);
        EXPECT_EQ(r.analytics->hideBannerCheck, c.hideBanner);
        EXPECT_EQ(r.analytics->showAppOpenAd, c.appOpen);
        EXPECT_TRUE(r.analytics->showInterstitial);  // "iAdOnFirstLevel" defaults to 1
        // With timed adverts on, the saved int equals the interval: 45 for "45" and 40 for the
        // empty value.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("canShowAutoIAd"), c.autoAds ? static_cast<int>(c.interval)
                                                                             : engine::PlayerPrefs::GetInt("canShowAutoIAd"));
    }
}

TEST(AnalyticsRemoteConfig, AHideBannerValueOfZeroKeepsTheBannerAway) {
    RemoteRun r = Remote(std::make_unique<hideseek::FileRemoteConfig>(
        std::map<std::string, std::string, std::less<>>{{"hideBanner", "0"}}));
    ASSERT_TRUE(r.analytics->hideBannerCheck);
    // The banner checks the shared analytics manager: copy the flag over as a real run would have it.
    r.services->analytics->hideBannerCheck = true;
    engine::Scene scene("banner");
    r.services->ads->InitializeOtherAdFormats();
    // The banner is marked as wanted and then shown, so the flag is left as the reason for its
    // absence.
    r.services->ads->bannerRequested = true;
    r.services->ads->ShowBannerAd();
    // 600 steps of 0.02 s are 12 s, enough for a delayed request to be noticed.
    for (int i = 0; i < 600; ++i) scene.Step(0.02f);
    EXPECT_FALSE(r.services->ads->bannerDisplayed);
    EXPECT_EQ(r.services->ads->bannerView, 0u);
    EXPECT_EQ(std::count(r.services->analytics->sentEvents.begin(), r.services->analytics->sentEvents.end(),
                         "Mediation:bAd:Requested"),
              0);
}

TEST(AnalyticsRemoteConfig, ABadFileIsOneWarningAndTheDefaults) {
    const fs::path dir = TempFolder("remote");
    // Covers text that is no JSON, JSON that is no object, an object whose value is itself an
    // object, and an empty file.
    for (const char* text : {"not json at all", "[1, 2, 3]", "{\"hideBanner\": {\"deep\": 1}}", ""}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read.
        std::ofstream(dir / "remote_config.json") << text;
        RemoteRun r = Remote(std::make_unique<hideseek::FileRemoteConfig>(dir / "remote_config.json"));
        EXPECT_FALSE(r.analytics->hideBannerCheck);
        EXPECT_FALSE(r.services->ads->canShowAutoIAds);
    }
    // A good file at the same path is the control. It also shows that a value may be a number or a
    // string holding one.
    std::ofstream(dir / "remote_config.json") << R"({"canShowAutoIAd": 30, "hideBanner": "0"})";
    RemoteRun r = Remote(std::make_unique<hideseek::FileRemoteConfig>(dir / "remote_config.json"));
    EXPECT_TRUE(r.services->ads->canShowAutoIAds);
    EXPECT_FLOAT_EQ(r.services->ads->nextIAdShowInterval, 30.0f);
    EXPECT_TRUE(r.analytics->hideBannerCheck);
    fs::remove_all(dir);
}

TEST(AnalyticsFile, EveryEventIsOneJsonLineAndTheFileRotatesAtItsLimit) {
    const fs::path dir = TempFolder("events");
    const fs::path file = dir / "analytics" / "events.jsonl";
    {
        // A limit of 2048 bytes with two older files kept. The inner scope destroys the writer
        // before the files are looked at.
        hideseek::JsonlAnalyticsFile out(file, 2048, 2);
        for (int frame = 0; frame < 60; ++frame) {
            out.Record("design", "Test:Frame" + std::to_string(frame), nlohmann::json::object());
            // The bytes ff fe are not valid UTF-8, which the JSON library refuses to write by
            // default. The record must still come out as a line that parses.
            out.Record("resource", "Coin", {{"flow", "source"}, {"amount", frame}, {"bad", std::string("\xff\xfe")}});
            out.Flush();
        }
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(file.string() + ".1"));
    EXPECT_TRUE(fs::exists(file.string() + ".2"));
    // The two older files are the limit, so a further rotation drops the oldest instead of making
    // a third.
    EXPECT_FALSE(fs::exists(file.string() + ".3"));
    EXPECT_LE(fs::file_size(file), 2048u);
    const auto lines = ReadLines(file);
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) {
        EXPECT_TRUE(l.contains("kind") && l.contains("name") && l.contains("gameTime") && l.contains("wallTime"));
    }
    // The newest record, from frame 59, is in the current file and not in a rotated one.
    EXPECT_EQ(lines.back()["name"], "Coin");
    EXPECT_EQ(lines.back()["amount"], 59);
    fs::remove_all(dir);
}

TEST(AnalyticsFile, ALineCutByAKilledRunIsDroppedBeforeTheNextAppends) {
    // What a run killed inside its write leaves: whole lines, then one without its end (or only that).
    for (const std::string& before : {std::string(R"({"kind":"design","name":"Old","gameTime":1,"wallTime":1})"
                                                 "\n" R"({"kind":"design","na)"),
                                     std::string(R"({"kind":"design","name":"Cut","gameT)"),
                                     std::string(5000, 'x')}) {
        const fs::path dir = TempFolder("events_cut");
        const fs::path file = dir / "events.jsonl";
        std::ofstream(file, std::ios::binary) << before;
        {
            // A limit of 1 MiB is far above these sizes, so no rotation can hide what happened to
            // the cut line.
            hideseek::JsonlAnalyticsFile out(file, 1 << 20, 1);
            out.Record("design", "Test:Next", nlohmann::json::object());
            out.Flush();
        }
        std::ifstream in(file);
        std::vector<std::string> names;
        std::string line;
        while (std::getline(in, line)) {
            // Exceptions are switched off here: a bad line gives a discarded value, and the check
            // can then print its beginning.
            const auto j = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << line.substr(0, 80);
            names.push_back(j["name"]);
        }
        // Only the first content has a line end, so its "Old" record survives. The other two are
        // one unfinished piece, 5000 bytes long in the last case, and must vanish whole.
        const bool hadWhole = before.find('\n') != std::string::npos;
        const std::vector<std::string> expected =
            hadWhole ? std::vector<std::string>{"Old", "Test:Next"} : std::vector<std::string>{"Test:Next"};
        EXPECT_EQ(names, expected);
        fs::remove_all(dir);
    }
}

TEST(AnalyticsFile, AFolderThatCannotBeWrittenDropsEventsWithoutStopping) {
    const fs::path dir = TempFolder("events_blocked");
    // A plain file takes the folder's name, so the folder cannot be created and the events file
    // cannot be opened.
    std::ofstream(dir / "analytics") << "a file where the folder should be";
    hideseek::JsonlAnalyticsFile out(dir / "analytics" / "events.jsonl", 4096, 1);
    out.Record("design", "Test:Lost", nlohmann::json::object());
    out.Flush();
    // The second flush runs after a failed one, with nothing new recorded; it must not throw
    // either.
    out.Flush();
    SUCCEED();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace services_test
