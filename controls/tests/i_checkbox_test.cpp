// The check box: glyphs and their colours by state, the parent's colour, the right-aligned
// form, toggling by the mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/testing/native_probe.h"

namespace {

// The tests set a check box's state, render it to a bitmap and count the pixels of a given colour,
// so they check what is drawn rather than how. pixelsOf does the rendering and counting, and
// blendOf decides whether a smoothed pixel belongs to the colour. Other tests read the bounds
// after a caption change or send mouse clicks and watch checked() and onClick. Each test starts
// from the captioned box that SetUp places on the form.
class CheckBoxTest : public ControlsFormTest {
protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        box = new TcheckBox(form.get());
        box->setBounds(100, 10, 100, 20);
        box->setCaption("Show grid");
    }
    // Pixels of the colour drawn at least half covering the background, as smoothed text is.
    int pixelsOf(TColor colour) {
        plat::Bitmap bm(box->width(), box->height());
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        box->renderTo(bm, false);
        // Read after rendering, because a draw can replace colour 0 with the parent's colour.
        const TColor back = box->getColour();
        int count = 0;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) {
                const TColor pixel = bm.pixel(x, y) & 0xFFFFFF;
                // The background itself is counted by exact match, since blendOf would find no
                // difference between the two colours and refuse every pixel.
                count += colour == back ? pixel == back : blendOf(pixel, colour, back);
            }
        return count;
    }
    static bool blendOf(TColor pixel, TColor colour, TColor back) {
        auto channel = [](TColor c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); };
        int widest = 0;
        // Finds the channel in which the two colours differ most, where rounding disturbs the
        // share least.
        for (int i = 1; i < 3; ++i)
            if (std::abs(channel(colour, i) - channel(back, i)) > std::abs(channel(colour, widest) - channel(back, widest))) widest = i;
        const int span = channel(colour, widest) - channel(back, widest);
        // Equal colours leave nothing to measure, and the division below would be by zero.
        if (span == 0) return false;
        const double share = static_cast<double>(channel(pixel, widest) - channel(back, widest)) / span;
        // With background 255, colour 0 and pixel 100, the share is -155 / -255, about 0.61, and
        // passes. The slack above 1 allows for rounding.
        if (share < 0.5 || share > 1.01) return false;
        // All channels must fit the same share within 6 levels. For pure blue on white at share
        // 0.61, about 100, 100, 255 is expected, so a grey of 100, 100, 100 fails on the last
        // channel.
        for (int i = 0; i < 3; ++i)
            if (std::abs(channel(back, i) + share * (channel(colour, i) - channel(back, i)) - channel(pixel, i)) > 6) return false;
        return true;
    }
    TcheckBox* box = nullptr;
};

TEST(CheckGlyph, BoxesAndCirclesForVariousTickedAndNot) {
    struct Case {
        bool radio, various, ticked;
        int code;
    };
    // A box that is various has the same glyph ticked or not; only without various does the tick
    // choose between two.
    for (const Case& c : {Case{false, true, false, 0x6E}, Case{false, true, true, 0x6E}, Case{false, false, true, 0xFE},
                          Case{false, false, false, 0xA8}, Case{true, true, true, 0xA5}, Case{true, false, true, 0xA4},
                          Case{true, false, false, 0xA1}})
        EXPECT_EQ(checkGlyph(c.radio, c.various, c.ticked), c.code) << c.radio << c.various << c.ticked;
}

TEST_F(CheckBoxTest, TheGlyphIsGreenTickedDarkRedNotAndVariousInVarColour) {
    struct Case {
        bool various, ticked;
        TColor shown;
    };
    for (const bool radio : {false, true})
        for (const Case& c : {Case{false, true, TcheckBox::tickedColour}, Case{false, false, TcheckBox::untickedColour},
                              Case{true, true, varColour}}) {
            box->asRadio = radio;
            box->setVarious(c.various);
            // Must leave the various state in force, as the third case still expects varColour
            // after this call.
            box->setchecked(c.ticked);
            EXPECT_GT(pixelsOf(c.shown), 0) << radio << c.various << c.ticked;
            // The box is reused from case to case, so this also shows that no colour of the
            // previous state lingers.
            for (const TColor other : {TcheckBox::tickedColour, TcheckBox::untickedColour, varColour}) {
                if (other == c.shown) continue;
                EXPECT_EQ(pixelsOf(other), 0) << radio << c.various << c.ticked << " " << other;
            }
        }
    box->setEnabled(false);
    EXPECT_EQ(pixelsOf(varColour), 0) << "disabled is silver";
}

