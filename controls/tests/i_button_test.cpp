// The push button: states and colours, auto width, the mouse, and its painted faces.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "controls/i_button.h"
#include "controls/i_glyphs.h"
#include "controls/tests/controls_fixture.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/font.h"
#include "platform/form.h"
#include "platform/testing/colours.h"
#include "platform/testing/native_probe.h"

namespace {

using plat::UserMouse;


// One button of 100 x 24 on a shown form, made anew for each test. The mouse points are relative
// to the button, so 99 and 23 are its last column and row. The form is freed before the base
// teardown, while the services the button reads still exist.
class ButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 400, 200);
        form->show();
        button = new TQVbutton(form.get());
        button->setBounds(10, 10, 100, 24);
    }
    void TearDown() override {
        form.reset();
        ControlsTest::TearDown();
    }
    // Press and release at the points, as the window system delivers them.
    void click(int x = 5, int y = 5) {
        plat::userMouse(*button, UserMouse::Press, x, y);
        plat::userMouse(*button, UserMouse::Release, x, y);
    }
    // Paints into a bitmap of the button's present size, so a test that resizes the button or lets
    // its caption widen it gets a matching image.
    plat::Bitmap face() {
        plat::Bitmap bm(button->width(), button->height());
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
        button->renderTo(bm, false);
        return bm;
    }
    std::unique_ptr<plat::Form> form;
    TQVbutton* button = nullptr;
};

// Within one step per channel, as blending rounds.
bool near(TColor a, TColor b) {
    // Red, green and blue are compared one by one: a difference of 1 in all three passes, a
    // difference of 2 in a single one fails.
    for (int shift : {0, 8, 16})
        if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > 1) return false;
    return true;
}

// The test's bool result is added as 0 or 1, so the sum is the number of matching pixels.
template <class Test>
int countPixelsWhere(const plat::Bitmap& bm, Test test) {
    int n = 0;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) n += test(bm.pixel(x, y));
    return n;
}

int countPixels(const plat::Bitmap& bm, TColor colour) {
    return countPixelsWhere(bm, [colour](TColor p) { return p == colour; });
}

// Text is smoothed: its ink is found by the hue, not the exact colour.
bool mostlyGreen(TColor p) { return ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) < 0x80 && ((p >> 16) & 0xFF) < 0x80; }
// Red is in the lowest byte and blue in the third, so pure blue is 0xFF0000 and pure red 0x0000FF.
bool mostlyBlue(TColor p) { return ((p >> 16) & 0xFF) > 0xC0 && (p & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80; }
// Needs three equal channels no higher than 0x90, which leaves out the light edges of 0xDCDCDC.
bool darkGrey(TColor p) {
    const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
    return r == g && g == b && r <= 0x90;
}

}  // namespace

TEST_F(ButtonTest, ANewButtonRestsReleasedInTheInterfaceShades) {
    // 514 is the released state and 513 the pressed one; the mouse tests below go back and forth
    // between the two.
    EXPECT_EQ(button->state(), 514);
    EXPECT_EQ(button->colour, os->levelcolour(1.8));
    // 14474460 is 0xDCDCDC, the same light grey as the edges of the resting face.
    EXPECT_EQ(button->disabledColour, Tos::FadeColour(button->colour, 14474460, 70));
    EXPECT_TRUE(button->autoSize);
    EXPECT_EQ(button->magnify, 1.0);
    EXPECT_EQ(button->getfsize(), os->fontsize());
    EXPECT_EQ(button->parent(), form.get());
}

// The width is worked out when the caption is set, so each changed option or limit is followed by
// another setCaption before the check.
TEST_F(ButtonTest, AutoWidthIsTheCaptionPlusAMarginAndAGlyphRoom) {
    const int text = fontman->TextWidth(os->fontname(), os->fontsize(), "Apply changes");
    button->setCaption("Apply changes");
    EXPECT_EQ(button->width(), text + os->gp(12));
    button->option = 7;
    button->setCaption("Apply changes");
    EXPECT_EQ(button->width(), text + os->gp(12) + os->gp(18));
    // The minimum replaces a smaller computed width and is not added to it.
    button->minwidth = 300;
    button->setCaption("Apply changes");
    EXPECT_EQ(button->width(), 300);
    // Without autoSize even a one-letter caption leaves the width at the 300 reached before.
    button->autoSize = false;
    button->setCaption("x");
    EXPECT_EQ(button->width(), 300);
}

