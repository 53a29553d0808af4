// The navigation buttons panel editor on a map's button panel, through real clicks and typing:
// buttons added, renamed, ordered, given a file and deleted on the panel at once; the corner,
// title and colour; the modes; export and import of the section; the page size taken on OK only.
#include "manager/p_buttonEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/kill_sweep.h"
#include "manager/tests/manager_fixture.h"
#include "platform/form.h"
#include "project/p_buttonPanel.h"

namespace {

class ButtonEditTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        window = std::make_unique<plat::Form>();
        window->setBounds(0, 0, 1000, 800);
        mapView = new plat::Control(window.get());
        mapView->setBounds(0, 0, 1000, 800);
        // The panel receives the address of the map's state, not a copy, so the map must outlive
        // the panel.
        panel = new TbuttonPanel(mapView, &map->buttonPanel);
        window->setVisible(true);
        editor = std::make_unique<TbuttonEdit>(window.get(), *panel);
        editor->setVisible(true);
        // preShow loads the controls from the panel. A test that changes the panel directly has to
        // call it again before it looks at the editor.
        editor->preShow();
    }
    void TearDown() override {
        // The editor refers to the panel, so it goes first. The window then takes the map view and
        // the panel with it, and only after that may the base class release the map whose state
        // the panel uses.
        editor.reset();
        window.reset();
        ManagerTest::TearDown();
    }
    // This hides the fixture's press for plain controls, so within these tests a press goes
    // straight to the middle of the button.
    static void press(TQVbutton& b) { b.sendLeftClick(b.width() / 2, b.height() / 2); }
    static void tick(TcheckBox& b) { plat::userClick(b, 4, b.height() / 2); }
    // A click on the list's row.
    void pick(int row) const {
        const plat::Rect r = plat::shownItemRect(*editor->listBox, row);
        plat::userClick(*editor->listBox, r.left + 4, (r.top + r.bottom) / 2);
    }
    void typeCaption(const std::string& text) const {
        plat::userFocus(*editor->nameedit);
        // The old caption is emptied first, as typing alone would add to it. The new text then
        // arrives as key strokes, so the editor reacts to it as it would to a user.
        editor->nameedit->settext("");
        plat::userTypes(*editor->nameedit, text);
    }
    const TbuttonPanelState& state() const { return map->buttonPanel; }

    std::unique_ptr<plat::Form> window;
    plat::Control* mapView = nullptr;  // owned by the window
    TbuttonPanel* panel = nullptr;     // owned by the map view
    std::unique_ptr<TbuttonEdit> editor;
};

TEST_F(ButtonEditTest, ButtonsAreAddedRenamedOrderedAndDeletedOnThePanelAtOnce) {
    EXPECT_TRUE(editor->butBox->checked());
    EXPECT_FALSE(editor->delBut->enabled());
    press(*editor->addBut);
    ASSERT_EQ(state().buttons.size(), 1u);
    EXPECT_EQ(state().buttons[0].caption, "New");
    EXPECT_EQ(editor->current, 0);
    EXPECT_TRUE(editor->delBut->enabled());
    EXPECT_FALSE(editor->upBut->enabled());
    EXPECT_FALSE(editor->downBut->enabled()) << "the last button cannot go down";
    typeCaption("Harbour");
    EXPECT_EQ(state().buttons[0].caption, "Harbour");
    EXPECT_EQ(editor->listBox->items()[0], "Harbour");
    press(*editor->addBut);
    typeCaption("Castle");
    // The file goes to the current button, which is the one just added, at index 1.
    editor->chooseFile(root.string() + "/castle.geo");
    EXPECT_EQ(state().buttons[1].command, root.string() + "/castle.geo");
    EXPECT_TRUE(editor->upBut->enabled());
    // Castle moves from 1 to 0 and the current index follows it, so later edits still reach the
    // same button. The panel's own item must have changed places as well as the stored state.
    press(*editor->upBut);
    EXPECT_EQ(editor->current, 0) << "the moved button stays current";
    EXPECT_EQ(state().buttons[0].caption, "Castle");
    EXPECT_EQ(panel->getitem(0)->caption(), "Castle");
    EXPECT_FALSE(editor->upBut->enabled()) << "the first button cannot go up";
    pick(1);
    EXPECT_EQ(editor->current, 1);
    EXPECT_EQ(editor->nameedit->gettext(), "Harbour");
    press(*editor->delBut);
    ASSERT_EQ(state().buttons.size(), 1u);
    EXPECT_EQ(state().buttons[0].caption, "Castle");
    // After a deletion no neighbour becomes current, so the caption field is disabled until a row
    // is picked.
    EXPECT_EQ(editor->current, -1);
    EXPECT_FALSE(editor->nameedit->enabled());
}

TEST_F(ButtonEditTest, CornerTitleAndColourAreThePanels) {
    press(*editor->addBut);
    // The corner box lists the corners in the rules' order, so index 1 is "top right".
    plat::userPick(*editor->locBox, 1);
    EXPECT_EQ(state().align, "top right");
    plat::userFocus(*editor->titleEdit);
    plat::userTypes(*editor->titleEdit, "Tour");
    EXPECT_EQ(state().title, "Tour");
    editor->chooseColour(0x00FF00);
    EXPECT_EQ(state().colour, 0x00FF00);
    // The colour belongs to the panel as a whole, yet it must also reach the buttons that already
    // exist.
    EXPECT_EQ(panel->getitem(0)->colour, 0x00FF00);
    editor->finish(2);  // the close box keeps every change
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(panel->boundsRect().top, 8) << "laid out in its new corner";
}

