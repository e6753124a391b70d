#pragma once
// HTTP GET over the real network. Requests return their id at once; one worker thread runs all
// transfers side by side, and their answers wait in a queue until the engine takes them at the start
// of a frame, so that the game only ever sees answers on its own thread, between frames.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/services.hpp"

namespace rt {

struct HttpOptions {
    std::chrono::milliseconds connect_timeout{10000};
    // The whole transfer, connection included; a server that stalls or drips its answer fails
    // after this long instead of holding a request open for ever.
    std::chrono::milliseconds total_timeout{10000};
    // A longer body fails the request: the game's answers are a few hundred bytes, and a runaway
    // or hostile server must not fill the memory. Counted after any content decoding.
    std::size_t max_body_bytes = std::size_t{1} << 20;
    int max_redirects = 5;
    std::string user_agent = "zwomp";
    // Whether the proxy named by the usual environment variables (http_proxy, ...) is used.
    bool use_proxy = true;
};

class HttpClient final : public HttpService {
public:
    explicit HttpClient(HttpOptions options = {});
    ~HttpClient() override;  // abandons the transfers still running; returns promptly
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Only http and https addresses are fetched (redirects included); HTTPS checks the server
    // against the system's certificates. Any failure, to connect, of the certificate, a time-out,
    // an oversized body, arrives as an answer with ok false and status 0. A server's error status
    // (404, 500) is a completed answer carrying that status.
    int get(const std::string& url) override;
    std::vector<HttpAnswer> take_answers() override;
    // Answers to every request made so far are never delivered; their transfers are abandoned.
    void drop_pending() override;

private:
    struct Request {
        int id;
        std::string url;
        unsigned generation;
    };
    struct Transfer;

    void run();
    void deliver(HttpAnswer answer, unsigned generation);

    const HttpOptions options_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header

    std::mutex mutex_;
    std::vector<Request> incoming_;
    std::vector<HttpAnswer> answers_;
    int next_id_ = 1;
    unsigned generation_ = 0;
    bool stop_ = false;

    std::thread worker_;
};

}  // namespace rt