TEST_F(ButtonTest, BoldCaptionsMeasureAtTheLargerInterfaceSize) {
    button->bold = true;
    button->setCaption("Save");
    // The expected width is calculated the same way: the caption measured at 1.2 times the
    // interface size, rounded to a whole size, plus the usual margin.
    EXPECT_EQ(button->width(),
              fontman->TextWidth(os->fontname(), roundEven(os->fontsize() * 1.2), "Save") + os->gp(12));
}

TEST_F(ButtonTest, TheRescaleMessageMeasuresTheCaptionAgain) {
    // Starting at 30 makes the caption wide, so the return to the interface size has to show as a
    // smaller width. This relies on the interface size being below 30.
    button->setfsize(30);
    button->setCaption("Rescaled");
    const int wide = button->width();
    // The message is posted, so it takes effect only when processEvents works through the queue.
    plat::postMessage(button, TQVbutton::rescaleMessage, 0, 0);
    plat::Application::processEvents(20);
    EXPECT_EQ(button->getfsize(), os->fontsize());
    EXPECT_LT(button->width(), wide);
}

TEST_F(ButtonTest, APressTakesTheCaptureAndItsReleaseClicks) {
    int clicks = 0;
    button->onClick = [&](TObject*) { ++clicks; };
    plat::userMouse(*button, UserMouse::Press, 5, 5);
    EXPECT_EQ(button->state(), 513);
    // The capture keeps mouse events coming to the button when the pointer leaves it; it has to be
    // given back on the release.
    EXPECT_TRUE(button->mouseCapture());
    plat::userMouse(*button, UserMouse::Release, 5, 5);
    EXPECT_EQ(button->state(), 514);
    EXPECT_FALSE(button->mouseCapture());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AReleaseOutsideAfterDraggingStillClicks) {
    int clicks = 0;
    button->onClick = [&](TObject*) { ++clicks; };
    plat::userMouse(*button, UserMouse::Press, 5, 5);
    // The point lies far outside the 100 x 24 face, so the hover ends, but the press is still held
    // and the release there counts as a click. moveTp follows the pointer while downTp keeps the
    // point of the press.
    plat::userMouse(*button, UserMouse::Move, 300, 150);
    EXPECT_FALSE(button->hover());
    plat::userMouse(*button, UserMouse::Release, 300, 150);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->moveTp, (plat::Point{300, 150}));
    EXPECT_EQ(button->downTp, (plat::Point{5, 5}));
}

// The state changes on the press and stays through the release. The first click therefore leaves
// 513 and the second returns to 514, and onClick fires after both, whichever state results.
TEST_F(ButtonTest, AToggleFlipsOnEachPressWithoutCaptureAndEveryReleaseClicks) {
    int clicks = 0;
    button->isStateBut = true;
    button->onClick = [&](TObject*) { ++clicks; };
    plat::userMouse(*button, UserMouse::Press, 5, 5);
    EXPECT_EQ(button->state(), 513);
    EXPECT_FALSE(button->mouseCapture());
    plat::userMouse(*button, UserMouse::Release, 5, 5);
    EXPECT_EQ(button->state(), 513);
    click();
    EXPECT_EQ(button->state(), 514);
    EXPECT_EQ(clicks, 2);
}

