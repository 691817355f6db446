// The receipt-validation request against a loopback server, and reading its answer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "services/ServicesSceneFixture.h"
#include "services/StoreProducts.h"
#include "services/ValidationAnswer.h"

namespace services_test {
namespace {

using hideseek::ParseValidationAnswer;

// Checks how a purchase receipt is sent to a validation server and how the answer decides the
// grant. The answer parser is tested on plain strings. The rest talks over real sockets to a
// loopback server whose paths give good, bad, broken, oversized, slow or no answers. The fixture
// points the store controller at one of them, steps the scene until the answer reaches the main
// thread, and records grants and log text. Real time passes in these tests, so waits are bounded.
TEST(ValidationAnswer, OnlyAJsonObjectWithAnIntegerStatusCodeIsRead) {
    struct Case {
        std::string body;
        bool parsed;
        int status;
    };
    // The code must be a JSON integer that fits the result: "200" is a string, 200.0 a floating
    // value, and 99999999999 exceeds a 32-bit int. 201 is read as well, since judging the status
    // is not the parser's task. The last two bodies lack their closing brace.
    for (const Case& c : {Case{R"({"statusCode": 200})", true, 200}, Case{R"({"statusCode":400,"x":[1]})", true, 400},
                          Case{R"({"statusCode": 201})", true, 201}, Case{R"({"statusCode": "200"})", false, 0},
                          Case{R"({"statusCode": 200.0})", false, 0}, Case{R"({"statusCode": 99999999999})", false, 0},
                          Case{R"({"statusCode": 18446744073709551615})", false, 0}, Case{R"({"status": 200})", false, 0},
                          Case{"[200]", false, 0}, Case{"<html>busy</html>", false, 0}, Case{"", false, 0},
                          Case{std::string("{\"statusCode\": 200\0", 18), false, 0}, Case{R"({"statusCode": 200)", false, 0}}) {
        SCOPED_TRACE(c.body);
        const auto a = ParseValidationAnswer(c.body);
        EXPECT_EQ(a.parsed, c.parsed);
        EXPECT_EQ(a.statusCode, c.status);
        // The error text is filled exactly when parsing failed.
        EXPECT_EQ(a.error.empty(), c.parsed);
    }
}

// Answers every POST by its path; /drop is served by a listener that closes every connection at once.
class LoopbackServer {
public:
    // Handlers are registered before listening starts, and the constructor waits until the server
    // runs, so a test cannot connect too early. Ports are picked by the system, which lets test
    // runs share a machine.
    LoopbackServer() {
        server_.Post("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            // Only this handler stores the body, so a non-empty `lastBody` means that a request
            // reached /ok.
            lastBody = req.body;
            res.set_content(R"({"statusCode": 200})", "application/json");
        });
        server_.Post("/bad", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"statusCode": 400})", "application/json");
        });
        server_.Post("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>502 bad gateway</html>", "text/html");
        });
        server_.Post("/huge", [](const httplib::Request&, httplib::Response& res) {
            // 2 MiB of spaces in front of a valid object. Leading blanks are legal JSON, so a
            // refusal has to come from the size and not from the content.
            res.set_content(std::string(2 << 20, ' ') + R"({"statusCode": 200})", "application/json");
        });
        server_.Post("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 0.2 s the timeout test allows.
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            res.set_content(R"({"statusCode": 200})", "application/json");
        });
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        dropFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname reads it back
        // below.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(dropFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(dropFd_, 4);
        socklen_t len = sizeof addr;
        ::getsockname(dropFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        dropPort_ = ntohs(addr.sin_port);
        // Takes each connection and closes it without a word, so the client sees it end with no
        // HTTP answer.
        dropThread_ = std::thread([this] {
            for (;;) {
                const int c = ::accept(dropFd_, nullptr, nullptr);
                if (c < 0 || stop_) break;
                ::close(c);
            }
        });
    }
    // The order matters for the second listener: `stop_` is set first, then the shutdown wakes the
    // blocked accept, and the loop ends. Both threads must be joined, because destroying a running
    // std::thread ends the program.
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
        stop_ = true;
        ::shutdown(dropFd_, SHUT_RDWR);
        ::close(dropFd_);
        dropThread_.join();
    }
    std::string Url(const std::string& path) const {
        if (path == "/drop") return "http://127.0.0.1:" + std::to_string(dropPort_) + path;
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::string lastBody;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    int dropFd_ = -1;
    int dropPort_ = 0;
    std::atomic<bool> stop_{false};
    std::thread dropThread_;
};

// Distinctive enough that finding it in the log cannot be chance.
constexpr const char* kSecret = "s3cr3t-validation-key-0042";

