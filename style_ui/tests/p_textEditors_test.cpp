// The font, outline and justification editors: the part shown for labels and text styles,
// the halo list's enabling by panel, the sizes and widths written, and the justification
// diagram's hot spots.
#include <gtest/gtest.h>

#include <cmath>

#include "style_ui/p_fontEditState.h"
#include "style_ui/p_justifyState.h"
#include "style_ui/p_propEdit.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Tests the state classes behind the text forms without creating controls. Each one is bound to a
// property editor and a style, turns the stored values into what a control would show, and writes
// choices back as keys. The shared recorder keeps the written lines in order, so tests compare
// both the values and the number of writes. The styles cover a label with a panel, one sized on
// the ground, a text with unusual values and a text with defaults.
const char* kTextSet =
    "[styles]\n"
    "20001.type=point\n20001.name=Church\n20001.caption.font=Arial\n20001.caption.panel.type=rectangular panel\n"
    "20002.type=point\n20002.name=Well\n20002.size on ground=yes\n"
    "30001.type=text\n30001.name=Label\n30001.caption=Sample\n30001.text.outline width=25\n"
    "30001.text.hjustify=stretched\n"
    "30002.type=text\n30002.name=Plain\n";

class TextEditorTest : public StyleEditorTest {};

TEST_F(TextEditorTest, BoldOnALabelWritesOneLineAndNothingElse) {
    TfontEditState font(item.ed, "caption");
    font.setsd(open(kTextSet, 20001));
    // The style's text is kept whole, so the comparison below proves that the new line was
    // appended and the others stayed as they were.
    const std::string before = item.fsr->a.text();
    font.setFlag(".bold", true);
    EXPECT_EQ(written(), S{"caption.bold=yes"});
    EXPECT_EQ(item.fsr->a.text(), before + "caption.bold=yes\r\n");
    EXPECT_TRUE(font.font().bold);
}

TEST_F(TextEditorTest, TheSizeBoxFollowsTheKindAndTheGround) {
    // Mode 0 is a text style, which has no size of its own here, 1 a label, and 2 a label whose
    // style has "size on ground" set.
    struct {
        const char* key;
        int number;
        int mode;
    } cases[] = {{"text", 30001, 0}, {"caption", 20001, 1}, {"caption", 20002, 2}};
    for (const auto& c : cases) {
        TfontEditState font(item.ed, c.key);
        font.setsd(open(kTextSet, c.number));
        EXPECT_EQ(font.sizeMode(), c.mode) << c.number;
        EXPECT_EQ(font.isText(), c.mode == 0);
    }
}

TEST_F(TextEditorTest, APanelDisablesTheHaloListUntilItIsNone) {
    TfontEditState font(item.ed, "caption");
    font.setsd(open(kTextSet, 20001));
    EXPECT_FALSE(font.haloEnabled());
    // The state reads the panel type afresh when asked, so no reload is needed after another tab
    // changes it.
    item.ed.setProperty("caption.panel.type", "none");  // on the Panel tab
    EXPECT_TRUE(font.haloEnabled());
    // Style 30001 has no panel, so its halo list is enabled from the start.
    TfontEditState text(item.ed, "text");
    text.setsd(open(kTextSet, 30001));
    EXPECT_TRUE(text.haloEnabled());
    TfontEditState none(item.ed, "caption");
    EXPECT_TRUE(none.haloEnabled());  // nothing loaded
}

TEST_F(TextEditorTest, HalosSizesAndFontsWriteTheirKeywordsAndMillimetres) {
    TfontEditState font(item.ed, "caption");
    font.setsd(open(kTextSet, 20001));
    // Effects are passed as list positions but stored as words: 4 becomes "hard halo" and 0
    // becomes "none".
    font.setEffect(4);
    font.setEffect(0);
    font.setHeight(3.5);
    // Heights below 2 are raised to 2, and so is a value that is not a number; 3.5 passes
    // unchanged. The same height set twice is written twice.
    font.setHeight(0.4);
    font.setHeight(std::nan(""));
    font.setFont("DejaVu Sans");
    font.setOpacity(70);
    font.setColour("red:50");
    EXPECT_EQ(written(), (S{"caption.effect=hard halo", "caption.effect=none", "caption.height=3.500000",
                            "caption.height=2.000000", "caption.height=2.000000", "caption.font=DejaVu Sans",
                            "caption.opacity=70", "caption.colour=red:50"}));
}