// At a width of 100 the option area is x 88 to 99: a click at 88 fires both handlers, one at 87
// only onClick. The list also fixes the order, the click before the option.
TEST_F(ButtonTest, ASplitClickInTheRightmostTwelvePixelsAlsoFiresTheOption) {
    std::vector<std::string> fired;
    button->hasOptions = true;
    button->onClick = [&](TObject*) { fired.push_back("click"); };
    button->onOption = [&](TObject*) { fired.push_back("option"); };
    struct Case {
        int x;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{button->width() - 1, {"click", "option"}}, Case{button->width() - 12, {"click", "option"}},
                          Case{button->width() - 13, {"click"}}, Case{5, {"click"}}}) {
        // Emptied for each case, so the events of one click are not counted with the next.
        fired.clear();
        click(c.x, 5);
        EXPECT_EQ(fired, c.expected) << c.x;
    }
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTheMouse) {
    int events = 0;
    // One counter serves all three handlers, so an event from any of them breaks the expected 0.
    button->onClick = button->onDown = button->onUp = [&](TObject*) { ++events; };
    // The first round disables the button on an enabled form, the second the form around an
    // enabled button; either must be enough to block the mouse.
    for (bool ownFlag : {true, false}) {
        button->setEnabled(!ownFlag);
        form->setEnabled(ownFlag);
        click();
        EXPECT_EQ(events, 0) << ownFlag;
        EXPECT_EQ(button->state(), 514);
        EXPECT_FALSE(button->mouseCapture());
    }
}

TEST_F(ButtonTest, HoverFollowsThePointerWithoutTakingTheCapture) {
    // No mouse button is down here, so hovering must show without the capture that a press would
    // take.
    plat::userMouse(*button, UserMouse::Enter);
    EXPECT_TRUE(button->hover());
    EXPECT_FALSE(button->mouseCapture());
    plat::userMouse(*button, UserMouse::Leave);
    EXPECT_FALSE(button->hover());
}

TEST_F(ButtonTest, AModalResultClosesTheParentFormWithIt) {
    button->modalResult = 6;
    // ShowModal does not return until the form closes, so the click is arranged beforehand and
    // runs from inside its loop.
    whenShown([&] { click(); });
    EXPECT_EQ(form->ShowModal(), 6);
    EXPECT_FALSE(form->visible());
}

TEST_F(ButtonTest, AClickHandlerTakesPrecedenceOverTheModalResult) {
    button->modalResult = 6;
    // The handler sets 3 while the button itself holds 6; getting 3 back shows that the button's
    // own value was not applied after it.
    button->onClick = [&](TObject*) { form->setModalResult(3); };
    whenShown([&] { click(); });
    EXPECT_EQ(form->ShowModal(), 3);
}

TEST_F(ButtonTest, AButtonWithoutAreaPaintsNothing) {
    BoxAnswers boxes;
    bool drawn = false;
    button->onDrawing = [&](TObject*, int, const plat::Rect&, bool) { drawn = true; };
    // Width and height are zero in turn, as either alone leaves nothing to paint. The empty list
    // of box texts shows that no paint error was reported along the way.
    for (const plat::Rect size : {plat::Rect{0, 0, 0, 24}, plat::Rect{0, 0, 100, 0}}) {
        button->setBounds(10, 10, size.width(), size.height());
        plat::Bitmap bm(4, 4);
        button->renderTo(bm, false);
    }
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ButtonTest, APaintFailureShowsTheSizeAndKeepsTheMagnification) {
    BoxAnswers boxes;
    // A value other than 1 is set first, so that a paint which changed the magnification and did
    // not put it back after the exception would be noticed.
    os->ffontMagnification = 1.25;
    button->onDrawing = [](TObject*, int, const plat::Rect&, bool) { throw std::runtime_error("broken"); };
    // The exception must not leave the paint; it has to end in a single message box.
    face();
    ASSERT_EQ(boxes.texts.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(boxes.texts[0].rfind("TQVbutton paint: ", 0), 0u) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("100"), std::string::npos);
    EXPECT_NE(boxes.texts[0].find("24"), std::string::npos);
    EXPECT_EQ(os->fontMagnification(), 1.25);
}