class ReceiptValidation : public ServicesScene {
public:
    void SetUp() override {
        ServicesScene::SetUp();
        // A plain pointer into the services, which own the controller; it is valid only as long as
        // they keep it.
        iap = services->iap.get();
        iap->OnItemPurchased = [this](const std::string& id, bool restored) {
            ++grants;
            lastRestored = restored;
            lastId = id;
        };
        iap->secretKey = kSecret;
        iap->bundleId = "com.example.test";
        iap->studioName = "Test Studio";
        sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
        previous = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("capture", spdlog::sinks_init_list{sink});
        // The lowest level is captured too, so the search for the key covers debug and trace
        // lines.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    void TearDown() override {
        // Put back while the fixture is still alive, because the capturing logger writes into its
        // `log` member.
        spdlog::set_default_logger(previous);
        ServicesScene::TearDown();
    }
    // Sends and waits (frames of real time) for the answer to reach the main thread.
    void Validate(const std::string& path, bool restored) {
        iap->activeURL = server.Url(path);
        iap->ValidateFromServer("receipt-abc", std::string(hideseek::kProductPrefix) + "noads", restored);
        // A bound of 15 s, so a lost answer fails the check below instead of hanging the run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // Sleeping gives the request real time to finish, and the step lets the main thread pick
        // up the answer. Neither is enough alone.
        while (services->validator.InFlight() > 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            scene->Step(kFrame);
        }
        ASSERT_EQ(services->validator.InFlight(), 0);
    }

    LoopbackServer server;
    hideseek::IAPController* iap = nullptr;
    std::ostringstream log;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
    std::shared_ptr<spdlog::logger> previous;
    int grants = 0;
    bool lastRestored = false;
    std::string lastId;
};

TEST_F(ReceiptValidation, TheServersAnswerDecidesTheGrantAndTheSecretNeverReachesTheLog) {
    struct Case {
        const char* path;
        bool restored;
        int grants;
    };
    // A refusal stops a new purchase but not a restored one, hence 0 and 1 for /bad. Answers that
    // cannot be read or never arrive grant nothing.
    for (const Case& c : {Case{"/ok", false, 1}, Case{"/ok", true, 1}, Case{"/bad", false, 0}, Case{"/bad", true, 1},
                          Case{"/garbage", false, 0}, Case{"/huge", false, 0}, Case{"/drop", false, 0}}) {
        SCOPED_TRACE(std::string(c.path) + (c.restored ? " restored" : ""));
        grants = 0;
        Validate(c.path, c.restored);
        EXPECT_EQ(grants, c.grants);
        if (c.grants) {
            // A grant confirmed by the server arrives as not restored, even when the call said
            // restored. Only the refused restore arrives marked as such.
            EXPECT_EQ(lastRestored, c.path == std::string("/bad"));
        }
    }
    // The server got the whole request, secret included.
    const auto body = nlohmann::json::parse(server.lastBody);
    EXPECT_EQ(body["secretKey"], kSecret);
    EXPECT_EQ(body["price"], "2.99");
    EXPECT_EQ(body["isSandbox"], "0");
    EXPECT_EQ(body["inAppItem"], std::string(hideseek::kProductPrefix) + "noads");
    std::vector<std::string> order;
    // The ordinary JSON type sorts its keys; the ordered one keeps them as sent, which is what
    // this compares.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(server.lastBody);
    for (auto it = ordered.begin(); it != ordered.end(); ++it) order.push_back(it.key());
    EXPECT_EQ(order, (std::vector<std::string>{"receiptData", "secretKey", "PackageName", "inAppItem", "isSandbox",
                                               "studioID", "price", "version"}));
    spdlog::default_logger()->flush();
    const std::string text = log.str();
    // These three matches show that the log was really captured. Without them, the missing key
    // below would also pass on an empty log.
    EXPECT_NE(text.find("Sending to"), std::string::npos);
    EXPECT_NE(text.find("[redacted]"), std::string::npos);
    EXPECT_NE(text.find("Server Response 200"), std::string::npos);
    EXPECT_EQ(text.find(kSecret), std::string::npos);
}

TEST_F(ReceiptValidation, ASlowServerIsGivenUpOnWithinTheBoundedWait) {
    // The validator of this test waits at most 0.2 s per step.
    services->iap.reset();
    hideseek::ReceiptValidator quick(services->mainThread(), {0.2, 4096});
    const auto start = std::chrono::steady_clock::now();
    // PostNow hands the answer back directly, so no frames need to be stepped here.
    const hideseek::HttpAnswer answer = quick.PostNow(server.Url("/slow"), "{}");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(answer.error.empty());
    // 0 stands for no HTTP answer at all, as opposed to an error status sent by a server.
    EXPECT_EQ(answer.httpStatus, 0);
    // Below the handler's 0.7 s, so the call cannot have waited for the late answer.
    EXPECT_LT(took, 0.6);
}

TEST_F(ReceiptValidation, AnHttpsAddressSpeaksTlsAndRefusesAPlainServer) {
    std::string url = server.Url("/ok");
    // Swaps the leading "http" for "https" and keeps the port, so a TLS handshake meets a server
    // that speaks plain HTTP.
    url.replace(0, 4, "https");
    const hideseek::HttpAnswer answer = services->validator.PostNow(url, "{}");
    EXPECT_FALSE(answer.error.empty());
    // The body must not arrive unencrypted as a fallback.
    EXPECT_TRUE(server.lastBody.empty());
}

TEST_F(ReceiptValidation, NothingIsSentWithoutAnAddressOrASecret) {
    iap->activeURL = "";
    iap->ValidateFromServer("r", "p", false);
    iap->activeURL = server.Url("/ok");
    iap->secretKey = "";
    iap->ValidateFromServer("r", "p", false);
    // Checked at once, without stepping: a refused call must not even start a request.
    EXPECT_EQ(services->validator.InFlight(), 0);
    EXPECT_TRUE(server.lastBody.empty());
}

}  // namespace
}  // namespace services_test
