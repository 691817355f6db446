// The services' per-frame cost and the receipt-validation round trip.
//
//   BM_EventsFileFrame     one frame of analytics: 5 design events and 1 resource event recorded,
//                          then appended to the events file with one write
//   BM_ServicesIdleFrame   Services::BeginFrame + EndFrame with nothing due (the cost every frame pays)
//   BM_ValidationLoopback  one receipt-validation POST to a loopback cpp-httplib server and its answer
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include <httplib.h>

#include "content/ContentLibrary.h"
#include "engine/prefs/Prefs.h"
#include "services/JsonlAnalyticsFile.h"
#include "services/ReceiptValidator.h"
#include "services/Services.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps two runs at once apart: "events" in process 4242 gives
// hideseek-bench-events-4242 under the temp directory. Anything left there under the same name is
// deleted first, so the folder starts empty; the caller removes it when done.
fs::path Folder(const char* name) {
    fs::path p = fs::temp_directory_path() / (std::string("hideseek-bench-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void BM_EventsFileFrame(benchmark::State& state) {
    const fs::path dir = Folder("events");
    hideseek::JsonlAnalyticsFile file(dir / "events.jsonl", 4 << 20, 1);
    // Both payloads are built before the loop, so the timing leaves out the making of the JSON.
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json resource = {{"flow", "source"}, {"currency", "Coin"}, {"amount", 10}, {"itemType", "CurrencyType1"},
                                     {"itemId", "Level"}};
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) file.Record("design", "Gameplay:Level3:Started", none);
        file.Record("resource", "Coin", resource);
        // Flushing inside the loop makes each iteration pay for its own six records; otherwise
        // they would pile up from one iteration to the next.
        file.Flush();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_EventsFileFrame);

void BM_ServicesIdleFrame(benchmark::State& state) {
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    // Google Benchmark may call this function several times while it settles on an iteration
    // count; static loads the content once for all of them.
    static const hideseek::content::ContentLibrary content = hideseek::content::ContentLibrary::Load();
    hideseek::Services services(content, hideseek::ServicesOptions{});
    for (auto _ : state) {
        services.BeginFrame();
        services.EndFrame();
    }
}
BENCHMARK(BM_ServicesIdleFrame);

void BM_ValidationLoopback(benchmark::State& state) {
    httplib::Server server;
    server.Post("/v", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"statusCode": 200})", "application/json");
    });
    // Without this, Nagle's algorithm together with delayed ACKs can hold back small packets and
    // swamp the round trip being timed.
    server.set_tcp_nodelay(true);
    // The system picks a free port, and binding before the thread starts means the number is known
    // here for the URL.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    hideseek::MainThreadQueue queue;
    hideseek::ReceiptValidator validator(queue, {5.0, 65536});
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/v";
    const std::string body = R"({"receiptData":"r","secretKey":"k","inAppItem":"p"})";
    for (auto _ : state) benchmark::DoNotOptimize(validator.PostNow(url, body));
    // The order matters: listen_after_bind returns only once the server is stopped, so joining
    // first would hang, and destroying an unjoined thread would terminate the process.
    server.stop();
    thread.join();
}
BENCHMARK(BM_ValidationLoopback)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
