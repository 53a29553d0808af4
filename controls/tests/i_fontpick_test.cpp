// The font choosers: the font combo with its recent block, the dimensioned preview and the
// font panel that loads and fills the text part of a style.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_fontpick.h"
#include "controls/i_fontpickex.h"
#include "controls/i_fontpreview.h"
#include "controls/i_textedit.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_File.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/testing/native_probe.h"
#include "style/i_style_colour.h"
#include "style/i_style_parts.h"

namespace {

// The combo with its item painter open to the test.
class ShownFontPick : public TfontPick {
public:
    using TfontPick::TfontPick;
    // The item drawn into a bitmap of the item's size.
    plat::Bitmap drawn(int index) {
        // The bitmap is exactly one item high, so its last row is the item's bottom line.
        plat::Bitmap bm(200, itemHeight());
        plat::Canvas canvas(bm);
        DrawItem(canvas, index, {0, 0, 200, itemHeight()}, false);
        return bm;
    }
};

// The recent fonts live in a program-wide object, so each test makes its own and empties it;
// otherwise earlier picks would change the rows at the top of the combo.
class FontPickTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        recent = new Trecent();
        recent->fonts.clear();
    }
    void TearDown() override {
        // The form goes first, taking its combos with it while the recent list they use still
        // exists.
        form.reset();
        delete recent;
        recent = nullptr;
        FormTest::TearDown();
    }
    ShownFontPick* makePick() {
        auto* pick = new ShownFontPick(form.get());
        pick->setBounds(10, 10, 250, pick->height());
        pick->setfontname("DejaVu Sans");
        pick->setDropDownCount(16);  // the fonts picked show without scrolling
        // Connected last, so the calls that prepare the combo can't add to the count.
        pick->onChange = [this](TObject*) { ++changes; };
        return pick;
    }
    // The user picks the font from the open list.
    static void pickFont(TfontPick& pick, const std::string& name) {
        pick.setDroppedDown(true);  // the recent block is built now
        const std::vector<std::string> names = pick.items();
        // Codes above 0 mark the recent block at the top; installed fonts below it carry 0. The
        // number of marked items is therefore the index of the first plain font.
        const auto block = std::count_if(pick.codes().begin(), pick.codes().end(), [](int c) { return c > 0; });
        // A recent font stands in the list twice. Starting below the block finds its plain entry,
        // and the index is still counted from the top of the whole list.
        const auto at = std::find(names.begin() + block, names.end(), name);  // below the recent block
        ASSERT_NE(at, names.end()) << name;
        plat::userPick(pick, static_cast<int>(at - names.begin()));
    }
    int changes = 0;
};

// Gives the first n fonts in the font manager's order, or fewer if fewer are installed, so a
// caller has to check the size before indexing.
std::vector<std::string> installed(int n) {
    std::vector<std::string> names;
    const TStringList& fonts = fontman->fonts();
    for (int i = 0; i < fonts.count() && static_cast<int>(names.size()) < n; ++i) names.push_back(fonts[i]);
    return names;
}

}  // namespace

TEST_F(FontPickTest, AFontThatIsNotInstalledFallsBackToArialAsResolved) {
    ShownFontPick* pick = makePick();
    EXPECT_EQ(pick->fontname(), "DejaVu Sans");
    pick->setfontname("No Such Face");
    // The fallback asks for Arial, and the combo reports the face that it resolves to.
    EXPECT_EQ(pick->fontname(), "Liberation Sans");
    EXPECT_EQ(pick->gettext(), "Liberation Sans");
    // Setting the font from code doesn't fire onChange; only a user's pick does.
    EXPECT_EQ(changes, 0);
}

TEST_F(FontPickTest, APickedFontLeadsTheRecentBlockTintedGreenAndClosedByABlackLine) {
    ShownFontPick* pick = makePick();
    pickFont(*pick, "Liberation Serif");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pick->fontname(), "Liberation Serif");
    ASSERT_GE(recent->fonts.count(), 1);
    EXPECT_EQ(recent->fonts[0], "Liberation Serif");

    pick->setDroppedDown(true);
    EXPECT_EQ(pick->item(0), "Liberation Serif");
    // With one recent font, the first item is also the last of the block, so it carries the
    // closing code and the black line.
    EXPECT_EQ(pick->codes()[0], TfontPick::lastRecentCode);
    EXPECT_EQ(pick->codes()[1], 0);
    EXPECT_EQ(pick->itemIndex(), 0);
    const plat::Bitmap recentItem = pick->drawn(0), plainItem = pick->drawn(1);
    const int h = pick->itemHeight();
    // Column 195 is near the right edge, away from the start of the text, so the background is
    // read. The mask drops the top byte, which isn't part of the colour.
    EXPECT_EQ(recentItem.pixel(195, 2) & 0xFFFFFF, Tos::FadeColour(0x00FF00, 0xFFFFFF, 95));
    EXPECT_EQ(recentItem.pixel(195, h - 1) & 0xFFFFFF, 0);
    EXPECT_EQ(plainItem.pixel(195, 2) & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(plainItem.pixel(195, h - 1) & 0xFFFFFF, 0xFFFFFF);
    pick->setDroppedDown(false);
    pick->setDroppedDown(true);  // the block is rebuilt, not repeated
    // Had the block been added a second time, item 1 would be Liberation Serif again instead of
    // the first installed font.
    EXPECT_EQ(pick->item(1), installed(1)[0]);
    pick->setDroppedDown(false);
}

