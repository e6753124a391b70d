/*
 * Runs HTTP GETs through libcurl's multi interface on a worker thread. get() queues a Request in
 * incoming_, run() turns it into a Transfer and drives it, and deliver() puts the result into
 * answers_, which take_answers() empties. One mutex guards both queues, the generation counter and
 * the stop flag, while the running transfers belong to the worker alone. Other threads touch the
 * multi handle only to wake the worker, until the destructor has joined it.
 */
#include "runtime/io/http_client.hpp"

#include <curl/curl.h>

#include <memory>
#include <utility>

namespace rt {

namespace {

void global_init_once() {
    // Must run before any thread uses libcurl; once per process is enough.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

}  // namespace

// State of one running request. libcurl holds a raw pointer to it as the write callback's
// argument, so it lives behind a unique_ptr and keeps its address when the list of running
// transfers grows.
struct HttpClient::Transfer {
    Request request;
    CURL* easy = nullptr;
    std::size_t max_body = 0;
    std::string body;
    bool too_big = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static std::size_t on_data(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        std::size_t n = size * count;
        // A body of exactly max_body bytes still passes. With a limit of 1048576 and 1048000 bytes
        // held, a chunk of 1000 would make 1049000 and is refused whole.
        if (t->body.size() + n > t->max_body) {
            t->too_big = true;
            return 0;  // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }
};

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
    global_init_once();
    multi_ = curl_multi_init();
    // Started last, because run() reads multi_ and the options from its first moment.
    if (multi_) worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    if (multi_) {
        // The flag is set before the wake-up, so the woken worker sees it. The multi handle may be
        // freed only after the join, since run() uses it until it returns.
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        if (worker_.joinable()) worker_.join();
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

int HttpClient::get(const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    int id = next_id_++;
    if (!multi_) {
        // No transfer machinery at all: the request fails, as an unreachable network would.
        answers_.push_back(HttpAnswer{id, false, 0, url, {}});
        return id;
    }
    // The request is stamped with the current generation under the same lock that drop_pending()
    // takes, so it falls wholly before or wholly after a drop.
    incoming_.push_back(Request{id, url, generation_});
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

std::vector<HttpAnswer> HttpClient::take_answers() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HttpAnswer> out;
    out.swap(answers_);
    return out;
}

void HttpClient::drop_pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Outdates the transfers that are already running: one started under generation 0 no longer
    // matches once this is 1, so the worker removes it and deliver() discards its answer.
    ++generation_;
    answers_.clear();
    incoming_.clear();
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Takes the mutex itself, so run() must call it without holding the lock.
void HttpClient::deliver(HttpAnswer answer, unsigned generation) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A transfer that finished while drop_pending ran belongs to the game that was left.
    if (generation == generation_) answers_.push_back(std::move(answer));
}

void HttpClient::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> running;

    // The easy handle must leave the multi handle before erase() destroys the Transfer, whose
    // destructor frees it.
    auto remove = [&](std::size_t i) {
        curl_multi_remove_handle(multi, running[i]->easy);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    };

    for (;;) {
        std::vector<Request> fresh;
        unsigned generation;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
            // Requests and generation are taken under one lock, so everything in fresh carries
            // exactly this generation.
            fresh.swap(incoming_);
            generation = generation_;
        }

        // Goes backwards so that an erase shifts only entries already visited.
        for (std::size_t i = running.size(); i-- > 0;)
            if (running[i]->request.generation != generation) remove(i);

        for (auto& r : fresh) {
            auto t = std::make_unique<Transfer>();
            t->request = std::move(r);
            t->max_body = options_.max_body_bytes;
            t->easy = curl_easy_init();
            CURL* e = t->easy;
            bool ok = e != nullptr;
            if (ok) {
                // These three decide whether the request may run: if the address or the protocol
                // limits cannot be set, it is answered as failed and never started.
                ok = curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str()) == CURLE_OK &&
                     curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                     curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
                curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
                curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_data);
                curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
                curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
                // curl_easy_setopt is variadic and reads a long here, hence the casts.
                curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connect_timeout.count()));
                curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.total_timeout.count()));
                curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
                curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options_.max_redirects));
                curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.max_body_bytes));
                curl_easy_setopt(e, CURLOPT_USERAGENT, options_.user_agent.c_str());
                curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
                if (!options_.use_proxy) curl_easy_setopt(e, CURLOPT_PROXY, "");
                curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
                curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            }
            if (ok && curl_multi_add_handle(multi, e) == CURLM_OK) {
                running.push_back(std::move(t));
            } else {
                // A request that could not start still gets an answer under its id, and t frees
                // its easy handle at the end of this pass.
                deliver(HttpAnswer{t->request.id, false, 0, t->request.url, {}}, t->request.generation);
            }
        }

        int still_running = 0;
        // Does only the work that is possible now, without blocking; finished transfers are then
        // collected from the message queue.
        curl_multi_perform(multi, &still_running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            for (std::size_t i = 0; i < running.size(); ++i) {
                Transfer& t = *running[i];
                if (t.easy != msg->easy_handle) continue;
                HttpAnswer a;
                a.id = t.request.id;
                a.url = t.request.url;
                a.ok = msg->data.result == CURLE_OK && !t.too_big;
                if (a.ok) {
                    long status = 0;
                    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
                    a.http_status = static_cast<int>(status);
                    a.body = std::move(t.body);
                }
                deliver(std::move(a), t.request.generation);
                // Comes last because removing the handle invalidates msg and destroys t; the break
                // keeps the loop from using either again.
                remove(i);
                break;
            }
        }
        // Sleeps until a socket is ready, a time-out is due, or get/drop_pending/stop wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Transfers cut off by the stop get no answer. They are detached here, before the destructor
    // cleans up the multi handle.
    for (std::size_t i = running.size(); i-- > 0;) remove(i);
}

}  // namespace rt
