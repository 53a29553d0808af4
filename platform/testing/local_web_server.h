/*
 * Binds to a port the system picks and answers one request on each connection. The constructor
 * starts the accepting thread, which records each client and starts a thread running answer() for
 * it. The test's thread and the server's threads share pages_, clients_ and answering_ under
 * mutex_, so a page can be added or replaced while the server runs. The destructor ends the
 * accepting thread first and the answering ones after it.
 */
#pragma once
// For tests of web pages: a small HTTP server on 127.0.0.1 in a thread of the test, serving
// pages from memory by path ("/tour.html"); other paths get 404. Each connection is answered
// on a thread of its own, so a connection the browser opens ahead and leaves idle holds up no
// other. Stopped when freed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <set>
#include <thread>
#include <vector>

namespace plat::testing {

class LocalWebServer {
public:
    LocalWebServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is left 0, so bind() takes a free one and getsockname() reads back which.
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalWebServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // Joined first: once this thread has ended nothing adds to clients_ or answering_, so the
        // last loop needs no lock.
        thread_.join();
        {
            // Let go before the joins below, since answer() takes the same lock to finish and
            // would wait forever. The shutdown wakes a recv() that waits on an idle connection.
            const std::lock_guard lock(mutex_);
            for (const int client : clients_) ::shutdown(client, SHUT_RDWR);
        }
        for (std::thread& answering : answering_) answering.join();
    }
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    void page(const std::string& path, const std::string& html) {
        const std::lock_guard lock(mutex_);
        pages_[path] = html;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void serve() {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            const std::lock_guard lock(mutex_);
            clients_.insert(client);
            answering_.emplace_back([this, client] { answer(client); });
        }
    }
    void answer(int client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // For "GET /tour.html HTTP/1.1" start is 4 and end is 14. Without a space find() gives
        // npos, and npos + 1 wraps to 0, which the next line takes as no path.
        const std::size_t start = request.find(' ') + 1, end = request.find(' ', start);
        const std::string path = start && end != std::string::npos ? request.substr(start, end - start) : "";
        std::string body, status = "404 Not Found";
        {
            const std::lock_guard lock(mutex_);
            if (auto found = pages_.find(path); found != pages_.end()) {
                body = found->second;
                status = "200 OK";
            }
        }
        if (!request.empty()) {
            const std::string answer = "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\n" +
                                       "Content-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body;
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
        // Erased and closed under one lock, so the destructor can't shut down a number the system
        // has already given to another socket.
        const std::lock_guard lock(mutex_);
        clients_.erase(client);
        ::close(client);
    }
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<std::string, std::string> pages_;
    std::set<int> clients_;                // connections being answered
    std::vector<std::thread> answering_;  // one a connection
    std::thread thread_;
};

}  // namespace plat::testing