TEST_F(FontPickTest, ASeventhRecentFontPushesTheOldestOut) {
    const std::vector<std::string> fonts = installed(7);
    ASSERT_EQ(fonts.size(), 7u);
    for (int i = 0; i < 6; ++i) recent->addfont(fonts[i]);  // six picked before, fonts[5] last
    ShownFontPick* pick = makePick();
    // Six recent rows come first, so this font is row 12 counted from 0, still within the 16 rows
    // that show without scrolling.
    pickFont(*pick, fonts[6]);
    pick->setDroppedDown(true);
    const std::vector<int> codes(pick->codes().begin(), pick->codes().begin() + 7);
    // Five recent items carry 1, the sixth closes the block with 2, and the first plain font has
    // 0. fonts[0], the oldest, is no longer in the block.
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 1, 1, 1, 2, 0}));
    const std::vector<std::string> names = pick->items();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{fonts[6], fonts[5], fonts[4], fonts[3], fonts[2], fonts[1]}));
    pick->setDroppedDown(false);
}

// The measured values are read after draw, which works them out. Lower-case letters must be more
// than half the full size but smaller than it, and the tail below the line must be above zero.
TEST_F(FontPickTest, ThePreviewDrawsWhiteAsDarkGreyAndMeasuresTheLowerCase) {
    auto* preview = new TfontPreview(form.get());
    preview->setBounds(0, 0, 200, 60);
    preview->fontname = "DejaVu Sans";
    preview->colour = 0xFFFFFF;
    EXPECT_EQ(preview->textColour(), 0x404040);
    preview->draw();
    const plat::Bitmap& bm = preview->bitmap();
    bool dark = false;
    // Both loops stop at the first dark pixel; without the test in their conditions a later pixel
    // would overwrite the result.
    for (int y = 0; y < bm.height() && !dark; ++y)
        for (int x = 0; x < bm.width() && !dark; ++x) dark = (bm.pixel(x, y) & 0xFFFFFF) == 0x404040;
    EXPECT_TRUE(dark);
    EXPECT_GT(preview->lowermm, 0.5 * preview->sizemm);
    EXPECT_LT(preview->lowermm, preview->sizemm);
    EXPECT_GT(preview->tailmm, 0);
    preview->sizeMode = 0;
    preview->draw();
    // In size mode 0 the label is a percentage of the size, so the size itself reads 100%.
    EXPECT_EQ(preview->label(preview->sizemm), "100%");
}

// A new panel has the preview and the colour part, worth 52 and 26. The second sum drops both and
// adds four optional parts of 20, 20, 48 and 24, while the base of 62 and the combo's height stay.
TEST_F(FontPickTest, ThePanelsNaturalHeightFollowsItsParts) {
    auto* panel = new TFontPickEx(form.get());
    const int combo = panel->fp->height();
    EXPECT_EQ(panel->NaturalHeight(), os->gp(62) + combo + os->gp(52) + os->gp(26));
    panel->wantUnderline = panel->wantOpacity = panel->wantJustify = panel->wantHalo = true;
    panel->wantpreview = panel->wantcolour = false;
    EXPECT_EQ(panel->NaturalHeight(), os->gp(62) + combo + os->gp(20) + os->gp(20) + os->gp(48) + os->gp(24));
}

// Setter and getter treat bad values differently. Setting 0.3 is ignored, so the edit and the
// preview keep 4, but text that is no number, empty or too small reads as 2, not as the last good
// size.
TEST_F(FontPickTest, TheSizeIgnoresTinyValuesAndReadsTwoForANonNumber) {
    auto* panel = new TFontPickEx(form.get());
    panel->setsizemm(4);
    const std::string shown = panel->htEdit->gettext();
    EXPECT_NEAR(panel->sizemm(), 4, 1e-9);
    panel->setsizemm(0.3);
    EXPECT_EQ(panel->htEdit->gettext(), shown);
    EXPECT_NEAR(panel->preview->sizemm, 4, 1e-9);
    for (const char* text : {"abc", "0.1", ""}) {
        panel->htEdit->settext(text);
        EXPECT_EQ(panel->sizemm(), 2) << text;
    }
}

