// The "Style" tabs of a scale bar and a north arrow in the edit dialog's tabbed page, driven
// by the mouse: the design lists and their samples, what each choice writes into the item,
// what it enables, and the symbol font's characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_filepicker.h"
#include "controls/i_fontpick.h"
#include "controls/i_listbox.h"
#include "controls/i_optionbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "furniture/i_North.h"
#include "furniture/i_scalebar.h"
#include "layout/p_furnitureTabs.h"
#include "layout/p_northPage.h"
#include "layout/p_northRules.h"
#include "layout/p_scaleBarPage.h"
#include "layout/tests/page_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"

namespace {

// Drives the style tabs of a scale bar and a north arrow as a user would, with the controls on a
// real form. open() puts a new item on the page, gives it to the tabs and returns the page in the
// first tab. Tests then click, pick or type, and read the outcome from the item's own bar or arrow
// and from which controls are enabled. Where a test changes the item directly, setSelected()
// follows so that the page takes up the new values. List samples are checked by rendering the list
// to a bitmap and counting inked pixels.
class StylePagesTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        units->PaperUnits = 4;  // millimetres
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, os->gp(700), os->gp(700));
    }
    void TearDown() override {
        // The tabs were built on this form, so it goes while the page fixture is still up; the
        // tabs pointer must not be used after this.
        form.reset();
        PageFixture::TearDown();
    }
    // The item's tabs on the form; the first page is its "Style" tab.
    template <class P>
    P* open(int type) {
        item = page->getItem(page->add(type, 20, 30, 80, 20));
        tabs = new TfurnitureTabs(form.get());
        tabs->item = item;
        tabs->doPreShow(nullptr);
        form->show();
        // Null when the first tab holds another kind of page, which the ASSERT_NE checks after
        // open() catch.
        return dynamic_cast<P*>(tabs->tabs->gettab(0)->page());
    }
    static void clickEntry(TlistBox& list, int index) {
        // Scrolled to first, since an entry out of view has no place to click; the rectangle must
        // be asked for after the scroll.
        list.setTopIndex(index);
        const plat::Rect shown = plat::shownItemRect(list, index);
        plat::userClick(list, (shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    }
    // Pixels of the entry that are neither white nor the selection's fill nor silver.
    static int inked(const TlistBox& list, int index) {
        plat::Application::processEvents(0);
        plat::Bitmap bm(list.width(), list.height());
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        list.renderTo(bm, true);
        const plat::Rect r = plat::shownItemRect(list, index);
        int n = 0;
        // The entry may reach past the list's edge, so rows and columns are cut to the bitmap.
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, bm.height()); ++y)
            for (int x = r.left + os->gp(30); x < std::min(r.right, bm.width()); ++x) {
                const TColor c = bm.pixel(x, y) & 0xFFFFFF;
                n += c != 0xFFFFFF && c != 0xC0C0C0 && c != Tos::FadeColour(0xFFFFFF, 0xEAC8AC, 30);
            }
        return n;
    }

    std::unique_ptr<plat::Form> form;
    TfurnitureTabs* tabs = nullptr;
    TpageItem* item = nullptr;
};

TEST_F(StylePagesTest, TheScaleBarDesignsAreFiveSamplesAndChoosingOneEnablesItsControls) {
    auto* p = open<TscaleBarPage>(TpageItem::scaleBarBox);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->listbox->count(), 5);
    Tscalebar& bar = *item->scaleBar;
    struct Case {
        int entry, design;
        bool colour, minor;
    };
    // Entry n shows design n - 1, except entry 0, which shows design 4. Clicked last, entry 0 is a
    // real change from design 3.
    for (const Case& c : {Case{2, 1, false, true}, Case{3, 2, true, true}, Case{4, 3, true, false},
                          Case{0, 4, false, false}}) {
        clickEntry(*p->listbox, c.entry);
        EXPECT_EQ(bar.scaleType, c.design) << c.entry;
        EXPECT_EQ(p->colBut->enabled(), c.colour) << c.design;
        EXPECT_EQ(p->minorBox->enabled(), c.minor) << c.design;
    }
}

TEST_F(StylePagesTest, DrawingTheScaleBarListLeavesTheDesignAndAutomaticSizingAtZero) {
    map->view->setscale(25000);
    auto* p = open<TscaleBarPage>(TpageItem::scaleBarBox);
    Tscalebar& bar = *item->scaleBar;
    bar.scaleType = 1;
    bar.withMinorscale = true;
    bar.imposedUnit = Tscalebar::kilometres;
    bar.fixedstep = 5;
    p->setSelected(item);
    // Brings design 3 into view so that it is really drawn; its sample works on the item's own
    // bar, and the checks below show what is put back.
    p->listbox->setTopIndex(4);
    EXPECT_GT(inked(*p->listbox, 4), 0);  // design 3, which turns the minor scale off
    EXPECT_EQ(bar.scaleType, 1);
    EXPECT_TRUE(bar.withMinorscale);
    EXPECT_EQ(bar.imposedUnit, 0);
    EXPECT_EQ(bar.fixedstep, 0);
    EXPECT_EQ(bar.scale, 25000);
}

