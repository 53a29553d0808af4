// Web layer files against a downloader of the test's own: addresses and local names, the
// server's date, world files, refused names and fetches that fail part way.
#include "project/p_webfiles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
#include "project_fixture.h"

namespace {

// Serves the bodies it holds by address; records every request.
class FakeFetch : public TwebFetch {
public:
    // One date serves every address, and the request is noted first, so a test can see that the
    // server was asked even when the answer is 0.
    TDateTime URLdate(const std::string& url) override {
        asked.push_back("date " + url);
        return date;
    }
    bool getfile(const std::string& url, const std::string& target) override {
        asked.push_back("get " + url);
        const auto it = bodies.find(url);
        // An address without a body fails and writes nothing, like a file that the server lacks.
        if (it == bodies.end()) return false;
        // A broken transfer leaves the first byte in the target and still reports failure, so the
        // caller has to clear up.
        writeFileBytes(target, failPartWay ? it->second.substr(0, 1) : it->second);
        return !failPartWay;
    }
    // Keys are addresses as requested, with spaces already turned into "%20".
    std::map<std::string, std::string> bodies;
    std::vector<std::string> asked;
    TDateTime date = 0;
    bool failPartWay = false;
};

class WebFilesTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        auto owned = std::make_unique<FakeFetch>();
        // The plain pointer is taken before ownership moves to the Twebman. It stays usable as
        // long as web lives.
        fake = owned.get();
        web = std::make_unique<Twebman>(std::move(owned));
    }
    // Each call overwrites the same layer file, so only the address inside it changes between
    // calls.
    std::string webFile(const std::string& url) { return file("layer.QVweb", "[settings]\nurl=" + url + "\n"); }
    FakeFetch* fake = nullptr;
    std::unique_ptr<Twebman> web;
};

TEST_F(WebFilesTest, FetchedOnceWithTheWorldFileOfImages) {
    struct Case {
        std::string url, worldUrl, localName, worldName;
    } cases[] = {
        {"http://maps.example/old town.jpeg", "http://maps.example/old%20town.jgw", "old town.jpeg", "old town.jgw"},
        {"http://maps.example/a/b.bmp", "http://maps.example/a/b.bpw", "b.bmp", "b.bpw"},
        {"http://maps.example/c.tif", "http://maps.example/c.tfw", "c.tif", "c.tfw"},
        {"http://maps.example/roads.dra", "", "roads.dra", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        fake->asked.clear();
        const std::string url = replaceAll(c.url, " ", "%20");
        fake->bodies[url] = "body";
        if (!c.worldUrl.empty()) fake->bodies[c.worldUrl] = "world";
        const std::string local = web->getFile(webFile(c.url));
        EXPECT_EQ(local, web->dir() + c.localName);
        EXPECT_EQ(readFileBytes(local), "body");
        // No date is asked for the first fetch, as there is no copy to compare. The image comes
        // before its world file, and a drawing has none.
        std::vector<std::string> expected = {"get " + url};
        if (!c.worldUrl.empty()) expected.push_back("get " + c.worldUrl);
        EXPECT_EQ(fake->asked, expected);
        if (!c.worldName.empty()) {
            EXPECT_EQ(readFileBytes(web->dir() + c.worldName), "world");
        }

        // Again, without a newer date on the server: only the date is asked.
        fake->asked.clear();
        fake->date = 0;
        EXPECT_EQ(web->getFile(webFile(c.url)), local);
        // Dates count in days, so 1 is a full day.
        fake->date = dateman->GMT() - 1;  // a day ago: older than the copy
        EXPECT_EQ(web->getFile(webFile(c.url)), local);
        EXPECT_EQ(fake->asked, (std::vector<std::string>{"date " + url, "date " + url}));
    }
}

TEST_F(WebFilesTest, NewerOnTheServerIsFetchedAgain) {
    const std::string url = "http://maps.example/site.jpg";
    fake->bodies[url] = "first";
    const std::string local = web->getFile(webFile(url));
    fake->bodies[url] = "second";
    fake->date = dateman->GMT() + 1;  // tomorrow
    fake->asked.clear();
    EXPECT_EQ(web->getFile(webFile(url)), local);
    EXPECT_EQ(readFileBytes(local), "second");
    // The server has no world file here, yet getFile above still returned the image: a missing
    // world file is no failure.
    EXPECT_EQ(fake->asked, (std::vector<std::string>{"date " + url, "get " + url, "get http://maps.example/site.jgw"}));

    // A re-fetch that fails part way keeps the old copy and gives nothing.
    fake->failPartWay = true;
    // The date is still tomorrow's, so a fetch is tried and breaks off after the "s" of "second".
    // The old copy survives because the new bytes go to a ".part" file first, which is then
    // removed.
    EXPECT_EQ(web->getFile(webFile(url)), "");
    EXPECT_EQ(readFileBytes(local), "second");
    EXPECT_FALSE(os->FileExists(local + ".part"));
}

TEST_F(WebFilesTest, NothingToFetch) {
    EXPECT_EQ(web->getFile(path("missing.QVweb")), "");
    // None of these ends in a usable file name: nothing, a folder, "..", "." after a backslash,
    // and names with a control character. The explicit length 16 keeps the zero byte and what
    // follows it in the string.
    for (const std::string& url : {std::string(), std::string("http://maps.example/"), std::string("http://maps.example/.."),
                                  std::string("http://maps.example/a\\."), std::string("http://m/a\0b.dra", 16),
                                  std::string("http://m/a\tb.dra")}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(web->getFile(webFile(url)), "");
    }
    // The refusals come before any request, so neither a date nor a file was asked for.
    EXPECT_TRUE(fake->asked.empty());
    EXPECT_EQ(web->getFile(webFile("http://maps.example/absent.dra")), "");  // the first fetch failed
    EXPECT_FALSE(os->FileExists(web->dir() + "absent.dra"));
    EXPECT_EQ(worldFileExtension(1), "");
}

}  // namespace