TEST_F(ButtonTest, TheRestingFaceIsShadedAndOutlined) {
    const TColor c = button->colour;
    const plat::Bitmap bm = face();
    EXPECT_EQ(bm.pixel(50, 12), c);                                  // the face
    EXPECT_EQ(bm.pixel(0, 12), 0xDCDCDC);                            // light grey left edge
    EXPECT_EQ(bm.pixel(50, 0), 0xDCDCDC);                            // and top edge
    EXPECT_EQ(bm.pixel(1, 12), kWhite);                              // white inner line
    EXPECT_EQ(bm.pixel(99, 12), button->boldEdgeColour);             // outline right
    EXPECT_EQ(bm.pixel(50, 23), button->boldEdgeColour);             // and bottom
    // Only the green channel is compared, and only within a range: the strip must be lighter than
    // the face, yet no lighter than the face faded to white with 70.
    const int stripTop = (bm.pixel(50, 2) >> 8) & 0xFF;                // top strip, below the white line
    EXPECT_GT(stripTop, (c >> 8) & 0xFF);
    EXPECT_LE(stripTop, (Tos::FadeColour(c, kWhite, 70) >> 8) & 0xFF);
    EXPECT_LT(bm.pixel(50, 22) & 0xFF, c & 0xFF);                    // darker bottom strip
}

// While the button is down, downLineColour replaces the outline on the right and bottom edges, and
// the left edge turns from light to middle grey. 15395562 is 0xEAEAEA.
TEST_F(ButtonTest, ThePressedFaceIsFlatGreyWithItsDownLine) {
    button->downLineColour = 0x0000FF;
    plat::userMouse(*button, UserMouse::Press, 5, 5);
    const plat::Bitmap bm = face();
    EXPECT_EQ(bm.pixel(50, 12), 15395562);
    EXPECT_EQ(bm.pixel(0, 12), 0x808080);
    EXPECT_EQ(bm.pixel(99, 12), 0x0000FF);
    EXPECT_EQ(bm.pixel(50, 23), 0x0000FF);
}

TEST_F(ButtonTest, APressedToggleShowsItsSelectedColour) {
    button->isStateBut = true;
    button->selectedColour = 0x00C0C0;
    // A toggle stays down after the release, so a full click is enough before the face is taken.
    click();
    EXPECT_EQ(face().pixel(50, 12), 0x00C0C0);
}

TEST_F(ButtonTest, TheHoveredFaceIsPalerAndTintedRed) {
    plat::userMouse(*button, UserMouse::Enter);
    // Two blends follow each other, first to white and then slightly to red. Each may round, hence
    // the comparison through near.
    const TColor pale = Tos::FadeColour(button->colour, kWhite, 50);
    EXPECT_TRUE(near(face().pixel(50, 12), Tos::FadeColour(pale, 0x0000FF, 3))) << std::hex << face().pixel(50, 12);
}

TEST_F(ButtonTest, TheDisabledFaceHasAnEngravedGreyCaption) {
    button->setCaption("MMMM");
    button->setEnabled(false);
    const plat::Bitmap bm = face();
    // The caption changes the width, so the sample point is counted from the right edge, where it
    // lies in the margin beside the text.
    EXPECT_EQ(bm.pixel(button->width() - 4, 12), button->disabledColour);
    EXPECT_GT(countPixelsWhere(bm, darkGrey), 0);
    EXPECT_GT(countPixels(bm, kWhite), 2 * 24);  // the white inner lines and the engraving
}

// Compared with the plain face, everything sits one pixel further in: black at 0, the light edge
// at 1 instead of 0, and the edge colour at 98 instead of 99.
TEST_F(ButtonTest, TheBoldFaceHasABlackOutlineAndAnInsetFace) {
    button->bold = true;
    button->boldEdgeColour = 0x00FF00;
    const plat::Bitmap bm = face();
    EXPECT_EQ(bm.pixel(0, 12), 0);
    EXPECT_EQ(bm.pixel(1, 12), 0xDCDCDC);
    EXPECT_EQ(bm.pixel(98, 12), 0x00FF00);
}

