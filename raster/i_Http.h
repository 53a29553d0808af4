#pragma once
// The program's two HTTP clients, over the platform's transfers (platform/http_client.h),
// which block the calling thread until they end.
// - Thttp copies the body of an address into a file (the WMS client's fetches) and keeps a
//   session to one CGI server for form posts with a status check.
// - ThttpDownload downloads a file with the wait display's percent and abort, asks a server
//   for a file's Last-Modified date and fetches JPEG images; it leaves the reason of each
//   failure in lastError.
// Rules both keep:
// - an address counts as having a scheme only when it starts with one; one without gets
//   "https://";
// - an answer whose status is outside 2xx is a failure, never a body;
// - a body goes to a temporary file beside the target, which becomes the target only once
//   the whole body is in: a failed transfer leaves the target as it was;
// - credentials go only to https servers; the default address takes its password from the
//   protected store, never from the settings file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/i_base_types.h"

namespace plat {
class Bitmap;
class HttpSession;
}  // namespace plat

// The address as it is asked for: unchanged when it starts with a scheme ("name://"), else
// with "https://" in front.
std::string httpWithScheme(const std::string& url);
// Every byte of text but ASCII letters, digits and the bytes of keep as "%" and two
// upper-case hexadecimal digits (UTF-8 text byte by byte).
std::string httpPercentEncode(const std::string& text, std::string_view keep);
// A form text for a post: httpPercentEncode keeping "-._~=&" (a space "%20", a comma "%2C").
std::string httpFormEncode(const std::string& text);

struct ThttpAddress {
    std::string site;       // host name (with ":port" when not the https port)
    std::string directory;  // folder of the scripts; a post names its object in full
    std::string userid;
    std::string password;
};

// The default CGI server: site and user from the settings ("web", "cgi site" and "cgi user"),
// the password from the protected store ("cgi password"), directory "cgi-bin".
ThttpAddress QVcgi();

class Thttp : public TObject {
public:
    // ad := QVcgi(); opens nothing.
    Thttp();
    ~Thttp() override;

    // Copies the body of url into filename through a session of its own (agent
    // "InetURL/1.0"); false when nothing came, the status is not 2xx, the body is empty or
    // longer than maxBytes, or the file cannot be written.
    bool saveimage(const std::string& url, const std::string& filename);
    // Copies the body of the last post into filename; false when it is empty.
    bool saveimage(const std::string& filename);
    // ad.site := servername, then openEx(ad).
    bool open(const std::string& servername);
    // Ends the previous session and starts one (agent "QV") for the address's site; false
    // when the session cannot be made or the address names no site.
    bool openEx(const ThttpAddress& address);
    // Posts the form text, encoded by httpFormEncode, over HTTP/1.0 to the object `service`
    // of the open site over https with the address's user and password; true when the
    // answer's status is 200. The answer's body is kept for saveimage(filename).
    bool sendrequest(const std::string& service, const std::string& request);
    // 1 for status 200, 0 for any other status, -1 when no status could be read.
    int requestStatus() const;
    // openEx(address), then the body of url into filename; the session ends afterwards.
    bool saveimage(const ThttpAddress& address, const std::string& url, const std::string& filename);

    ThttpAddress ad;
    std::uint64_t maxBytes = std::uint64_t{1} << 30;  // the longest body taken

private:
    bool copyBody(plat::HttpSession& session, const std::string& url, const std::string& filename);
    void close();

    std::unique_ptr<plat::HttpSession> h;  // session of openEx
    std::string site;
    ThttpAddress connected;  // the address of the open session
    long status = 0;         // of the last post; 0 when none was read
    std::string answer;      // body of the last post
};

class ThttpDownload : public TObject {
public:
    // Opens the session (agent "InetURL/1.0"); lastError := "Failed to open internet
    // connection" when that fails, and every call then fails at once.
    ThttpDownload();
    ~ThttpDownload() override;

    // Downloads url to target with the wait display's percent and abort. True only when
    // the whole body arrived (Content-Length bytes when the answer gives a length, else up to
    // its end) and is not empty. Failures: "Failed to open URL" (no answer, or a status
    // outside 2xx), "File is empty", "Incomplete download" (the body ended short or stalled,
    // ran past maxBytes, or the file could not be written); an abort sets no text. The
    // percent goes back to 0.
    bool getfile(const std::string& url, const std::string& target);
    // The server's Last-Modified date of url (UTC), 0 on failure: "Failed to open URL",
    // "url does not exist" (a Content-Length of 0), "Failed to read date". Only the answer's
    // headers are read.
    TDateTime URLdate(const std::string& url);
    // A JPEG image downloaded (as by getfile) and decoded into a new 24-bit bitmap; empty on
    // any failure.
    std::unique_ptr<plat::Bitmap> getimage(const std::string& url);

    // The last address asked for, with its scheme.
    const std::string& url() const { return furl; }
    // Content-Length of the last answer; 0 when it gave none.
    std::uint64_t size() const { return fsize; }

    std::string lastError;  // a later success does not clear it
    std::uint64_t maxBytes = std::uint64_t{1} << 30;  // the longest body taken

private:
    bool download(const std::string& target);

    std::unique_ptr<plat::HttpSession> ct;
    std::string furl;
    std::uint64_t fsize = 0;
};
