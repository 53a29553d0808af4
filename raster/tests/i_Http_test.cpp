// The HTTP clients against the test's own web servers (web_fixture.h): whole, chunked, short,
// stalled, endless, redirected and refused answers, the wait display's percent and abort,
// the Last-Modified date, form posts with their status, proxies from the environment and
// certificates; curl as the checker of the bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/i_wait.h"
#include "platform/bitmap.h"
#include "platform/decoded_image.h"
#include "platform/testing/scoped_env.h"
#include "raster/i_Http.h"
#include "web_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the download clients and the form-post client against local servers and compares what
// reaches the disk, the error text and the status with what each answer should give. Served bodies
// follow a byte pattern that repeats every 251 bytes, a length that divides no power-of-two block,
// so a lost or swapped block shows. Tests steer the clients through shared state: the wait
// display's percent handler and abort flag, and the process-wide HTTP settings. Handlers and
// settings are put in place before the request they should affect, and the fixture clears the
// display afterwards.
std::string patternBytes(std::size_t n) {
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i) out[i] = char(i % 251);
    return out;
}

class HttpTest : public WebTest {
protected:
    void TearDown() override {
        // Handlers capture locals of the finished test by reference, so the handler is dropped
        // before clear() or anything else could call it.
        waitMan()->onPercent = nullptr;
        waitMan()->clear();
        WebTest::TearDown();
    }
};

TEST(HttpNames, SchemeCountsOnlyAtTheStart) {
    const struct {
        const char* given;
        const char* asked;
    } cases[] = {
        {"example.org/a.tif", "https://example.org/a.tif"},
        {"localhost:8080/a", "https://localhost:8080/a"},
        {"http://example.org/a", "http://example.org/a"},
        {"https://example.org/http://b", "https://example.org/http://b"},
        {"HTTPS://example.org/a", "HTTPS://example.org/a"},
        {"example.org/get?from=http://b", "https://example.org/get?from=http://b"},
    };
    for (const auto& c : cases) EXPECT_EQ(httpWithScheme(c.given), c.asked) << c.given;
}

TEST(HttpNames, FormTextKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(httpFormEncode("a b,c"), "a%20b%2Cc");
    // The equals sign and ampersand pass through as the separators of a form, so this takes a
    // whole form text; an ampersand inside a value would start a new field.
    EXPECT_EQ(httpFormEncode("name=J Smith&town=Ely,UK"), "name=J%20Smith&town=Ely%2CUK");
    // The percent sign is encoded too, so text that is already encoded would be encoded twice: %20
    // would become %2520.
    EXPECT_EQ(httpFormEncode("-._~+/?#%"), "-._~%2B%2F%3F%23%25");
    // Encoding goes byte by byte, so the one accented letter, two bytes in UTF-8, gives two
    // escapes.
    EXPECT_EQ(httpFormEncode("caf\xC3\xA9"), "caf%C3%A9");
}