// Only the edit goes: the preview stays visible and is given the same mode.
TEST_F(FontPickTest, SizeModeZeroHidesTheSizeEdit) {
    auto* panel = new TFontPickEx(form.get());
    panel->sizeMode = 0;
    panel->setBounds(0, 0, 240, panel->NaturalHeight());
    EXPECT_FALSE(panel->htEdit->visible());
    EXPECT_TRUE(panel->preview->visible());
    EXPECT_EQ(panel->preview->sizeMode, 0);
}

TEST_F(FontPickTest, StretchedIsOfferedOnRequestAndTheBoxesCarryTheirCodes) {
    auto* panel = new TFontPickEx(form.get());
    EXPECT_EQ(panel->halo(), 0);
    EXPECT_EQ(panel->HjustifyBox, nullptr);
    // The justify box doesn't exist until it is asked for, so the options are set before the
    // record is loaded. Until then halo() still answers 0.
    panel->wantJustify = panel->wantStretch = panel->wantHalo = true;
    TFontData fd;
    fd.font = "Liberation Serif";
    fd.hJustify = 1000;
    fd.vjustify = 100;
    fd.effect = 5;
    fd.height = 5;
    panel->setFontData(fd);
    ASSERT_NE(panel->HjustifyBox, nullptr);
    // Stretched is the fourth item. The boxes translate between captions and codes: 1000 and 100
    // come back as loaded, whatever the item's position.
    EXPECT_EQ(panel->HjustifyBox->count(), 4);
    EXPECT_EQ(panel->HjustifyBox->item(3), "stretched");
    EXPECT_EQ(panel->Hjustify(), 1000);
    EXPECT_EQ(panel->Vjustify(), 100);
    EXPECT_EQ(panel->VjustifyBox->gettext(), "bottom");
    EXPECT_EQ(panel->halo(), 5);
    EXPECT_EQ(panel->HaloBox->gettext(), "Hard gray halo");
    panel->setHjustify(77);  // no item carries it
    // An unknown code clears the selection instead of keeping the previous item.
    EXPECT_EQ(panel->HjustifyBox->itemIndex(), -1);
}

TEST_F(FontPickTest, TheRecordReadBackIsTheOneLoadedAndKeepsWhatThePanelDoesNotShow) {
    auto* panel = new TFontPickEx(form.get());
    int properties = 0, changesSeen = 0;
    panel->onProperty = [&](TObject*) { ++properties; };
    panel->onChange = [&](TObject*) { ++changesSeen; };
    TFontData fd;
    fd.font = "Liberation Serif";
    fd.colour = 0x0000FF;
    fd.tint = 50;
    fd.bold = true;
    fd.underline = true;
    fd.opacity = 70;
    fd.height = 4;
    panel->setFontData(fd);
    // Loading a record is not a user's change, so neither event may fire.
    EXPECT_EQ(properties + changesSeen, 0);
    EXPECT_EQ(panel->preview->colour, Tos::FadeColour(0xFFFFFF, 0x0000FF, 50));
    // fontData hands out the panel's own record. Writing through it plants a value that has no box
    // on the panel; the next call refreshes the shown fields in the same record and must leave 42
    // alone.
    TFontData& read = const_cast<TFontData&>(panel->fontData());
    read.percentSize = 42;
    const TFontData& again = panel->fontData();
    EXPECT_EQ(again.font, "Liberation Serif");
    EXPECT_EQ(again.colour, 0x0000FF);
    EXPECT_EQ(again.tint, 50);
    EXPECT_TRUE(again.bold);
    EXPECT_FALSE(again.italic);
    EXPECT_TRUE(again.underline);
    EXPECT_EQ(again.opacity, 70);
    EXPECT_NEAR(again.height, 4, 1e-9);
    EXPECT_EQ(again.percentSize, 42);
}

TEST_F(FontPickTest, AClickedBoxReportsItselfThenThePanelAndFeedsThePreview) {
    auto* panel = new TFontPickEx(form.get());
    panel->setBounds(0, 0, 240, panel->NaturalHeight());
    std::vector<TObject*> senders;
    // Both events write to one list, so the order between them is checked as well: first the box
    // as the changed property, then the panel.
    panel->onProperty = [&](TObject* s) { senders.push_back(s); };
    panel->onChange = [&](TObject* s) { senders.push_back(s); };
    plat::userClick(*panel->boldbox, 4, 4);
    EXPECT_EQ(senders, (std::vector<TObject*>{panel->boldbox, panel}));
    EXPECT_TRUE(panel->bold());
    EXPECT_TRUE(panel->preview->bold);
}
