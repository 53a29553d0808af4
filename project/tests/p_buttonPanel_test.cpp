// The button panel on a map view: buttons laid out in their corner, clicks run as macros,
// projects, programs and documents, the page sized and saved, and the panel drawn.
#include "project/p_buttonPanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_button.h"
#include "foundation/i_base_ini.h"
#include "platform/bitmap.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/process.h"
#include "platform/testing/native_probe.h"
#include "project/p_WebLink.h"
#include "project/p_project.h"
#include "project_fixture.h"

namespace {

// Puts a button panel on a map view in a 1000 x 800 form and checks it from outside: where its
// controls land, what a click leads to, and what is loaded and saved. The fixture's handlers
// record macros and projects in two lists; programs and documents are caught by a shell hook. A
// click's effect may come later through the event queue, so click tests call update(), click, and
// then run this loop until the recorded counts are right. The condition is tested before the
// clock, so one that already holds succeeds even with no time left.
bool handleUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        plat::handleWaitingEvents(10);
    }
    return true;
}

class ButtonPanelTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ownProject = std::make_unique<Tproject>();
        // The trailing slash matters because <root> in a button's command stands for this folder:
        // <root>next.geo loads as the test folder followed by /next.geo.
        ownProject->fdir = path("") + "/";
        project = ownProject.get();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 1000, 800);
        mapView = new plat::Control(form.get());
        mapView->setBounds(0, 0, 1000, 800);
        panel = new TbuttonPanel(mapView);
        // The event passes just its sender, so the handlers read key and projectToLoad from the
        // panel at the moment of the call.
        panel->onMacro = [this](TObject*) { macros.push_back(panel->key); };
        panel->onLoadProject = [this](TObject*) { projects.push_back(panel->projectToLoad); };
        form->setVisible(true);
    }
    void TearDown() override {
        // The form goes first and takes the map view and the panel with it while the project still
        // exists. The plain pointer is cleared before its object is freed, so it is not left
        // dangling.
        form.reset();
        project = nullptr;
        ownProject.reset();
        ProjectTest::TearDown();
    }
    // Buttons of a fixed width.
    void addButtons(const std::vector<std::string>& commands, int width = 80) {
        for (const std::string& command : commands) {
            Tbutton* b = panel->getitem(panel->add("b", command));
            // With automatic sizing off, the width given here stands and the pixel sums in the
            // tests don't depend on a font.
            b->autoSize = false;
            b->setBounds(0, 0, width, 20);
        }
    }
    void click(int index) {
        // The bounds are in the panel's coordinates but the click is in the button's own, so half
        // the size gives the centre: 40, 10 for a button of 80 x 20.
        const plat::Rect r = panel->getitem(index)->boundsRect();
        panel->getitem(index)->sendLeftClick(r.width() / 2, r.height() / 2);
    }
    static TQVini iniOf(const std::vector<std::string>& text) {
        TStringList list;
        for (const std::string& line : text) list.add(line);
        return TQVini(list);
    }

    std::unique_ptr<Tproject> ownProject;
    std::unique_ptr<plat::Form> form;
    plat::Control* mapView = nullptr;  // owned by the form
    TbuttonPanel* panel = nullptr;     // owned by the map view
    std::vector<std::string> macros, projects;
};

// The panel keeps 8 pixels from the corner: 904 + 88 = 992 and 716 + 76 = 792 in a view of 1000 x
// 800. Its width is the button's 80 with 4 on either side; its height is three times 20, two gaps
// of 4 and a margin of 4 above and below.
TEST_F(ButtonPanelTest, ThreeButtonsBottomRight) {
    addButtons({"a", "b", "c"});
    EXPECT_FALSE(panel->visible());
    panel->update();
    EXPECT_TRUE(panel->visible());
    const plat::Rect r = panel->boundsRect();
    EXPECT_EQ(r.left, 904);
    EXPECT_EQ(r.top, 716);
    EXPECT_EQ(r.width(), 88);
    EXPECT_EQ(r.height(), 76);
    // The third button starts at 4 + 2 * (20 + 4) = 52. The rectangle is relative to the panel,
    // not to the map view.
    EXPECT_EQ(panel->getitem(2)->boundsRect(), (plat::Rect{4, 52, 84, 72}));
    EXPECT_EQ(panel->getitem(0)->disabledColour, Tos::FadeColour(TbuttonPanelState::defaultColour, 12632256, 25));
}

TEST_F(ButtonPanelTest, ATitleWidensAndLowersTheButtons) {
    addButtons({"a"}, 10);
    panel->setTitle("A rather long title for the tour");
    panel->setAlign("top left");
    panel->update();
    // Without a title the first button would start at 4, so the title line takes 16 pixels more.
    EXPECT_EQ(panel->getitem(0)->boundsRect().top, 20);
    EXPECT_GT(panel->getitem(0)->boundsRect().width(), 10);
    EXPECT_EQ(panel->boundsRect().left, 8);
    EXPECT_EQ(panel->boundsRect().top, 8);
}