TEST_F(ButtonEditTest, ModesSwitchTheControlsAndKeepTheAddress) {
    // The address is set on the panel and not through the editor, so preShow has to run again.
    // Finding an address, it opens in page mode with the size fields enabled and the add button
    // disabled.
    panel->setUrl(root.string() + "/tour.html");
    editor->preShow();
    EXPECT_TRUE(editor->htmlBox->checked());
    EXPECT_FALSE(editor->addBut->enabled());
    EXPECT_TRUE(editor->widedit->enabled());
    tick(*editor->butBox);
    EXPECT_TRUE(editor->butBox->checked());
    EXPECT_FALSE(editor->htmlBox->checked());
    EXPECT_TRUE(editor->addBut->enabled());
    EXPECT_FALSE(editor->widedit->enabled());
    EXPECT_EQ(state().furl, root.string() + "/tour.html") << "switching keeps the address";
    tick(*editor->htmlBox);
    // An empty choice drops the address, and without one the editor falls back to buttons mode by
    // itself.
    editor->choosePage("");  // the "clear" choice
    EXPECT_EQ(state().furl, "");
    EXPECT_TRUE(editor->butBox->checked());
}

TEST_F(ButtonEditTest, AnExportReadsBackAndAProjectsSectionImports) {
    const std::string file = root.string() + "/panel.txt";
    EXPECT_FALSE(editor->exportTo(file)) << "no buttons: nothing written";
    EXPECT_FALSE(std::filesystem::exists(file));
    press(*editor->addBut);
    typeCaption("Zoom");
    editor->chooseCorner(0);
    editor->retitle("Walk");
    editor->chooseColour(255);
    // The target already holds another section. The export must replace only its own section and
    // leave "kept" in place.
    writeFileBytes(file, "[other]\r\nkept=yes\r\n");
    ASSERT_TRUE(editor->exportTo(file));
    EXPECT_EQ(TQVini(file, true).readString("other", "kept", ""), "yes");

    const std::string project = root.string() + "/tour.geo";
    // The panel's section comes second here, after a map's, as the import has to find it within a
    // whole project. Each button line holds a caption and a command parted by "|", and "bottom
    // left" is index 2 of the corner list.
    writeFileBytes(project, "[map 1]\r\nname=x\r\n\r\n[button panel]\r\nalign=bottom left\r\ntitle=Other\r\n"
                            "button 1=A|command=a\r\nbutton 2=B|command=b\r\n");
    editor->importFrom(project);
    EXPECT_EQ(state().buttons.size(), 2u);
    EXPECT_EQ(editor->locBox->itemIndex(), 2);
    EXPECT_EQ(editor->titleEdit->gettext(), "Other");
    // An import replaces the panel's content and does not add to it: the two buttons become the
    // one exported earlier, with its corner, title and colour. Nothing is current afterwards.
    editor->importFrom(file);
    ASSERT_EQ(state().buttons.size(), 1u);
    EXPECT_EQ(state().buttons[0].caption, "Zoom");
    EXPECT_EQ(state().align, "top left");
    EXPECT_EQ(state().title, "Walk");
    EXPECT_EQ(state().colour, 255);
    EXPECT_EQ(editor->current, -1);
    EXPECT_TRUE(editor->exportBut->enabled());
}

TEST_F(ButtonEditTest, AKilledExportLeavesTheOldFileOrTheNew) {
    // Thousands of buttons make the write long enough for a kill to fall within it. The last one,
    // numbered 3000, is also the sign of a complete new file.
    for (int i = 0; i < 3000; ++i) panel->add("Button " + std::to_string(i), "command=zoom relative,factor=" + std::to_string(i));
    std::filesystem::create_directories(root / "export");
    TkillSweep sweep;
    sweep.writer = "the button panel's Export";
    sweep.target = root / "export" / "panel.txt";
    sweep.putOld = [&] { writeFileBytes(sweep.target, "[button panel]\r\nalign=top left\r\nbutton 1=Old|\r\n"); };
    sweep.save = [&] { return editor->exportTo(sweep.target.string()); };
    // A file is summed up by its number of lines and the text of button 3000. The old file gives
    // "-" for that button and a complete new one gives its text. One cut short would match neither
    // reading.
    const TkillFigures f = runKillSweep(sweep, [](const std::vector<std::filesystem::path>& files) {
        std::vector<std::string> readings;
        for (const std::filesystem::path& file : files) {
            TQVini ini(file.string(), true);
            const TStringList* lines = ini.getSection("button panel");
            readings.push_back(lines ? std::to_string(lines->count()) + " " + ini.readString("button panel", "button 3000", "-")
                                     : "unreadable");
        }
        return readings;
    });
    // Without this, a sweep that never managed a kill would pass with nothing shown.
    EXPECT_GT(f.tried, 0);
    EXPECT_EQ(f.cut, 0) << testing::PrintToString(f.cutReadings);
    EXPECT_EQ(f.left, 0);
}

TEST_F(ButtonEditTest, ThePageSizeIsTakenOnOkOnly) {
    panel->setUrl("");
    // Both figures are acceptable sizes, so it is the missing address alone that keeps the page
    // unset after OK.
    editor->widedit->settext("320");
    editor->heiedit->settext("240");
    editor->finish(1);  // no address: the size is the page's, none here
    EXPECT_FALSE(state().page.has_value());
    EXPECT_FALSE(panel->visible()) << "neither buttons nor a page to show";
}

}  // namespace