// Hovering must replace the font colour entirely, so besides the blue ink appearing, no green may
// be left.
TEST_F(ButtonTest, ACaptionIsDrawnInTheFontColourAndBlueWhileHovered) {
    button->fontcolour = 0x00FF00;
    button->setCaption("MMMM");
    EXPECT_GT(countPixelsWhere(face(), mostlyGreen), 0);
    plat::userMouse(*button, UserMouse::Enter);
    const plat::Bitmap hovered = face();
    EXPECT_EQ(countPixelsWhere(hovered, mostlyGreen), 0);
    EXPECT_GT(countPixelsWhere(hovered, mostlyBlue), 0);
}

TEST_F(ButtonTest, ARightAlignedCaptionEndsAMarginFromTheRightEdge) {
    // The first and last columns holding green ink, left of limit.
    auto inkColumns = [](const plat::Bitmap& bm, int limit = 100) {
        // -1 means no ink found. Columns are visited from left to right, so first is set once and
        // second ends as the last column with ink.
        std::pair<int, int> span{-1, -1};
        for (int x = 0; x < limit; ++x)
            for (int y = 0; y < bm.height(); ++y)
                if (mostlyGreen(bm.pixel(x, y))) {
                    if (span.first < 0) span.first = x;
                    span.second = x;
                }
        return span;
    };
    // The fixed width of 100 leaves free room beside the short caption; a button fitted to its
    // text could not show the alignment.
    button->autoSize = false;
    button->fontcolour = 0x00FF00;
    button->setCaption("MMM");
    const auto left = inkColumns(face());
    EXPECT_GE(left.first, os->gp(6));
    EXPECT_LT(left.first, os->gp(6) + 3);
    button->align = 2;
    const auto right = inkColumns(face());
    // The few pixels of play allow for blank space at the side of a letter, which belongs to its
    // width but holds no ink.
    EXPECT_GT(right.second, 100 - os->gp(6) - 4);
    EXPECT_LT(right.second, 100 - os->gp(6));
    button->hasOptions = true;
    const int marker = 100 - os->gp(12);  // the option area right of it has its own mark
    // The whole caption moves left by the width of the option area and keeps its margin. The limit
    // keeps ink in that area out of the search.
    EXPECT_EQ(inkColumns(face(), marker).second, right.second - os->gp(12));
}

// The 32 x 32 icon has to fit the height of 24: pixels 2 and 23 still show its colour, column 25
// no longer does. The button is given only the address, so the bitmap must live until the face is
// painted.
TEST_F(ButtonTest, AToolIconIsShrunkBesideTheCaption) {
    plat::Bitmap icon(32, 32);
    icon.fill(0x00FF00);
    button->toolicon = &icon;
    const plat::Bitmap bm = face();
    EXPECT_EQ(bm.pixel(2, 2), 0x00FF00);
    EXPECT_EQ(bm.pixel(23, 23), 0x00FF00);
    EXPECT_NE(bm.pixel(25, 12), 0x00FF00);
}

TEST_F(ButtonTest, EveryGlyphOptionPutsInkOnTheFace) {
    button->setBounds(10, 10, 24, 24);
    button->widthLimit = 0.6;
    button->fontcolour = 0x00FF00;
    for (int option : {3, 4, 5, 6, 9, 10, 14, 21, 24, 25, 29, 1, 12, 2, 11, 13, 15, 17, 18, 20, 7, 8, 31}) {
        button->option = option;
        button->setstate(514);
        const plat::Bitmap rest = face();
        // Of 24 * 24 = 576 pixels, fewer than 576 - 96 = 480 may keep the plain face colour.
        EXPECT_LT(countPixels(rest, button->colour), 24 * 24 - 4 * 24) << option;  // ink on the face
    }
}

TEST_F(ButtonTest, PressingMovesTheContentByTheScaledOffset) {
    // The leftmost column holding dark ink, inside the face's edges.
    auto inkLeft = [](const plat::Bitmap& bm) {
        for (int x = 3; x < bm.width() - 3; ++x)
            for (int y = 3; y < bm.height() - 3; ++y)
                if (((bm.pixel(x, y) >> 8) & 0xFF) < 0x60) return x;
        return -1;
    };
    button->setBounds(10, 10, 40, 40);
    button->option = 4;
    button->widthLimit = 0.6;
    const int rest = inkLeft(face());
    plat::userMouse(*button, UserMouse::Press, 5, 5);
    // Without ink in the resting face, the comparison below would prove nothing, so the test stops
    // here.
    ASSERT_GT(rest, 0);
    // The expected shift goes through os->gp like the other measures, so it follows the interface
    // scale.
    EXPECT_EQ(inkLeft(face()), rest + os->gp(2));
}

