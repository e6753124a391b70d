#pragma once
// A tiny HTTP server on 127.0.0.1 for the HTTP client's tests, each path a way a real server can
// behave:
//   /echo...         200, the request target as the body
//   /status/N        status N with a short body
//   /big/N           200 with N bytes of body and its Content-Length
//   /bigstream/N     200 with N bytes of body and no length, ended by closing the connection
//   /slow/MS         200 "late" after MS milliseconds
//   /stall           reads the request and never answers
//   /drip            announces 1000 bytes and sends one every 50 ms
// Each connection gets its own thread; everything ends when the server is destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt::test {

class LoopbackServer {
public:
    LoopbackServer() {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_fd_, 64);
        socklen_t len = sizeof addr;
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }

    ~LoopbackServer() {
        stop_ = true;
        acceptor_.join();
        ::close(listen_fd_);
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& t : handlers_) t.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // An address where nothing listens: a port that was just bound and released.
    static std::string refused_url() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/echo";
    }

    int connections() const { return connections_; }

private:
    void accept_loop() {
        while (!stop_) {
            pollfd p{listen_fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listen_fd_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            std::lock_guard<std::mutex> lock(mutex_);
            handlers_.emplace_back([this, fd] { handle(fd); ::close(fd); });
        }
    }

    // Waits in small steps so that the server's end is never held up.
    bool pause(int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            if (stop_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !stop_;
    }

    bool send_all(int fd, const std::string& data) {
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    static std::string response(int status, const std::string& body, bool with_length = true) {
        std::string r = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n";
        if (with_length) r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        return r + "\r\n" + body;
    }

    void handle(int fd) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (stop_) return;
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
        }
        auto sp1 = request.find(' ');
        auto sp2 = request.find(' ', sp1 + 1);
        const std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
        auto arg = [&](const std::string& prefix) { return std::stol(target.substr(prefix.size())); };

        if (target.rfind("/echo", 0) == 0) {
            send_all(fd, response(200, target));
        } else if (target.rfind("/status/", 0) == 0) {
            send_all(fd, response(static_cast<int>(arg("/status/")), "error page"));
        } else if (target.rfind("/big/", 0) == 0) {
            send_all(fd, response(200, std::string(static_cast<std::size_t>(arg("/big/")), 'b')));
        } else if (target.rfind("/bigstream/", 0) == 0) {
            send_all(fd, response(200, std::string(static_cast<std::size_t>(arg("/bigstream/")), 's'), false));
        } else if (target.rfind("/slow/", 0) == 0) {
            if (pause(static_cast<int>(arg("/slow/")))) send_all(fd, response(200, "late"));
        } else if (target == "/stall") {
            while (pause(20)) {}
        } else if (target == "/drip") {
            if (!send_all(fd, "HTTP/1.1 200 X\r\nContent-Length: 1000\r\n\r\n")) return;
            while (pause(50) && send_all(fd, "d")) {}
        } else {
            send_all(fd, response(404, "no such path"));
        }
    }

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> handlers_;
};

}  // namespace rt::test