// Laid out, the panel lies above the map view's children made after it: a click on a button
// there reaches the button.
TEST_F(ButtonPanelTest, ALaidOutPanelLiesAboveTheMapViewsOtherChildren) {
    // The click below goes to the map view by position, not to the button directly, so the
    // stacking order decides who gets it.
    addButtons({"command=zoom,scale=1000"});
    auto* later = new plat::Control(mapView);  // owned by the map view
    // This control covers the whole view and was made after the panel. If update() did not bring
    // the panel forward, it would take the click and macros would stay empty.
    later->setBounds(0, 0, 1000, 800);
    later->setVisible(true);
    panel->update();
    const plat::Rect r = panel->boundsRect(), b = panel->getitem(0)->boundsRect();
    // The panel's and the button's offsets add up to map view coordinates: 904 + 4 + 40 = 948
    // across for an 80 pixel button.
    plat::userClick(*mapView, r.left + b.left + b.width() / 2, r.top + b.top + b.height() / 2);
    ASSERT_TRUE(handleUntil([&] { return macros.size() == 1; }));
}

TEST_F(ButtonPanelTest, ClicksReachTheirEvents) {
    const std::string next = file("next.geo", "[project]\r\n");
    // Five kinds of command: a plain macro, a macro with a label before it that is dropped from
    // the key, a project that exists, one that doesn't, and an empty command. The last two must
    // raise no event.
    addButtons({"command=zoom,scale=1000", "go: command=pan,x=1", next, path("missing.geo"), ""});
    panel->update();
    click(0);
    click(1);
    click(2);
    click(3);
    click(4);
    ASSERT_TRUE(handleUntil([&] { return macros.size() == 2 && projects.size() == 1; }));
    // A condition that is never true keeps events running for the full 100 milliseconds, so a late
    // event from the missing project or the empty command would still show in the lists.
    handleUntil([] { return false; }, 100);  // nothing more comes
    EXPECT_EQ(macros, (std::vector<std::string>{"command=zoom,scale=1000", "command=pan,x=1"}));
    EXPECT_EQ(projects, std::vector<std::string>{next});
}

TEST_F(ButtonPanelTest, ProgramsStartWithoutArgumentsAndDocumentsOpen) {
    std::vector<plat::ShellRequest> requests;
    // The hook returns true to report the request as handled, so nothing is really started. It
    // holds a reference to the local list and therefore must not outlive this test.
    const plat::ShellHook previous = plat::setShellHook([&](const plat::ShellRequest& r) {
        requests.push_back(r);
        return true;
    });
    const std::string notes = file("notes.txt", "x");
    addButtons({"/opt/tools/viewer.exe", notes});
    panel->update();
    click(0);
    click(1);
    handleUntil([&] { return requests.size() == 2; });
    // The hook is put back before the first ASSERT, which would leave the function at once and
    // skip the restoring. That is also why the wait above is not asserted: the count below reports
    // a timeout.
    plat::setShellHook(previous);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, plat::ShellRequest::Kind::Start);
    EXPECT_EQ(requests[0].target, "/opt/tools/viewer.exe");
    EXPECT_TRUE(requests[0].arguments.empty());
    EXPECT_FALSE(requests[0].hidden);
    EXPECT_EQ(requests[1].kind, plat::ShellRequest::Kind::Open);
    EXPECT_EQ(requests[1].target, notes);
}

TEST_F(ButtonPanelTest, TheCurrentProjectsButtonIsDisabled) {
    // The name is set before update(), which compares the buttons' commands with it and leaves the
    // macro button enabled.
    project->fname = path("tour.geo");
    addButtons({project->fname, "command=zoom,scale=1000"});
    panel->update();
    EXPECT_FALSE(panel->getitem(0)->enabled());
    EXPECT_TRUE(panel->getitem(1)->enabled());
}

