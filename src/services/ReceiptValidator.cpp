/*
 * Sends a JSON body by POST and turns the outcome into an HttpAnswer, holding either an error text
 * or a status and body. Post runs PostNow on a thread of its own, then queues the result; draining
 * the queue lowers inFlight_ and runs the callback. The queued call uses this object, so the queue
 * must not be drained after the validator is gone.
 */
#include "services/ReceiptValidator.h"

#include <chrono>

#include <httplib.h>

#include "services/MainThreadQueue.h"

namespace hideseek {

namespace {

struct UrlParts {
    std::string origin;  // scheme://host[:port]
    std::string path;
    bool ok = false;
    std::string error;
};

UrlParts SplitUrl(const std::string& url) {
    UrlParts u;
    const bool https = url.rfind("https://", 0) == 0;
    const bool http = url.rfind("http://", 0) == 0;
    if (!https && !http) {
        u.error = "the address is neither http:// nor https://";
        return u;
    }
    const size_t hostStart = url.find("://") + 3;
    const size_t slash = url.find('/', hostStart);
    // With no slash after the host, slash is npos: substr then takes the whole text as the origin,
    // and the path becomes "/".
    u.origin = url.substr(0, slash);
    u.path = slash == std::string::npos ? "/" : url.substr(slash);
    if (u.origin.size() <= hostStart) {
        u.error = "the address has no host";
        return u;
    }
    u.ok = true;
    return u;
}

}  // namespace

ReceiptValidator::ReceiptValidator(MainThreadQueue& mainThread, Limits limits)
    : mainThread_(mainThread), limits_(limits) {}

ReceiptValidator::~ReceiptValidator() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    // Destroying a joinable std::thread ends the program, and the workers use this object until
    // they finish.
    for (std::thread& t : workers)
        if (t.joinable()) t.join();
}

HttpAnswer ReceiptValidator::PostNow(const std::string& url, const std::string& body) const {
    HttpAnswer answer;
    const UrlParts u = SplitUrl(url);
    if (!u.ok) {
        answer.error = u.error;
        return answer;
    }
    httplib::Client client(u.origin);
    if (!client.is_valid()) {
        answer.error = "the address cannot be used: " + u.origin;
        return answer;
    }
    const auto timeout = std::chrono::duration<double>(limits_.timeoutSeconds);
    // Splits the limit into whole seconds and the remainder: 2.5 s becomes 2 s and 500000
    // microseconds.
    const auto seconds = static_cast<time_t>(limits_.timeoutSeconds);
    const auto micros = static_cast<time_t>((limits_.timeoutSeconds - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    client.set_tcp_nodelay(true);
    client.set_follow_location(false);
    client.enable_server_certificate_verification(true);

    httplib::Request req;
    req.method = "POST";
    req.path = u.path;
    req.headers = {{"Content-Type", "application/json"}};
    req.body = body;
    // The read timeout starts anew with each read, so an answer trickling in could last far
    // longer. This deadline covers the whole exchange, 10 s for a 5 s timeout, and is checked
    // whenever a piece of the body arrives.
    const auto deadline = std::chrono::steady_clock::now() + 2 * timeout;
    bool tooLong = false, tooSlow = false;
    std::string received;
    req.content_receiver = [&](const char* data, size_t len, uint64_t, uint64_t) {
        // Checked before appending, so received never passes the limit; an answer of exactly
        // maxAnswerBytes is accepted.
        if (received.size() + len > static_cast<size_t>(limits_.maxAnswerBytes)) {
            tooLong = true;
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            tooSlow = true;
            return false;
        }
        received.append(data, len);
        return true;
    };
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    const bool ok = client.send(req, res, error);
    // Returning false from the receiver makes send fail with a general error, so the two flags are
    // looked at first to give the real reason.
    if (tooLong) {
        answer.error = "the answer is longer than " + std::to_string(limits_.maxAnswerBytes) + " bytes";
        return answer;
    }
    if (tooSlow) {
        answer.error = "the answer took longer than " + std::to_string(2 * limits_.timeoutSeconds) + " s";
        return answer;
    }
    if (!ok) {
        answer.error = httplib::to_string(error);
        return answer;
    }
    // An answer with any final HTTP status ends here with an empty error, a redirect or a 500
    // included, so callers must look at httpStatus too.
    answer.httpStatus = res.status;
    answer.body = std::move(received);
    return answer;
}

void ReceiptValidator::Post(const std::string& url, const std::string& body,
                            std::function<void(const HttpAnswer&)> done) {
    // Counted before the thread starts, so the decrement cannot come first. The request stays in
    // flight until the main thread takes its answer, not just until the network is done.
    ++inFlight_;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, url, body, done = std::move(done)] {
        HttpAnswer answer = PostNow(url, body);
        mainThread_.Post([this, answer = std::move(answer), done] {
            --inFlight_;
            if (done) done(answer);
        });
    });
}

}  // namespace hideseek
