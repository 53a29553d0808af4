// The hosted page: its browser made after 200 ms, pages from files and from 127.0.0.1
// loaded with their titles, links handed to the panel as commands, scroll bars applied.
#include "project/p_WebLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/testing/local_web_server.h"
#include "platform/web_view.h"
#include "project/p_buttonPanel.h"
#include "project_fixture.h"

namespace {

// Drives a page control and a button panel on a visible form by handling waiting events, because
// the browser, page loads, clicks and script answers come after the call that asks for them.
// waitFor carries this: it tests its condition, handles events for a slice, tests again, and
// returns false once the limit has passed. The fixture makes the form before each test, and the
// tests make their controls with it as parent. The browser is missing at first, so a test waits
// for a load or title before it uses browser().
bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        plat::handleWaitingEvents(20);
    }
    return true;
}

// The body is taller than any page made here, so there is something to scroll. The ids let scripts
// click the links: one carries a command, the other an address relative to the page.
const std::string kTour =
    "<html><head><title>Guided tour</title></head><body style='height:3000px'>"
    "<a id='zoom' href='command=zoom,scale=1000'>zoom</a> <a id='next' href='next.geo'>next</a></body></html>";

class LinkPageTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 800, 600);
        form->setVisible(true);
    }
    void TearDown() override {
        form.reset();
        ProjectTest::TearDown();
    }
    // The answer comes through a callback that fills two locals, so events are handled until done
    // is set. A time-out fails the test and returns an empty string.
    std::string overflow(plat::WebView& view) {
        std::string result;
        bool done = false;
        view.runScript("getComputedStyle(document.documentElement).overflowY", [&](const std::string& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return result;
    }
    std::unique_ptr<plat::Form> form;
};

TEST_F(LinkPageTest, TheBrowserComesLaterAndLoadsTheAddress) {
    auto* page = new TlinkPage(form.get());
    page->setBounds(0, 0, 300, 200);
    int loaded = 0;
    std::vector<std::string> links;
    page->onLoaded = [&](TObject*) { ++loaded; };
    page->onLink = [&](TObject*) { links.push_back(page->key); };
    page->setUrl(file("tour.html", kTour));
    EXPECT_EQ(page->browser(), nullptr);  // made 200 ms after the page
    ASSERT_TRUE(waitFor([&] { return loaded == 1; }));
    ASSERT_NE(page->browser(), nullptr);
    EXPECT_EQ(page->browser()->boundsRect(), (plat::Rect{0, 0, 300, 200}));
    EXPECT_EQ(page->title(), "Guided tour");
    EXPECT_EQ(overflow(*page->browser()), "auto");
    page->setBounds(0, 0, 250, 150);
    EXPECT_EQ(page->browser()->boundsRect(), (plat::Rect{0, 0, 250, 150}));

    page->browser()->runScript("document.getElementById('next').click()");
    ASSERT_TRUE(waitFor([&] { return links.size() == 1; }));
    // The relative href arrives resolved against the folder of the page's own file.
    EXPECT_EQ(links[0], path("next.geo"));

    page->withScrollBars = false;
    page->setUrl(page->url());  // the address shown: only the scroll bars change
    EXPECT_TRUE(waitFor([&] { return overflow(*page->browser()) == "hidden"; }));
    // A condition that is never true makes a plain pause, giving an unwanted reload time to raise
    // loaded above 1.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(loaded, 1);
}

TEST_F(LinkPageTest, APanelPageFromALocalServerRunsItsLinks) {
    plat::testing::LocalWebServer server;
    server.page("/tour.html", kTour);
    auto* panel = new TbuttonPanel(form.get());
    std::vector<std::string> macros;
    panel->onMacro = [&](TObject*) { macros.push_back(panel->key); };
    TStringList lines;
    for (const std::string& line : {std::string("[button panel]"), "url=" + server.url("/tour.html"),
                                    std::string("width=300"), std::string("height=250"), std::string("scrollbars=no")})
        lines.add(line);
    TQVini ini(lines);
    panel->load(ini);
    panel->update();
    ASSERT_NE(panel->page(), nullptr);
    EXPECT_TRUE(panel->visible());
    // Works out as left 492, top 342, right 792, bottom 592: the section's 300 x 250, 8 pixels
    // from the form's right and bottom edges.
    EXPECT_EQ(panel->boundsRect(), (plat::Rect{800 - 292 - 16, 600 - 250 - 8, 800 - 292 - 16 + 300, 600 - 8}));
    ASSERT_TRUE(waitFor([&] { return panel->page()->title() == "Guided tour"; }));
    EXPECT_EQ(overflow(*panel->page()->browser()), "hidden");
    panel->page()->browser()->runScript("document.getElementById('zoom').click()");
    ASSERT_TRUE(waitFor([&] { return !macros.empty(); }));
    // The command must reach the panel as written, without the server's address in front.
    EXPECT_EQ(macros, std::vector<std::string>{"command=zoom,scale=1000"});
}

TEST_F(LinkPageTest, APageFreedBeforeItsBrowserIsMade) {
    auto* page = new TlinkPage(form.get());
    page->setUrl(file("tour.html", kTour));
    delete page;
    // 300 ms outlasts the 200 ms delay, so the start falls due after the page has gone.
    waitFor([] { return false; }, 300);  // the delayed start finds no page and does nothing
}

}  // namespace