TEST_F(CheckBoxTest, TheBracketedPartOfTheCaptionIsBlueOnlyWhileEnabled) {
    // TColor keeps red in the lowest byte and blue in the third, so this is pure blue.
    constexpr TColor kBlue = 0xFF0000;
    box->setCaption("Size [mm]");
    EXPECT_GT(pixelsOf(kBlue), 0);
    box->setEnabled(false);
    EXPECT_EQ(pixelsOf(kBlue), 0);
    box->setEnabled(true);
    box->setCaption("Size mm");
    EXPECT_EQ(pixelsOf(kBlue), 0);
}

TEST_F(CheckBoxTest, WithoutAutoSizeTheCaptionWrapsWithinTheWidth) {
    // Autosize goes off before the bounds and caption are set; otherwise the caption would decide
    // the width and nothing would need to wrap.
    box->setAutosize(false);
    box->setBounds(10, 10, 90, 60);
    box->setCaption("Keep the labels of every layer upright");
    EXPECT_EQ(box->width(), 90);
    plat::Bitmap bm(box->width(), box->height());
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    box->renderTo(bm, false);
    const auto dark = [&](int x, int y) {
        const int p = bm.pixel(x, y);
        return (p & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && ((p >> 16) & 0xFF) < 128;
    };
    std::vector<bool> inked(bm.height());
    // Marks each pixel row holding dark ink. The scan leaves out the strip at the left, so that
    // ink there can't join two text lines.
    for (int y = 0; y < bm.height(); ++y)
        for (int x = os->gp(14); x < bm.width(); ++x) inked[y] = inked[y] || dark(x, y);
    int lines = 0;
    // Counts the steps from a clear row to an inked one: clear, inked, inked, clear, inked makes 2
    // lines.
    for (int y = 1; y < bm.height(); ++y) lines += inked[y] && !inked[y - 1];
    EXPECT_GE(lines, 2);
    for (int x = bm.width() - os->gp(4); x < bm.width(); ++x)
        for (int y = 0; y < bm.height(); ++y) EXPECT_FALSE(dark(x, y)) << "the margin at the right stays clear " << x << "," << y;
}

TEST_F(CheckBoxTest, ColourZeroTakesTheParentsColourAtTheNextDraw) {
    form->setColour(0x30A0F0);
    box->setColour(0);
    box->redraw();
    EXPECT_EQ(box->getColour(), 0x30A0F0);
    EXPECT_GT(pixelsOf(0x30A0F0), box->width() * box->height() / 2);
}

TEST_F(CheckBoxTest, TheWidthFollowsTheCaptionAndTheRightAlignedFormKeepsItsRightEdge) {
    EXPECT_EQ(box->width(), box->getNwidth());
    box->rightaligned = true;
    box->setCaption("Short");
    // The edge is noted only after a first caption has sized the box in its right-aligned form, so
    // the longer caption must then grow it to the left.
    const int right = box->boundsRect().right;
    box->setCaption("A much longer caption than before");
    EXPECT_GT(box->width(), os->gp(100));
    EXPECT_EQ(box->boundsRect().right, right);
    box->setCaption("");
    box->setBounds(box->boundsRect().left, 10, 90, 30);
    EXPECT_EQ(box->width(), 90) << "without a caption the width stays as set";
}

TEST_F(CheckBoxTest, EveryReleaseTogglesAndThenClicks) {
    int clicks = 0;
    bool seen = true;
    box->onClick = [&](TObject*) {
        ++clicks;
        // The handler records the state it finds, so the toggle has to come before onClick. The
        // count of 1 checked below proves that this value was really written.
        seen = box->checked();
    };
    plat::userClick(*box, 5, 5);
    EXPECT_TRUE(box->checked());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(seen);
    plat::userRightClick(*box, 5, 5);
    EXPECT_FALSE(box->checked());
    EXPECT_EQ(clicks, 2);
    // The box is unticked at this point, so the call makes a real change and the unchanged count
    // means something.
    box->setchecked(true);
    EXPECT_EQ(clicks, 2) << "setchecked fires nothing";
}

}  // namespace
