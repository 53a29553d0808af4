/*
 * Runs blocking libcurl transfers on one handle that the session keeps between calls. A transfer
 * clears the state of the last one, sets the handle up from the request and a copy of the
 * process-wide settings, and then performs it. Meanwhile libcurl calls the static callbacks with
 * the Impl as their user pointer: header lines are watched until the final answer's block ends,
 * and the handlers then get that answer and the body. A handler that returns false sets a flag,
 * which together with the header state decides how the result is reported.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>
#include <string_view>
#include <utility>

namespace plat {

namespace {

constexpr long kMaxRedirects = 10;
constexpr const char* kProtocols = "http,https";
constexpr const char* kSecureOnly = "https";

// Guards currentSettings(): the reference it returns may be used while this is held, so the
// accessors hand out copies.
std::mutex settingsLock;
HttpSettings& currentSettings() {
    static HttpSettings settings;
    return settings;
}

void startCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isBlankLine(const char* line, std::size_t size) {
    return (size == 2 && line[0] == '\r' && line[1] == '\n') || (size == 1 && line[0] == '\n');
}

// The header line starts with the name, compared without regard to case.
bool startsWith(const char* line, std::size_t size, std::string_view name) {
    // The line alone is lowered, so the name must be given in lower case. The size check keeps the
    // loop inside the line, which libcurl does not end with a null.
    if (size < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return false;
    return true;
}

}  // namespace

HttpSettings httpSettings() {
    const std::lock_guard<std::mutex> hold(settingsLock);
    return currentSettings();
}

HttpSettings setHttpSettings(const HttpSettings& settings) {
    const std::lock_guard<std::mutex> hold(settingsLock);
    return std::exchange(currentSettings(), settings);
}

struct HttpSession::Impl {
    CURL* curl = nullptr;
    std::string agent;
    HttpAnswer answer;
    std::string failure;
    // libcurl writes here during a transfer, so the buffer has to live as long as the handle uses
    // it.
    char errorText[CURL_ERROR_SIZE] = {};
    // State of the running transfer.
    const HttpHandlers* handlers = nullptr;
    // Set once the final answer's header block has ended; it also separates cut from notOpened.
    bool headersDone = false;
    bool location = false;  // the header block being read names a Location
    bool stopped = false;

    void configure(const HttpRequest& request, const HttpSettings& settings);
    // At the blank line that ends a header block: true when it ends the final answer's,
    // which is then read into `answer`.
    bool finalHeadersEnded();
    HttpEnd classify(CURLcode code);

    static std::size_t onHeader(char* line, std::size_t size, std::size_t count, void* self);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
};

void HttpSession::Impl::configure(const HttpRequest& request, const HttpSettings& settings) {
    // Drops every option of the previous transfer, so that a post or a password does not carry
    // over; whatever a transfer needs must be set again below.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols);
    // A request begun over https is never redirected to a plain address.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, startsWith(request.url.data(), request.url.size(), "https:")
                                                             ? kSecureOnly
                                                             : kProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caBundle.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedSeconds);
    // Without this libcurl does not look for the modification time, and CURLINFO_FILETIME_T stays
    // -1.
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // The progress callback runs only when NOPROGRESS is turned off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (request.pieceSize > 0) curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(request.pieceSize));
    if (request.http10) curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    if (request.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
        // without it the body would end at its first null byte.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    if (!request.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
    }
}

bool HttpSession::Impl::finalHeadersEnded() {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200) return false;  // an interim answer; the real one follows
    // A 3xx without a Location, such as a 304, is itself the final answer. One redirect too many
    // is still taken for followed here, so that transfer ends as notOpened.
    if (status >= 300 && status < 400 && location) return false;  // followed
    answer.status = status;
    curl_off_t length = -1, modified = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &modified);
    answer.contentLength = length;
    answer.lastModified = modified;
    return true;
}

std::size_t HttpSession::Impl::onHeader(char* line, std::size_t size, std::size_t count, void* self) {
    auto* impl = static_cast<Impl*>(self);
    const std::size_t bytes = size * count;
    // Trailer lines after a chunked body arrive here too and must not report the answer again.
    if (impl->headersDone) return bytes;
    // Each answer opens with a status line; clearing the flag there keeps a 302's Location from
    // hiding a later 304.
    if (startsWith(line, bytes, "http/")) impl->location = false;
    if (startsWith(line, bytes, "location:")) impl->location = true;
    if (!isBlankLine(line, bytes) || !impl->finalHeadersEnded()) return bytes;
    impl->headersDone = true;
    if (impl->handlers->onAnswer && !impl->handlers->onAnswer(impl->answer)) {
        impl->stopped = true;
        // Taking fewer bytes than were offered makes libcurl abort the transfer.
        return 0;
    }
    return bytes;
}

std::size_t HttpSession::Impl::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* impl = static_cast<Impl*>(self);
    const std::size_t bytes = size * count;
    if (impl->handlers->onPiece && !impl->handlers->onPiece(data, bytes)) {
        impl->stopped = true;
        return 0;
    }
    return bytes;
}

int HttpSession::Impl::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->handlers->onProgress && !impl->handlers->onProgress()) {
        impl->stopped = true;
        return 1;
    }
    return 0;
}

HttpEnd HttpSession::Impl::classify(CURLcode code) {
    // Tested first, because a stop also surfaces as a libcurl error: a refusal by onAnswer would
    // otherwise read as cut, since headersDone is already set.
    if (stopped) return HttpEnd::stopped;
    if (code == CURLE_OK) return HttpEnd::complete;
    return headersDone ? HttpEnd::cut : HttpEnd::notOpened;
}

HttpSession::HttpSession(std::string agent) : impl_(std::make_unique<Impl>()) {
    startCurl();
    impl_->curl = curl_easy_init();
    impl_->agent = std::move(agent);
}

HttpSession::~HttpSession() {
    if (impl_->curl) curl_easy_cleanup(impl_->curl);
}

bool HttpSession::isOpen() const { return impl_->curl != nullptr; }

// The handlers are borrowed for the duration of the call. They must not start another transfer on
// this session, which would overwrite the state in use.
HttpEnd HttpSession::transfer(const HttpRequest& request, const HttpHandlers& handlers) {
    Impl& s = *impl_;
    s.answer = HttpAnswer();
    s.failure.clear();
    if (!s.curl) {
        s.failure = "no transfer handle";
        return HttpEnd::notOpened;
    }
    s.handlers = &handlers;
    s.headersDone = false;
    s.location = false;
    s.stopped = false;
    s.errorText[0] = '\0';
    // The settings are copied here, so a change made during the transfer applies from the next
    // one.
    s.configure(request, httpSettings());
    const CURLcode code = curl_easy_perform(s.curl);
    s.handlers = nullptr;
    if (code != CURLE_OK) s.failure = s.errorText[0] ? s.errorText : curl_easy_strerror(code);
    // After too many redirects, for example, the status is the last redirect's, such as 302, while
    // length and time stay -1.
    if (!s.headersDone) {
        // A status line without a final header block still tells the status.
        curl_easy_getinfo(s.curl, CURLINFO_RESPONSE_CODE, &s.answer.status);
    }
    return s.classify(code);
}

// The reference stays valid as long as the session, but the next transfer overwrites what it
// shows.
const HttpAnswer& HttpSession::answer() const { return impl_->answer; }

const std::string& HttpSession::failure() const { return impl_->failure; }

}  // namespace plat
