#pragma once
// HTTP and HTTPS transfers through libcurl, one at a time on the calling thread, which they
// block. The rules every transfer keeps:
// - proxies come from the environment (http_proxy, https_proxy, no_proxy);
// - certificates and host names are verified, against the system's authorities unless the
//   settings name a bundle;
// - redirects are followed up to 10 times, and only to http and https addresses (only to
//   https ones when the address asked for is https); the address itself must be http or
//   https;
// - a connection that takes longer than connectSeconds, or a transfer that moves less than
//   one byte a second for lowSpeedSeconds, ends.
// Bodies are handed out piece by piece as they arrive; nothing is kept in memory.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

struct HttpSettings {
    long connectSeconds = 30;
    long lowSpeedSeconds = 60;
    std::string caBundle;  // PEM file of the trusted authorities; empty: the system's
};

// The settings of transfers started from now on; setHttpSettings returns those it replaces.
HttpSettings httpSettings();
HttpSettings setHttpSettings(const HttpSettings& settings);

// The final answer of a transfer, after any redirects.
struct HttpAnswer {
    long status = 0;                 // 0: no status line was read
    std::int64_t contentLength = -1;  // -1: the answer gave none
    std::int64_t lastModified = -1;   // seconds since 1970 UTC; -1: the answer gave none
};

struct HttpRequest {
    std::string url;
    bool post = false;
    std::string body;  // sent as it stands with a post
    bool http10 = false;
    std::string user, password;  // basic authentication when user is not empty
    std::size_t pieceSize = 0;   // the largest piece handed out; 0: libcurl's own
};

// How a transfer ended.
enum class HttpEnd {
    complete,   // the whole body arrived
    notOpened,  // no answer came: no connection, refused certificate, bad or looping redirect
    stopped,    // a handler returned false
    cut         // the answer began but its body ended short, broke off or stalled
};

struct HttpHandlers {
    // Once, when the answer's headers are in, before its first piece (for an empty body,
    // when the transfer ends); false stops the transfer.
    std::function<bool(const HttpAnswer& answer)> onAnswer;
    // Each piece of the body in order; false stops the transfer.
    std::function<bool(const char* data, std::size_t size)> onPiece;
    // Often while the transfer runs, stalls included (about once a second); false stops it.
    std::function<bool()> onProgress;
};

class HttpSession {
public:
    // A session whose transfers name themselves as agent.
    explicit HttpSession(std::string agent);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // False when libcurl could not make its handle: every transfer then fails unopened.
    bool isOpen() const;
    HttpEnd transfer(const HttpRequest& request, const HttpHandlers& handlers);
    // The answer of the last transfer (status 0 when none came).
    const HttpAnswer& answer() const;
    // libcurl's own words on the last transfer's failure, for the log; empty after a success.
    const std::string& failure() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