TEST_F(TextEditorTest, AnEmptiedPreviewCaptionRemovesTheKey) {
    TfontEditState font(item.ed, "text");
    font.setsd(open(kTextSet, 30001));
    EXPECT_EQ(font.captionText(), "Sample");
    EXPECT_TRUE(font.captionShown());
    font.setCaption("Other");
    EXPECT_EQ(stored("caption"), "Other");
    font.setCaption("");
    EXPECT_FALSE(holds("caption"));
    // A property editor with no style behind it offers no preview caption.
    TpropEdit bare;
    EXPECT_FALSE(TfontEditState(bare, "caption").captionShown());  // the label page outside the editor
}

TEST_F(TextEditorTest, TheOutlineWidthShowsClampedAndWritesAWholeNumber) {
    ToutlineState outline(item.ed);
    outline.setsd(open(kTextSet, 30001));
    // The stored 25 is above the limit, so 20 is shown.
    EXPECT_EQ(outline.widthShown(), 20);
    EXPECT_FALSE(outline.controlsShown());
    outline.setOutline(true);
    EXPECT_TRUE(outline.controlsShown());
    // Rounded to a whole number before writing: 7.4 is stored as 7.000000.
    outline.setWidth(7.4);
    outline.setColour("blue");
    outline.setOutline(false);
    EXPECT_EQ(written(), (S{"text.outline=yes", "text.outline width=7.000000", "text.outline colour=blue",
                            "text.outline=no"}));
    EXPECT_FALSE(outline.controlsShown());
    EXPECT_TRUE(holds("text.outline width"));  // kept while hidden
    ToutlineState plain(item.ed);
    plain.setsd(open(kTextSet, 30002));
    // The width shown when the style has no such key.
    EXPECT_EQ(plain.widthShown(), 3);
}

TEST_F(TextEditorTest, AStretchedTextSelectsNothingAndRingsTheLeftEdge) {
    TjustifyState just(item.ed);
    just.setsd(open(kTextSet, 30001));
    EXPECT_EQ(just.hIndex(), -1);
    EXPECT_EQ(just.vIndex(), 1);  // centre
    // The sample covers x from 20 to 120 and y from 30 to 60, with its centre at (70, 45).
    just.setExtent(plat::Rect(20, 30, 120, 60), {70, 45});
    // Stretched text runs from the left edge, so the ring stands at x = 20, at the height of the
    // vertical centre, y = 45.
    EXPECT_EQ(just.ringAt(), (plat::Point{20, 45}));
    TjustifyState plain(item.ed);
    plain.setsd(open(kTextSet, 30002));
    plain.setExtent(plat::Rect(20, 30, 120, 60), {70, 45});
    // A style without justification keys counts as centred both ways.
    EXPECT_EQ(plain.ringAt(), (plat::Point{70, 45}));
}

TEST_F(TextEditorTest, AClickOnAHotSpotWritesBothKeysAndElsewhereNothing) {
    TjustifyState just(item.ed);
    just.setsd(open(kTextSet, 30002));
    just.setExtent(plat::Rect(20, 30, 120, 60), {70, 45});
    // Hot spots lie at the corners, edges and centre of the rectangle. A miss of 3 pixels in x and
    // y still hits, as (17, 33) does for the corner (20, 30), but 4 pixels in one direction, as in
    // (24, 30), is too far.
    struct {
        int x, y;
        bool hand;
        const char* h;
        const char* v;
    } cases[] = {
        {22, 27, true, "left", "top"},       {17, 33, true, "left", "top"},  {20, 45, true, "left", "centre"},
        {118, 61, true, "right", "bottom"},  {70, 45, true, "centre", "centre"},
        {24, 30, false, "", ""},             {45, 45, false, "", ""},        {70, 40, false, "", ""},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a miss can be checked as having written nothing.
        recorder.lines.clear();
        EXPECT_EQ(just.hover(c.x, c.y), c.hand) << c.x << "," << c.y;
        // The click takes no position: it acts on the spot found by the hover before it, so the
        // two must be called in this order.
        EXPECT_EQ(just.click(), c.hand);
        if (c.hand)
            EXPECT_EQ(written(), (S{std::string("text.hjustify=") + c.h, std::string("text.vjustify=") + c.v}));
        else
            EXPECT_TRUE(written().empty());
    }
    // The last case that hit was (70, 45), the centre; the three misses after it changed nothing.
    EXPECT_EQ(just.hIndex(), 1);  // the lists follow the last click
    EXPECT_EQ(just.vIndex(), 1);
    // Here positions 0, 1 and 2 run from left to right and from top to bottom, so 2 stores "right"
    // and 0 stores "top".
    just.chooseH(2);
    just.chooseV(0);
    EXPECT_EQ(stored("text.hjustify"), "right");
    EXPECT_EQ(stored("text.vjustify"), "top");
}

}  // namespace