TEST_F(ButtonPanelTest, LoadsButtonsAndSavesThemBack) {
    TQVini ini = iniOf({"[button panel]", "align=top right", "title=Tour", "colour=red", "button 1=Zoom|command=zoom",
                        "button 2=Next|<root>next.geo"});
    panel->load(ini);
    ASSERT_EQ(panel->count(), 2);
    // The root mark is expanded on loading and put back on saving, so a saved project does not
    // carry the folder it was loaded from.
    EXPECT_EQ(panel->getitem(1)->value, path("") + "/next.geo");
    EXPECT_EQ(panel->getitem(0)->caption(), "Zoom");
    EXPECT_EQ(panel->page(), nullptr);
    panel->swap(0, 1);
    panel->deleteButton(5);  // out of range: nothing
    TStringList list;
    panel->saveToList(list);
    // Four lines come before the buttons. Buttons are numbered by their place at the time of
    // saving, so after the swap Next becomes button 1.
    ASSERT_EQ(list.count(), 7);
    EXPECT_EQ(list[4], "button 1=Next|<root>next.geo");
    EXPECT_EQ(list[5], "button 2=Zoom|command=zoom");
    panel->clear();
    EXPECT_EQ(panel->count(), 0);
    // Clearing also resets the alignment loaded as top right, and a cleared panel saves no lines,
    // not even a section heading.
    EXPECT_EQ(panel->align(), "bottom right");
    TStringList none;
    panel->saveToList(none);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(ButtonPanelTest, AnAddressWinsAndThePageIsSized) {
    TQVini ini = iniOf({"[button panel]", "url=" + path("tour.html"), "width=300", "height=200", "scrollbars=no",
                        "button 1=Zoom|command=zoom"});
    panel->load(ini);
    // With an address present the button line is ignored, even though it is well formed.
    EXPECT_EQ(panel->count(), 0);
    ASSERT_NE(panel->page(), nullptr);
    EXPECT_EQ(panel->page()->width(), 300);
    EXPECT_FALSE(panel->hasScroll());
    panel->update(0, 0, true);  // 350 x 400, the page's own scroll setting
    EXPECT_EQ(panel->page()->width(), 350);
    EXPECT_EQ(panel->page()->height(), 400);
    EXPECT_FALSE(panel->hasScroll());
    const plat::Rect placed = panel->boundsRect();
    // The right edge is 642 + 350 = 992 and the bottom 392 + 400 = 792, the same 8 pixels from the
    // corner as with buttons.
    EXPECT_EQ(placed, (plat::Rect{1000 - 342 - 16, 800 - 400 - 8, 1000 - 342 - 16 + 350, 800 - 8}));
    // A size as small as this is refused as a whole: the scroll flag passed with it is ignored
    // too.
    panel->update(50, 50, true);  // changes nothing
    EXPECT_EQ(panel->page()->width(), 350);
    EXPECT_EQ(panel->page()->height(), 400);
    EXPECT_FALSE(panel->hasScroll());
    EXPECT_EQ(panel->boundsRect(), placed);
    panel->update(320, 240, true);
    EXPECT_TRUE(panel->hasScroll());

    // The old section holds a button that the panel no longer has. Saving replaces the section, so
    // the stale line goes, and the size written is the last one accepted by update(), not the 300
    // x 200 loaded.
    TQVini saved = iniOf({"[button panel]", "button 4=old|x"});
    panel->save(saved);
    const TStringList& lines = *saved.getSection("button panel");
    ASSERT_EQ(lines.count(), 5);
    EXPECT_EQ(lines[0], "align=bottom right");
    EXPECT_EQ(lines[1], "url=" + path("tour.html"));
    EXPECT_EQ(lines[2], "width=320");
    EXPECT_EQ(lines[3], "height=240");
    EXPECT_EQ(lines[4], "scrollbars=yes");

    panel->setUrl("");
    panel->update(0, 0, true);  // a page without an address goes, and with it the panel
    EXPECT_EQ(panel->page(), nullptr);
    EXPECT_FALSE(panel->visible());
}

// On the map's state, what the panel's buttons and page become is what the project saves,
// and the controls follow the state when the project loads anew.
TEST_F(ButtonPanelTest, OnASharedStateEveryChangeIsTheStates) {
    TbuttonPanelState shared;
    // The panel works on the state through a pointer. As shared dies at the end of this test,
    // before TearDown frees the form, the panel has to be deleted here first.
    auto* bound = new TbuttonPanel(mapView, &shared);  // owned by the map view
    bound->add("Zoom", "command=zoom");
    bound->add("Next", "");
    bound->setButtonCaption(1, "Onwards");
    bound->setButtonCommand(1, path("next.geo"));
    bound->swap(0, 1);
    EXPECT_EQ(shared.buttons, (std::vector<TpanelButton>{{"Onwards", path("next.geo")}, {"Zoom", "command=zoom"}}));
    EXPECT_EQ(bound->getitem(0)->caption(), "Onwards");
    bound->deleteButton(1);
    ASSERT_EQ(shared.buttons.size(), 1u);

    // Changing the state directly does not touch the controls; reload() has to rebuild them, here
    // from one button to three.
    shared.buttons = {{"A", "command=a"}, {"B", "command=b"}, {"C", ""}};
    bound->reload();
    ASSERT_EQ(bound->count(), 3);
    EXPECT_EQ(bound->getitem(1)->value, "command=b");
    bound->update();
    EXPECT_TRUE(bound->visible());

    shared.buttons.clear();
    shared.furl = path("tour.html");
    shared.page = TpanelPage{300, 200, false};
    bound->reload();
    EXPECT_EQ(bound->count(), 0);
    ASSERT_NE(bound->page(), nullptr);
    bound->update(320, 240, true);
    EXPECT_EQ(shared.page, (TpanelPage{320, 240, true}));
    delete bound;  // the map's state outlives its panel
    EXPECT_EQ(shared.furl, path("tour.html"));
    EXPECT_EQ(shared.page, (TpanelPage{320, 240, true}));
}

TEST_F(ButtonPanelTest, PaintsItsColour) {
    addButtons({"a"});
    panel->setPanelColour(0x00FF00);
    panel->update();
    plat::Bitmap bitmap(panel->width(), panel->height());
    panel->renderTo(bitmap, false);
    // Pixel 1, 1 lies in the 4 pixel margin, clear of the button. The mask drops the top byte, and
    // pure green reads the same in either byte order.
    EXPECT_EQ(bitmap.pixel(1, 1) & 0xFFFFFF, 0x00FF00);
}

}  // namespace