TEST_F(HttpTest, DownloadsByTheAnswer) {
    // The error tells how far a download got: the address did not open, the body had no bytes, or
    // it did not arrive whole. The last column is the expected size and counts only for the rows
    // that succeed.
    const struct {
        const char* path;
        bool ok;
        const char* error;
        std::size_t bytes;
    } cases[] = {
        {"/bytes/300000", true, "", 300000},
        {"/chunked/250000", true, "", 250000},        // read to its end without a length
        {"/slow/30", true, "", 30},                   // slow, yet never a second without data
        {"/redirect/3", true, "", 10},
        {"/endlesscl/5000", true, "", 5000},          // no more than its length is taken
        {"/short/1000/400", false, "Incomplete download", 0},
        {"/stallbody/1000", false, "Incomplete download", 0},
        {"/huge", false, "Incomplete download", 0},
        {"/empty", false, "File is empty", 0},
        {"/emptychunked", false, "File is empty", 0},
        {"/status/404", false, "Failed to open URL", 0},
        {"/status/401", false, "Failed to open URL", 0},
        {"/stallhead", false, "Failed to open URL", 0},
        {"/redirect/11", false, "Failed to open URL", 0},
        {"/loop", false, "Failed to open URL", 0},
        {"/tofile", false, "Failed to open URL", 0},
        {"/garbage", false, "Failed to open URL", 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new client for each row, since the text of an earlier failure would otherwise still be
        // there when a success is expected to show none.
        ThttpDownload web;
        const std::string target = path("got" + std::to_string(++n) + ".bin");
        EXPECT_EQ(web.getfile(server->http(c.path), target), c.ok) << c.path;
        EXPECT_EQ(web.lastError, c.error) << c.path;
        // A target exists exactly when the call returned true; a failed download must not leave a
        // partial file under the final name.
        EXPECT_EQ(fs::exists(target), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(readFileBytes(target), patternBytes(c.bytes)) << c.path;
        }
    }
    // No temporary file of a body was left beside the targets.
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

TEST_F(HttpTest, LengthPastFourGigabytesIsKept) {
    ThttpDownload web;
    EXPECT_FALSE(web.getfile(server->http("/huge"), path("huge.bin")));
    // The length is above 4294967296, the range of 32 bits, where it would wrap to 705032704. It
    // can be read although the download itself failed.
    EXPECT_EQ(web.size(), 5000000000u);
    EXPECT_GT(web.URLdate(server->http("/huge")), 0);
}

TEST_F(HttpTest, NoServerFailsToOpen) {
    ThttpDownload web;
    // Nothing is expected to listen on port 1, so the connection itself fails. The text is the
    // same as for a refused status, and the date call signals failure by 0.
    EXPECT_FALSE(web.getfile("http://127.0.0.1:1/none", path("none.bin")));
    EXPECT_EQ(web.lastError, "Failed to open URL");
    EXPECT_EQ(web.URLdate("http://127.0.0.1:1/none"), 0);
}

TEST_F(HttpTest, FailedDownloadKeepsTheEarlierCopy) {
    const std::string target = save("copy.bin", "the earlier copy");
    ThttpDownload web;
    // The broken download goes to a target that already holds a file, which must survive
    // untouched. The same client then succeeds on it, so callers must go by the returned value and
    // read lastError only after a false.
    EXPECT_FALSE(web.getfile(server->http("/short/1000/400"), target));
    EXPECT_EQ(readFileBytes(target), "the earlier copy");
    EXPECT_TRUE(web.getfile(server->http("/bytes/20"), target));
    EXPECT_EQ(readFileBytes(target), patternBytes(20));
    EXPECT_EQ(web.lastError, "Incomplete download");  // a success clears no text
}

TEST_F(HttpTest, PercentRisesToTheWholeAndGoesBack) {
    std::vector<double> seen;
    // Notes the percent at each call, from the first display to the final reset.
    waitMan()->onPercent = [&](TObject*) { seen.push_back(waitMan()->percent()); };
    ThttpDownload web;
    ASSERT_TRUE(web.getfile(server->http("/bytes/2000000"), path("big.bin")));
    ASSERT_GE(seen.size(), 3u);
    // The last call is the reset to 0 after the download. It is taken off the list so that the
    // rest can be checked as a rise that ends at 100.
    EXPECT_EQ(seen.back(), 0);
    seen.pop_back();
    EXPECT_DOUBLE_EQ(seen.back(), 100);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    seen.clear();
    ASSERT_TRUE(web.getfile(server->http("/chunked/5000"), path("chunked.bin")));
    // Without a length no share can be worked out, so the display starts at -1 instead of a
    // percent.
    EXPECT_EQ(seen.front(), -1);  // of unknown length
}

TEST_F(HttpTest, AbortEndsAnEndlessBody) {
    ThttpDownload web;
    // This failure only leaves a known text in lastError. It is still there after the abort below,
    // which shows that an abort writes no error of its own.
    EXPECT_FALSE(web.getfile(server->http("/empty"), path("empty.bin")));
    int calls = 0;
    waitMan()->onPercent = [&](TObject*) {
        // Waits for the twentieth call, so that the body is already under way when the flag is
        // set.
        if (++calls == 20) waitMan()->faborted = true;
    };
    const std::string target = path("endless.bin");
    EXPECT_FALSE(web.getfile(server->http("/endless"), target));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(web.lastError, "File is empty");
    EXPECT_EQ(waitMan()->percent(), 0);
}

// A body without a length that never ends stops at the bound, leaves no file and says so; a
// guard aborts it after a few seconds should the bound not hold.
TEST_F(HttpTest, EndlessBodyStopsAtTheBound) {
    const auto start = std::chrono::steady_clock::now();
    waitMan()->onPercent = [&](TObject*) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) waitMan()->faborted = true;
    };
    // Counts files in all subfolders, adding 1 for each regular file. The total is compared before
    // and after, because the folder may hold other files already.
    const auto inTemporaryFolder = [] {
        std::size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(os->getTempDir())) files += entry.is_regular_file();
        return files;
    };
    const std::size_t temporaries = inTemporaryFolder();
    ThttpDownload web;
    // The bound is 1048576 bytes, low enough to be reached well before the guard's five seconds.
    web.maxBytes = 1 << 20;
    const std::string target = path("endless.bin");
    EXPECT_FALSE(web.getfile(server->http("/endless"), target));
    EXPECT_EQ(web.lastError, "Incomplete download");
    EXPECT_FALSE(fs::exists(target));
    for (const auto& entry : fs::directory_iterator(root)) EXPECT_NE(entry.path().filename(), "endless.bin");
    // Emptied so that the same text after getimage can only come from getimage.
    web.lastError.clear();
    EXPECT_EQ(web.getimage(server->https("/endless")), nullptr);
    EXPECT_EQ(web.lastError, "Incomplete download");
    EXPECT_EQ(inTemporaryFolder(), temporaries);
    // Shows that the bound ended the downloads and not the guard, whose abort would also have left
    // no file.
    EXPECT_FALSE(waitMan()->aborted());
    // Within the bound a body is still taken whole.
    EXPECT_TRUE(web.getfile(server->http("/chunked/250000"), target));
    EXPECT_EQ(fs::file_size(target), 250000u);
}

