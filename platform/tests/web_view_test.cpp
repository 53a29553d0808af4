// The web view: pages from files and from a local server load with their titles, the
// page's own navigations are cancelled and handed on, and its scroll bars follow the
// overflow style.
#include "platform/web_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/local_web_server.h"

namespace {

// Handles events until the condition holds; false after the time.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        plat::handleWaitingEvents(20);
    }
    return true;
}

const std::string kLinks =
    "<html><head><title>Tour</title></head><body style='height:3000px'>"
    "<a id='macro' href='command=zoom,scale=1000'>zoom</a> <a id='next' href='next%20project.geo'>next</a>"
    " <a id='self' href='#top'>top</a></body></html>";

class WebViewTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("qv-web-view-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 400, 300);
        view = new plat::WebView(form.get());
        view->setBounds(0, 0, 400, 300);
        view->onDocumentComplete = [this](plat::Object*) { ++loads; };
        view->onNavigate = [this](const std::string& address) { handed.push_back(address); };
        form->setVisible(true);
    }
    void TearDown() override {
        form.reset();
        std::filesystem::remove_all(folder);
    }
    std::string page(const std::string& name, const std::string& html) const {
        std::ofstream(folder / name) << html;
        return (folder / name).string();
    }
    std::string script(const std::string& js) {
        std::string result;
        bool done = false;
        view->runScript(js, [&](const std::string& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return result;
    }
    void loadAndWait(const std::string& address) {
        const int before = loads;
        view->navigate(address);
        ASSERT_TRUE(waitUntil([&] { return loads > before; })) << address;
    }

    std::filesystem::path folder;
    std::unique_ptr<plat::Form> form;
    plat::WebView* view = nullptr;  // owned by the form
    int loads = 0;
    std::vector<std::string> handed;
};

TEST_F(WebViewTest, AFilePageLoadsAndHandsItsLinksOn) {
    const std::string file = page("tour.html", kLinks);
    EXPECT_EQ(view->location(), "");
    loadAndWait(file);
    EXPECT_EQ(view->title(), "Tour");
    EXPECT_EQ(view->location(), "file://" + file);
    script("document.getElementById('macro').click()");
    ASSERT_TRUE(waitUntil([&] { return handed.size() == 1; }));
    EXPECT_EQ(handed[0], (folder / "command=zoom,scale=1000").string());
    script("document.getElementById('next').click()");
    ASSERT_TRUE(waitUntil([&] { return handed.size() == 2; }));
    EXPECT_EQ(handed[1], (folder / "next project.geo").string());
    script("document.getElementById('self').click(); window.location.href = 'elsewhere.html'");
    ASSERT_TRUE(waitUntil([&] { return handed.size() == 3; }));
    EXPECT_EQ(handed[2], (folder / "elsewhere.html").string());  // the anchor was not handed on
    EXPECT_EQ(view->location().rfind("file://" + file, 0), 0u);  // the page stays (at its anchor)
    EXPECT_EQ(script("document.title"), "Tour");
    EXPECT_EQ(loads, 1);
}

TEST_F(WebViewTest, APageFromALocalServer) {
    plat::testing::LocalWebServer server;
    server.page("/tour.html", kLinks);
    loadAndWait(server.url("/tour.html"));
    EXPECT_EQ(view->title(), "Tour");
    script("document.getElementById('macro').click()");
    ASSERT_TRUE(waitUntil([&] { return !handed.empty(); }));
    EXPECT_EQ(handed[0], server.url("/command=zoom,scale=1000"));
    loadAndWait(server.url("/tour.html"));  // given again, it loads again
    EXPECT_EQ(loads, 2);
}

TEST_F(WebViewTest, ScrollBarsByTheOverflowStyle) {
    loadAndWait(page("tour.html", kLinks));
    view->setScrollBars(false);
    EXPECT_EQ(script("getComputedStyle(document.documentElement).overflowX + ' ' + "
                     "getComputedStyle(document.documentElement).overflowY"),
              "hidden hidden");
    view->setScrollBars(true);
    EXPECT_EQ(script("getComputedStyle(document.documentElement).overflowY"), "auto");
}

// A program that closes its last web view and ends at once stops the engine, its compositor
// among it, with the application object, before the static destructors that the compositor
// would otherwise still use; no application is made after the end.
TEST_F(WebViewTest, EndingTheApplicationStopsTheEngine) {
    std::string output;
    ASSERT_TRUE(plat::runProgramForOutput(plat::testing::webEngineEndFile(), {page("tour.html", kLinks)}, output, 30000))
        << output;
    EXPECT_NE(output.find("compositor threads 1 then 0, application after the end: none"), std::string::npos) << output;
}

}  // namespace