TEST_F(ButtonTest, TheFocusedButtonHasATwoPixelBlueFrame) {
    form->show();
    button->setFocus();
    plat::Application::processEvents(10);
    // Whether a window gets the focus depends on the environment; where it does not, the test is
    // skipped and not failed.
    if (!button->focused()) GTEST_SKIP() << "no window takes the focus here";
    const plat::Bitmap bm = face();
    // Samples both left columns, the inner right one and the bottom row. The face colour at column
    // 2 below shows that the frame ends after two pixels.
    for (const plat::Point p : {plat::Point{0, 12}, plat::Point{1, 12}, plat::Point{98, 12}, plat::Point{50, 23}})
        EXPECT_EQ(bm.pixel(p.x, p.y), 0xFF0000) << p.x << "," << p.y;
    EXPECT_EQ(bm.pixel(2, 12), button->colour);
}

TEST_F(ButtonTest, ThePaintCopiesThroughTheSharedScratchBitmapWhichOnlyGrows) {
    face();
    ASSERT_NE(os->tempbm, nullptr);
    EXPECT_GE(os->tempbm->width(), 100);
    EXPECT_GE(os->tempbm->height(), 24);
    // A 30 x 10 paint needs far less than the bitmap already holds; its width must still be at
    // least the 100 of the first paint.
    button->setBounds(0, 0, 30, 10);
    face();
    EXPECT_GE(os->tempbm->width(), 100);
}

TEST_F(ButtonTest, EveryGlyphOfTheTableIsInTheSymbolFont) {
    plat::Font font;
    font.name = glyphFontName;
    font.height = -16;
    // The binary search below needs these characters in ascending order. Each listed pair of
    // symbol font and code is first mapped to a code point, and a failure prints the code as a
    // decimal number.
    const std::vector<char32_t> held = plat::fontCharacters(font);
    struct Code {
        TsymbolFont font;
        int code;
    };
    for (const Code c : {Code{TsymbolFont::Wingdings, 0x30}, Code{TsymbolFont::Wingdings, 0x33}, Code{TsymbolFont::Wingdings, 0xA8},
                         Code{TsymbolFont::Wingdings, 0xB0}, Code{TsymbolFont::Wingdings, 0xC3}, Code{TsymbolFont::Wingdings, 0xC4},
                         Code{TsymbolFont::Wingdings, 0xC5}, Code{TsymbolFont::Wingdings, 0xC7}, Code{TsymbolFont::Wingdings, 0xCA},
                         Code{TsymbolFont::Wingdings, 0xF8}, Code{TsymbolFont::Wingdings, 0xFC}, Code{TsymbolFont::Wingdings, 0xFD},
                         Code{TsymbolFont::Wingdings, 0xFE}, Code{TsymbolFont::Webdings, 0x33}, Code{TsymbolFont::Webdings, 0x34},
                         Code{TsymbolFont::Webdings, 0x35}, Code{TsymbolFont::Webdings, 0x36}, Code{TsymbolFont::Webdings, 0x39},
                         Code{TsymbolFont::Webdings, 0x3A}, Code{TsymbolFont::Webdings, 0x3B}, Code{TsymbolFont::Webdings, 0x40},
                         Code{TsymbolFont::Webdings, 0x48}, Code{TsymbolFont::Webdings, 0x69}, Code{TsymbolFont::Webdings, 0x71},
                         Code{TsymbolFont::Webdings, 0x72}, Code{TsymbolFont::Webdings, 0x73}, Code{TsymbolFont::Webdings, 0x7E},
                         Code{TsymbolFont::Webdings, 0xCA}})
        EXPECT_TRUE(std::binary_search(held.begin(), held.end(), glyphCodePoint(c.font, c.code))) << c.code;
}