TEST_F(HttpTest, AbortDuringAStall) {
    ThttpDownload web;
    // The first display call already asks for the abort, so it is pending when the body stalls.
    waitMan()->onPercent = [&](TObject*) { waitMan()->faborted = true; };
    plat::HttpSettings patient = plat::httpSettings();
    // With a patience of 60 seconds the stall limit cannot end the request within the 10 allowed
    // below; only the abort can. The settings must be in force before the request starts.
    patient.lowSpeedSeconds = 60;
    plat::setHttpSettings(patient);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(web.getfile(server->http("/stallbody/1000"), path("stall.bin")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // An abort by the user is not reported as an error, so a new client's text stays empty.
    EXPECT_EQ(web.lastError, "");
}

TEST_F(HttpTest, LastModifiedDate) {
    ThttpDownload web;
    // Wed, 21 Oct 2015 07:28:00 GMT
    EXPECT_NEAR(web.URLdate(server->http("/bytes/10")), 42298.0 + (7 * 60 + 28) / 1440.0, 1e-9);
    // Asking for the date records the length as well, without a download.
    EXPECT_EQ(web.size(), 10u);
    const struct {
        const char* path;
        const char* error;
    } failures[] = {
        {"/nodate/10", "Failed to read date"},
        {"/empty", "url does not exist"},
        {"/status/404", "Failed to open URL"},
        {"/loop", "Failed to open URL"},
    };
    for (const auto& f : failures) {
        // One client serves all the rows, so a new failure must replace the text of the one
        // before.
        EXPECT_EQ(web.URLdate(server->http(f.path)), 0) << f.path;
        EXPECT_EQ(web.lastError, f.error) << f.path;
    }
    // Only the headers are read: an endless body is not waited for.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(web.URLdate(server->http("/endlesscl/100")), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HttpTest, CertificatesAreVerified) {
    ThttpDownload web;
    EXPECT_TRUE(web.getfile(server->https("/bytes/1000"), path("secure.bin")));
    plat::HttpSettings system = plat::httpSettings();
    // The first request passed with the fixture's certificate bundle. Without it the test server's
    // issuer is unknown, so the same request must now fail before any file is made.
    system.caBundle.clear();
    plat::setHttpSettings(system);
    EXPECT_FALSE(web.getfile(server->https("/bytes/1000"), path("refused.bin")));
    EXPECT_EQ(web.lastError, "Failed to open URL");
    EXPECT_FALSE(fs::exists(path("refused.bin")));
}

// Each client over each redirect: an address asked for over https is redirected only to https
// ones, and the plain server is never asked; a plain one may go on to https.
TEST_F(HttpTest, HttpsIsRedirectedOnlyToHttps) {
    // The target travels as the query of /goto. Slashes and colons stay readable, but a question
    // mark is encoded, so in a nested redirect the inner one becomes %3F and does not disturb the
    // outer address.
    const auto via = [](const std::string& from, const std::string& to) {
        return from + "?" + httpPercentEncode(to, "-._~/:");
    };
    // The second row goes through another https address first, so the rule must hold at each step
    // and not just for the first redirect.
    const struct {
        std::string url;
        bool followed;
    } redirects[] = {
        {via(server->https("/goto"), server->http("/bytes/10")), false},
        {via(server->https("/goto"), via(server->https("/goto"), server->http("/bytes/10"))), false},
        {via(server->https("/goto"), server->https("/bytes/10")), true},
        {via(server->http("/goto"), server->https("/bytes/10")), true},
    };
    // Each entry makes its own client for the call, so no state carries over between combinations.
    const struct {
        const char* client;
        std::function<bool(const std::string& url)> fetch;
    } clients[] = {
        {"download", [&](const std::string& url) { return ThttpDownload().getfile(url, path("download.bin")); }},
        {"date", [&](const std::string& url) { return ThttpDownload().URLdate(url) > 0; }},
        {"copy", [&](const std::string& url) { return Thttp().saveimage(url, path("copy.bin")); }},
    };
    for (const auto& r : redirects) {
        for (const auto& c : clients) {
            // Emptied before each fetch, so that the lines read below belong to this client and
            // this redirect.
            server->clearLog();
            EXPECT_EQ(c.fetch(r.url), r.followed) << c.client << " " << r.url;
            // A false result does not show that the plain server was left alone, as the client
            // could have asked it and then given up; the log settles that.
            if (!r.followed) {
                for (const std::string& line : server->requests())
                    EXPECT_NE(line, "GET /bytes/10") << c.client << " " << r.url;
            }
        }
    }
    // A post to an https site whose answer sends it to the plain server.
    ThttpAddress address{server->httpsSite(), "cgi-bin", "cgiuser", "cgi pass"};
    Thttp http;
    ASSERT_TRUE(http.openEx(address));
    server->clearLog();
    // The query carries the plain address to which the server redirects the post; a client that
    // followed it would show up in the log as a request for /echo.
    EXPECT_FALSE(http.sendrequest(via("/goto", server->http("/echo")), "q=1"));
    for (const std::string& line : server->requests()) EXPECT_EQ(line.find(" /echo"), std::string::npos) << line;
}

TEST_F(HttpTest, ProxyFromTheEnvironment) {
    const ScopedEnv proxy("http_proxy", server->http(""));
    // Any exemption list already in the environment is removed, as it could bypass the proxy.
    const ScopedEnv none("no_proxy", nullptr);
    ThttpDownload web;
    // Names under .invalid never resolve, so an answer can only have come through the proxy. Its
    // text repeats the full address that the proxy was asked for.
    ASSERT_TRUE(web.getfile("http://files.example.invalid/a.tif", path("proxied.bin")));
    EXPECT_EQ(readFileBytes(path("proxied.bin")), "proxied http://files.example.invalid/a.tif");
    // The proxy is still set, but this host is now exempt, so the plain pattern arrives without
    // the proxied prefix. The scoped variables are undone in reverse order at the end of the test.
    const ScopedEnv bypass("no_proxy", "127.0.0.1");
    EXPECT_TRUE(web.getfile(server->http("/bytes/5"), path("direct.bin")));
    EXPECT_EQ(readFileBytes(path("direct.bin")), patternBytes(5));
}

TEST_F(HttpTest, ImageIsDecodedIntoA24BitBitmap) {
    plat::Bitmap picture(30, 20);
    picture.setPixelFormat(plat::PixelFormat::pf24bit);
    picture.fill(0x0000FF);
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(plat::encodeBitmap(picture, "jpeg", 0, 0, jpeg));
    serve("red.jpg", std::string(jpeg.begin(), jpeg.end()));
    serve("bad.jpg", "not a picture at all");
    ThttpDownload web;
    // JPEG loses detail, so the size and pixel format are compared and not the colours.
    const std::unique_ptr<plat::Bitmap> got = web.getimage(server->http("/files/red.jpg"));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width(), 30);
    EXPECT_EQ(got->height(), 20);
    EXPECT_EQ(got->pixelFormat(), plat::PixelFormat::pf24bit);
    // Bytes that arrive well but cannot be decoded give null, just like a refused address, so
    // callers must test the pointer.
    EXPECT_EQ(web.getimage(server->http("/files/bad.jpg")), nullptr);
    EXPECT_EQ(web.getimage(server->http("/status/404")), nullptr);
}

TEST_F(HttpTest, CopyArrivesWholeAndInOrder) {
    Thttp http;
    EXPECT_TRUE(http.saveimage(server->http("/chunked/200000"), path("caps.txt")));
    EXPECT_EQ(readFileBytes(path("caps.txt")), patternBytes(200000));
    EXPECT_FALSE(http.saveimage(server->http("/status/404"), path("page.txt")));
    // The body of an error answer must not be saved as if it were the file asked for.
    EXPECT_FALSE(fs::exists(path("page.txt")));
    EXPECT_FALSE(http.saveimage(server->http("/empty"), path("empty.txt")));
    EXPECT_FALSE(fs::exists(path("empty.txt")));
    // The bound works for this client as for the other: an unending body fails and leaves nothing
    // at the target.
    http.maxBytes = 1 << 20;
    EXPECT_FALSE(http.saveimage(server->http("/endless"), path("endless.txt")));
    EXPECT_FALSE(fs::exists(path("endless.txt")));
}

TEST_F(HttpTest, PostStatusAndAnswer) {
    ThttpAddress address{server->httpsSite(), "cgi-bin", "cgiuser", "cgi pass"};
    Thttp http;
    ASSERT_TRUE(http.openEx(address));
    EXPECT_TRUE(http.sendrequest("/auth", "q=1"));
    // The status is 1 when the server accepted the post, 0 when it answered with a refusal, and -1
    // when no usable HTTP answer came.
    EXPECT_EQ(http.requestStatus(), 1);
    ASSERT_TRUE(http.sendrequest("/echo", "name=J Smith,UK"));
    // With a target alone, saveimage writes the answer to the last request instead of fetching an
    // address.
    ASSERT_TRUE(http.saveimage(path("answer.txt")));
    // The server echoes what it received, which pins down the HTTP version, the login header and
    // the encoded body: the space arrives as %20 and the comma as %2C.
    EXPECT_EQ(readFileBytes(path("answer.txt")),
              "auth=Basic Y2dpdXNlcjpjZ2kgcGFzcw==\nversion=HTTP/1.0\nbody=name=J%20Smith%2CUK");

    const struct {
        const char* service;
        const char* password;
        int status;
    } cases[] = {
        {"/auth", "wrong", 0},
        {"/status/404", "cgi pass", 0},
        {"/garbage", "cgi pass", -1},
    };
    for (const auto& c : cases) {
        address.password = c.password;
        // Opening again with the changed address makes the row's password take effect and starts
        // afresh on the same client.
        ASSERT_TRUE(http.openEx(address));
        EXPECT_FALSE(http.sendrequest(c.service, "q=1")) << c.service;
        EXPECT_EQ(http.requestStatus(), c.status) << c.service;
    }
    address.site = "127.0.0.1:1";
    // Opening succeeds although nothing is expected to answer there, so a true result does not
    // prove that the site can be reached. The failure shows only when the request is sent.
    ASSERT_TRUE(http.openEx(address));
    EXPECT_FALSE(http.sendrequest("/auth", "q=1"));
    EXPECT_EQ(http.requestStatus(), -1);
}

TEST_F(HttpTest, CredentialsGoOnlyOverHttps) {
    // The plain server's port spoken to as an https site: the post fails rather than send
    // the credentials in clear.
    const std::string plain = server->http("").substr(std::string("http://").size());
    Thttp http;
    ASSERT_TRUE(http.openEx({plain, "cgi-bin", "cgiuser", "cgi pass"}));
    EXPECT_FALSE(http.sendrequest("/echo", "q=1"));
    // The failed call alone would not prove the point, so the log is searched for any post that
    // reached the plain server.
    for (const std::string& line : server->requests()) EXPECT_EQ(line.find("POST"), std::string::npos) << line;
}

TEST_F(HttpTest, BodiesMatchCurl) {
    const std::vector<std::string> urls = {server->http("/bytes/300000"), server->http("/chunked/250000"),
                                           server->https("/bytes/70000"), server->http("/redirect/2")};
    // Curl must be told to follow redirects and to accept the test server's certificate, or it
    // would not fetch the same bodies.
    std::vector<std::string> arguments = {"-s", "-L", "--cacert", server->certificate()};
    ThttpDownload web;
    for (std::size_t i = 0; i < urls.size(); ++i) {
        ASSERT_TRUE(web.getfile(urls[i], path("ours" + std::to_string(i))));
        // Each address is paired with its own output file, so a single curl run fetches all of
        // them; the shared index ties each curl file to ours.
        arguments.insert(arguments.end(), {"-o", path("curl" + std::to_string(i)), urls[i]});
    }
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker("curl", arguments, output)) << output;
    for (std::size_t i = 0; i < urls.size(); ++i)
        EXPECT_EQ(readFileBytes(path("ours" + std::to_string(i))), readFileBytes(path("curl" + std::to_string(i))))
            << urls[i];
}

}  // namespace