TEST_F(StylePagesTest, TheSizingOptionOpensTheStepListAndAShortHeightIsIgnored) {
    auto* p = open<TscaleBarPage>(TpageItem::scaleBarBox);
    Tscalebar& bar = *item->scaleBar;
    EXPECT_FALSE(p->stepBox->getEnabled());
    // The middle of the third row: the top margin, two whole rows and half a row, so 50 pixels
    // plus the margin for rows of 20.
    const int y = os->gp(4) + 2 * p->fixedBox->rowHeight() + p->fixedBox->rowHeight() / 2;
    plat::userMouse(*p->fixedBox, plat::UserMouse::Move, 20, y);
    plat::userClick(*p->fixedBox, 20, y);
    EXPECT_EQ(bar.sizingmode, "fixed step");
    EXPECT_TRUE(p->stepBox->getEnabled() && p->unitsBox->getEnabled());
    plat::userPick(*p->stepBox, 8);
    EXPECT_EQ(bar.fixedstep, 1000);
    plat::userPick(*p->unitsBox, 2);
    EXPECT_EQ(bar.imposedUnit, Tscalebar::feet);
    p->sizeEdit->settext("");
    plat::userTypes(*p->sizeEdit, "0.5");
    // Without running events here, the unchanged 2.5 could merely mean that the typed 0.5, below
    // the 1 mm limit, had not arrived yet.
    plat::Application::processEvents(50);
    EXPECT_DOUBLE_EQ(bar.fontsizeMM, 2.5);
    p->sizeEdit->settext("");
    plat::userTypes(*p->sizeEdit, "4");
    plat::Application::processEvents(50);
    EXPECT_DOUBLE_EQ(bar.fontsizeMM, 4);
}

TEST_F(StylePagesTest, TheNorthDesignsAreSixteenAndEachOpensItsControls) {
    auto* p = open<TnorthPage>(TpageItem::northArrow);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->listbox->count(), 16);
    EXPECT_EQ(p->listbox->item(13), "Text");
    Tnorth& north = *item->north;
    clickEntry(*p->listbox, 13);
    // Entry and type part company in this list: entry 6 is type 6, but entry 13 is type 14 and
    // entry 15 is type 16.
    EXPECT_EQ(north.northType, 14);
    EXPECT_TRUE(p->symbolfontPick->getEnabled() && p->charBox->getEnabled());
    EXPECT_FALSE(p->fontPick->getEnabled());
    EXPECT_TRUE(p->boldbox->enabled());
    clickEntry(*p->listbox, 6);
    EXPECT_EQ(north.northType, 6);
    EXPECT_TRUE(p->colBut2->enabled() && p->fontPick->getEnabled());
    EXPECT_FALSE(p->charBox->getEnabled());
    // Entries 0, 5, 10 and 15 are drawn; type 6 must still hold afterwards, since drawing samples
    // may not choose a design.
    for (int entry = 0; entry < 16; entry += 5) {
        p->listbox->setTopIndex(entry);
        EXPECT_GT(inked(*p->listbox, entry), 0) << entry;
    }
    EXPECT_EQ(north.northType, 6);
}

TEST_F(StylePagesTest, ThePictureDesignsAskForTheirFileAndACancelStillChoosesTheDesign) {
    const TscopedValue<bool> desktopDialogs(UseWindowsFilePicker, true);
    auto* p = open<TnorthPage>(TpageItem::northArrow);
    Tnorth& north = *item->north;
    const std::string file = path("arrow.bmp");
    writeFileBytes(file, "BM an arrow");
    {
        // The answer has to be in place before the click, because the click itself opens the file
        // dialog. The block ends it before the next one is set up.
        DialogAnswer answer({file});
        clickEntry(*p->listbox, 14);
        EXPECT_EQ(answer.asked, 1);
    }
    EXPECT_EQ(north.northType, 15);
    EXPECT_EQ(north.filename, file);
    EXPECT_FALSE(north.picture.empty());
    EXPECT_FALSE(p->fontPick->getEnabled() || p->boldbox->enabled() || p->charBox->getEnabled());
    clickEntry(*p->listbox, 0);
    {
        DialogAnswer cancelled({});
        clickEntry(*p->listbox, 15);
        EXPECT_EQ(cancelled.asked, 1);
    }
    EXPECT_EQ(north.northType, 16);
    EXPECT_EQ(north.filename, file);  // the picture it had
}

TEST_F(StylePagesTest, AnotherSymbolFontRebuildsTheCharactersAndTheArrowKeepsItsOwn) {
    auto* p = open<TnorthPage>(TpageItem::northArrow);
    Tnorth& north = *item->north;
    north.northType = 14;
    north.symbolFont = "DejaVu Sans";
    north.setch(0x2603);
    p->setSelected(item);
    // A reference to the rules' characters, which a change of font rebuilds; the last check
    // therefore asks for characters() again.
    const auto& chars = p->rules()->characters();
    ASSERT_FALSE(chars.empty());
    EXPECT_EQ(chars[p->charBox->itemIndex()], U'\u2603');
    EXPECT_EQ(std::count(chars.begin(), chars.end(), U' '), 0);
    const std::vector<std::string> fonts = p->symbolfontPick->items();
    const auto liberation = std::find(fonts.begin(), fonts.end(), "Liberation Sans");
    // The font's position depends on what is installed; without it the index below would be past
    // the end.
    ASSERT_NE(liberation, fonts.end());
    plat::userPick(*p->symbolfontPick, static_cast<int>(liberation - fonts.begin()));
    EXPECT_EQ(north.symbolFont, "Liberation Sans");
    // The box falls back to its first character, but the arrow keeps 0x2603 until the user picks
    // one.
    EXPECT_EQ(p->charBox->itemIndex(), 0);
    EXPECT_EQ(north.ch(), 0x2603);
    plat::userPick(*p->charBox, 2);
    EXPECT_EQ(north.ch(), static_cast<int>(p->rules()->characters()[2]));
}

}  // namespace
