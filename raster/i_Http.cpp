/*
 * Fetches and posts over HTTP through plat::HttpSession, with results going to a file, to memory,
 * to a date or to a bitmap. Handlers steer each transfer: onAnswer sees the status and headers,
 * onPiece receives the body, and returning false from either stops it. Bodies bound for a file
 * pass through TbodyFile, so the target is replaced only after the body has been accepted. Thttp
 * holds a session from open to close for its posts, while ThttpDownload keeps one for its lifetime
 * and explains most failures in lastError.
 */
#include "raster/i_Http.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <string_view>
#include <utility>

#include "controls/i_wait.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "platform/http_client.h"
#include "platform/protected_store.h"

namespace {

constexpr const char* kBrowserAgent = "InetURL/1.0";
constexpr const char* kSessionAgent = "QV";
constexpr std::size_t kCopyPiece = 65535;
constexpr std::size_t kDownloadPiece = 100000;
constexpr double kUnixEpochDays = 25569.0;  // 1 January 1970 as a date-time
constexpr double kSecondsADay = 86400.0;

const char* const kNoConnection = "Failed to open internet connection";
const char* const kNotOpened = "Failed to open URL";
const char* const kEmpty = "File is empty";
const char* const kIncomplete = "Incomplete download";
const char* const kMissing = "url does not exist";
const char* const kNoDate = "Failed to read date";

bool isSuccess(long status) { return status >= 200 && status < 300; }

bool isSchemeChar(char c) {
    // The cast matters where char is signed: std::isalnum is undefined for negative values other
    // than EOF.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// A body on its way to a file: written to a temporary file beside the target, which
// becomes the target on commit; dropped otherwise.
class TbodyFile {
public:
    explicit TbodyFile(std::string target) : target_(std::move(target)) {}
    ~TbodyFile() {
        // -1 means there is no temporary file to drop, either because none was opened or because
        // commit has taken the handle.
        if (f_ != -1) os->fileDiscard(f_, temp_);
    }
    TbodyFile(const TbodyFile&) = delete;
    TbodyFile& operator=(const TbodyFile&) = delete;

    // A second call keeps the file already open instead of creating another.
    bool open() { return f_ != -1 || os->fileCreateBeside(f_, target_, temp_); }
    bool write(const char* data, std::size_t size) {
        for (std::size_t at = 0; at < size;) {
            // FileWrite is given a 32-bit count, so large buffers go out in steps of at most 1
            // GiB: 2.5 GiB takes three writes. size_ grows only once the whole buffer is written.
            const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(size - at, 1u << 30));
            if (!os->FileWrite(f_, data + at, n)) return false;
            at += n;
        }
        size_ += size;
        return true;
    }
    // Renamed over the target without waiting for the disk: a body can be fetched again,
    // and a wait for a whole download to reach the disk would double its time.
    bool commit() {
        // The handle is given up before the result of closing is known, so the destructor leaves
        // the file alone either way. Call commit only after open has succeeded.
        const bool closed = os->FileClose(std::exchange(f_, -1));
        std::error_code failed;
        // The error_code form reports a failed rename through failed instead of throwing; the
        // temporary file is then deleted and the target stays as it was.
        if (closed) std::filesystem::rename(temp_, target_, failed);
        if (!closed || failed) os->deletefile(temp_);
        return closed && !failed;
    }
    std::uint64_t size() const { return size_; }

private:
    std::string target_, temp_;
    int f_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace

std::string httpWithScheme(const std::string& url) {
    const std::size_t colon = url.find("://");
    // Requiring colon > 0 also guarantees that url[0] exists. A "://" further on, say inside a
    // query, does not count as a scheme, because the '/' or '?' before it is not a scheme
    // character.
    const bool scheme = colon != std::string::npos && colon > 0 &&
                        std::isalpha(static_cast<unsigned char>(url[0])) &&
                        std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeChar);
    return scheme ? url : "https://" + url;
}

std::string httpPercentEncode(const std::string& text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Works on bytes, so each byte of a UTF-8 character gets its own escape: C3 A9 becomes
        // "%C3%A9". The test for 128 keeps the locale from letting higher bytes through. Unless
        // keep holds it, '%' is encoded too, so encoding twice changes the text.
        if ((b < 128 && std::isalnum(b)) || keep.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// Takes a whole request, not a single value, since '=' and '&' stay as separators: "name=A B&x=1"
// becomes "name=A%20B&x=1".
std::string httpFormEncode(const std::string& text) { return httpPercentEncode(text, "-._~=&"); }

ThttpAddress QVcgi() {
    ThttpAddress address;
    TQVini* ini = settings();
    address.site = ini->readString("web", "cgi site", "");
    address.directory = "cgi-bin";
    address.userid = ini->readString("web", "cgi user", "");
    // The protected store is consulted only when a site is configured; otherwise the password
    // keeps its default.
    if (!address.site.empty()) plat::ProtectedStore(os->appDataDir()).read("cgi password", address.password);
    return address;
}

// --- Thttp ---

Thttp::Thttp() : ad(QVcgi()) {}

Thttp::~Thttp() = default;

// Drops the session together with the site and credentials it was opened with. status and answer
// survive, so the last answer can still be saved afterwards.
void Thttp::close() {
    h.reset();
    site.clear();
    connected = ThttpAddress();
}

bool Thttp::copyBody(plat::HttpSession& session, const std::string& url, const std::string& filename) {
    TbodyFile file(filename);
    bool written = true;
    plat::HttpHandlers handlers;
    // The temporary file is created only after a 2xx answer, so a refused request creates nothing
    // on disk.
    handlers.onAnswer = [&](const plat::HttpAnswer& a) { return isSuccess(a.status) && file.open(); };
    handlers.onPiece = [&](const char* data, std::size_t size) {
        // The bound is tested before writing: a body of exactly maxBytes passes, and the piece
        // that would exceed it is not written.
        written = file.size() + size <= maxBytes && file.write(data, size);
        return written;
    };
    plat::HttpRequest request;
    request.url = httpWithScheme(url);
    request.pieceSize = kCopyPiece;
    const plat::HttpEnd end = session.transfer(request, handlers);
    if (end != plat::HttpEnd::complete) log("http: " + session.failure());
    // commit comes last because it replaces the target; a cut, oversized or empty body leaves the
    // old file in place.
    return end == plat::HttpEnd::complete && written && file.size() > 0 && file.commit();
}

bool Thttp::saveimage(const std::string& url, const std::string& filename) {
    plat::HttpSession session(kBrowserAgent);
    return session.isOpen() && copyBody(session, url, filename);
}

bool Thttp::saveimage(const std::string& filename) {
    // With no answer held, an existing file of that name is left untouched.
    if (answer.empty()) return false;
    TbodyFile file(filename);
    return file.open() && file.write(answer.data(), answer.size()) && file.commit();
}

bool Thttp::open(const std::string& servername) {
    // The new site stays in ad, next to the user and password already there, and openEx keeps a
    // copy of all three for later posts.
    ad.site = servername;
    return openEx(ad);
}

bool Thttp::openEx(const ThttpAddress& address) {
    // Clears connected before address is read, so address must not refer to connected.
    close();
    h = std::make_unique<plat::HttpSession>(kSessionAgent);
    if (!h->isOpen() || address.site.empty()) {
        close();
        return false;
    }
    site = address.site;
    connected = address;
    return true;
}

bool Thttp::sendrequest(const std::string& service, const std::string& request) {
    // Reset before the session is checked, so a failed call cannot leave the previous request's
    // result behind.
    status = 0;
    answer.clear();
    if (!h) return false;
    plat::HttpRequest post;
    // "list" and "/list" give the same address, as the slash is added only when missing.
    post.url = "https://" + site + (service.rfind('/', 0) == 0 ? "" : "/") + service;
    post.post = true;
    post.http10 = true;
    post.body = httpFormEncode(request);
    post.user = connected.userid;
    post.password = connected.password;
    bool kept = true;
    plat::HttpHandlers handlers;
    handlers.onPiece = [&](const char* data, std::size_t size) {
        kept = answer.size() + size <= maxBytes;
        if (kept) answer.append(data, size);
        return kept;
    };
    const plat::HttpEnd end = h->transfer(post, handlers);
    status = h->answer().status;
    if (end != plat::HttpEnd::complete) {
        log("http: post: " + h->failure());
        // A partial body is discarded, though status keeps what the session reported. A complete
        // answer with another status than 200 also returns false, but its body stays in answer.
        answer.clear();
        return false;
    }
    return requestStatus() == 1;
}

int Thttp::requestStatus() const {
    // sendrequest starts from status 0, so -1 means no status was obtained. Only 200 gives 1;
    // other 2xx codes give 0, which is stricter than isSuccess.
    if (status == 0) return -1;
    return status == 200 ? 1 : 0;
}

bool Thttp::saveimage(const ThttpAddress& address, const std::string& url, const std::string& filename) {
    // The && keeps *h from being dereferenced when openEx failed. A session that was open before
    // the call does not survive it, as openEx closes it first.
    const bool ok = openEx(address) && copyBody(*h, url, filename);
    close();
    return ok;
}

// --- ThttpDownload ---

ThttpDownload::ThttpDownload() : ct(std::make_unique<plat::HttpSession>(kBrowserAgent)) {
    if (!ct->isOpen()) {
        // A null ct marks the missing connection: the public calls test it and return at once,
        // leaving this error text in place.
        ct.reset();
        lastError = kNoConnection;
    }
}

ThttpDownload::~ThttpDownload() = default;

// Shared by getfile and getimage, which must first check ct, set furl and zero fsize. Returns true
// only when target has been replaced by a non-empty body no shorter than its announced length.
bool ThttpDownload::download(const std::string& target) {
    TbodyFile file(target);
    TwaitMan* wait = waitMan();
    // The percent shown; a negative one while the length is unknown.
    const auto report = [&] {
        // 250000 bytes of an announced 1000000 show as 25.
        wait->setpercent(fsize > 0 ? static_cast<double>(file.size()) / static_cast<double>(fsize) * 100.0 : -1.0);
        return !wait->aborted();
    };
    bool written = true, bounded = true;
    plat::HttpHandlers handlers;
    handlers.onAnswer = [&](const plat::HttpAnswer& a) {
        if (!isSuccess(a.status)) {
            lastError = kNotOpened;
            return false;
        }
        // A negative contentLength means unknown and is stored as 0, whereas an announced length
        // of exactly 0 is refused as an empty file.
        fsize = a.contentLength > 0 ? static_cast<std::uint64_t>(a.contentLength) : 0;
        if (a.contentLength == 0) {
            lastError = kEmpty;
            return false;
        }
        written = file.open();
        return written && report();
    };
    handlers.onPiece = [&](const char* data, std::size_t size) {
        bounded = file.size() + size <= maxBytes;
        // Exceeding the bound clears written as well, so it ends as an incomplete download;
        // bounded only tells the two causes apart for the log.
        written = bounded && file.write(data, size);
        return written && report();
    };
    handlers.onProgress = report;
    plat::HttpRequest request;
    request.url = furl;
    request.pieceSize = kDownloadPiece;
    const plat::HttpEnd end = ct->transfer(request, handlers);
    // Done before the switch so that each way out leaves the progress display reset.
    wait->setpercent(0);
    switch (end) {
        case plat::HttpEnd::notOpened:
            lastError = kNotOpened;
            log("http: " + ct->failure());
            return false;
        case plat::HttpEnd::stopped:  // refused answer (its text is set), an abort, a write failure or the bound
            if (!bounded) log("** http: body beyond " + std::to_string(maxBytes) + " bytes: " + furl);
            // written is still true after an abort or a refused answer, so lastError keeps what it
            // held: the refusal's own text, or after an abort whatever was there before.
            if (!written) lastError = kIncomplete;
            return false;
        case plat::HttpEnd::cut:
            lastError = kIncomplete;
            log("http: " + ct->failure());
            return false;
        case plat::HttpEnd::complete: break;
    }
    if (file.size() == 0) {
        lastError = kEmpty;
        return false;
    }
    // With an unknown length fsize is 0 and the first test passes. 900 bytes of an announced 1000
    // fail it, and commit is then not tried, so the temporary file is dropped and the target kept.
    if (file.size() < fsize || !file.commit()) {
        lastError = kIncomplete;
        return false;
    }
    return true;
}

bool ThttpDownload::getfile(const std::string& url, const std::string& target) {
    if (!ct) return false;
    furl = httpWithScheme(url);
    // Cleared so that a request failing before its headers does not leave the size of an earlier
    // one.
    fsize = 0;
    return download(target);
}

TDateTime ThttpDownload::URLdate(const std::string& url) {
    if (!ct) return 0;
    furl = httpWithScheme(url);
    fsize = 0;
    bool answered = false;
    plat::HttpHandlers handlers;
    handlers.onAnswer = [&](const plat::HttpAnswer&) {
        answered = true;
        // Refusing the answer makes the transfer end as stopped even when all went well, so its
        // result is ignored and answered tells whether headers arrived.
        return false;  // the headers are all that is needed
    };
    plat::HttpRequest request;
    request.url = furl;
    ct->transfer(request, handlers);
    const plat::HttpAnswer& a = ct->answer();
    if (!answered || !isSuccess(a.status)) {
        lastError = kNotOpened;
        return 0;
    }
    if (a.contentLength == 0) {
        lastError = kMissing;
        return 0;
    }
    // The size is kept as a by-product of asking for the date; 0 stands for unknown.
    fsize = a.contentLength > 0 ? static_cast<std::uint64_t>(a.contentLength) : 0;
    if (a.lastModified < 0) {
        lastError = kNoDate;
        return 0;
    }
    // Seconds become days: 129600 is 1.5 days, giving 25570.5, noon on 2 January 1970. The
    // failures above return 0 instead.
    return kUnixEpochDays + static_cast<double>(a.lastModified) / kSecondsADay;
}

// Goes through a temporary file because the decoder is given a file name. Returns null when the
// download or the decoding fails; a decoding failure does not set lastError.
std::unique_ptr<plat::Bitmap> ThttpDownload::getimage(const std::string& url) {
    if (!ct) return nullptr;
    furl = httpWithScheme(url);
    fsize = 0;
    const std::string name = os->tempfilename("jpg");
    std::unique_ptr<plat::Bitmap> result;
    if (download(name)) {
        plat::DecodedImage image;
        if (image.loadFromFile(name)) {
            result = std::make_unique<plat::Bitmap>(image.width(), image.height());
            result->setPixelFormat(plat::PixelFormat::pf24bit);
            plat::Canvas canvas(*result);
            image.draw(canvas, 0, 0);
        }
    }
    // Runs whether or not the download and decoding succeeded; the pixels are already in result by
    // then.
    os->deletefile(name);
    return result;
}
