#pragma once
// The HTTP(S) client of the receipt-validation request: one POST of a JSON body to a configured
// address, on a worker thread so the game never waits for the network. An https:// address is
// sent over TLS with the server's certificate checked against the system's authorities; every wait
// is bounded (connect, send, each read, and the whole answer), and an answer longer than the limit
// is dropped. The answer reaches the main thread through the queue, at the start of a frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hideseek {

class MainThreadQueue;

struct HttpAnswer {
    int httpStatus = 0;  // 0 when no answer arrived
    std::string body;
    std::string error;   // empty on an answer
};

class ReceiptValidator {
public:
    struct Limits {
        double timeoutSeconds = 5.0;
        int64_t maxAnswerBytes = 64 << 10;
    };

    ReceiptValidator(MainThreadQueue& mainThread, Limits limits);
    // Waits for requests still in flight (each within its bounded time).
    ~ReceiptValidator();
    ReceiptValidator(const ReceiptValidator&) = delete;
    ReceiptValidator& operator=(const ReceiptValidator&) = delete;

    // Sends `body` with Content-Type application/json; `done` later runs on the main thread.
    void Post(const std::string& url, const std::string& body, std::function<void(const HttpAnswer&)> done);
    // The same request on the calling thread (tests, tools).
    HttpAnswer PostNow(const std::string& url, const std::string& body) const;

    int InFlight() const { return inFlight_.load(); }

private:
    MainThreadQueue& mainThread_;
    Limits limits_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::atomic<int> inFlight_{0};
};

}  // namespace hideseek
