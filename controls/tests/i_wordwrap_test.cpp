// The wrapped text layout: forced breaks, break points, long words, small fonts, drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "controls/i_wordwrap.h"
#include "controls/tests/controls_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// Lays out text on a canvas over a 400 by 200 bitmap, with a fixed font and a width of 300 that
// the tests narrow as needed.
class WordWrapTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        bm.setSize(400, 200);
        canvas = std::make_unique<plat::Canvas>(bm);
        plat::Font font;
        font.name = "DejaVu Sans";
        font.height = -14;
        canvas->setFont(font);
        wrap.canvas = canvas.get();
        wrap.width = 300;
    }
    void TearDown() override {
        canvas.reset();
        ControlsTest::TearDown();
    }
    // The text of each line, by its y.
    std::vector<std::string> lines() const {
        // The map sorts by y, so lines come out top to bottom. Forced breaks are skipped, so a
        // line holding nothing else gets no entry: "ab||||cd" gives two texts. Characters are
        // narrowed to one byte, which suits the ASCII texts used here.
        std::map<int, std::string> byY;
        for (const auto& c : wrap.chars())
            if (c.ch != TwordWrapLite::forcedBreak) byY[c.y] += static_cast<char>(c.ch);
        std::vector<std::string> texts;
        for (const auto& [y, text] : byY) texts.push_back(text);
        return texts;
    }
    plat::Bitmap bm;
    std::unique_ptr<plat::Canvas> canvas;
    TwordWrapLite wrap;
};

TEST_F(WordWrapTest, DoubleBarsForceALineBreakAndAreNotShown) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab||cd", {"ab", "cd"}},
        {"ab||||cd", {"ab", "cd"}},
        {"a|b", {"a|b"}},
        {"ab||||", {"ab"}},
    };
    for (const Case& c : cases) {
        wrap.setvalue(c.text);
        EXPECT_EQ(lines(), c.lines) << c.text;
    }
    wrap.setvalue("ab||cd");
    // The break keeps an entry of its own: a, b, break, c, d. Index 3 is therefore "c", the first
    // character of the second line, and its y is one line height.
    ASSERT_EQ(wrap.chars().size(), 5u);
    const int lineHeight = wrap.chars()[3].y;
    EXPECT_GT(lineHeight, 0);
    // The height is the lines plus a third of a line: with a line height of 15, two lines give 5 +
    // 30 = 35.
    EXPECT_EQ(wrap.height(), lineHeight / 3 + 2 * lineHeight);
    EXPECT_EQ(wrap.actualWidth(), wrap.chars()[0].w + wrap.chars()[1].w);
}

TEST_F(WordWrapTest, OnlySpacesHaveNoActualWidth) {
    wrap.setvalue("        ");
    EXPECT_EQ(wrap.actualWidth(), 0);
}

TEST_F(WordWrapTest, LinesBreakAfterTheWordThatFitsAndAtHyphens) {
    // The width has room for "alpha beta" and 2 pixels; the space after it still stays on the
    // first line instead of starting the next.
    wrap.width = canvas->textWidth("alpha beta") + 2;
    wrap.setvalue("alpha beta gamma");
    EXPECT_EQ(lines(), (std::vector<std::string>{"alpha beta ", "gamma"}));
    wrap.width = canvas->textWidth("north-") + 2;
    wrap.setvalue("north-east");
    EXPECT_EQ(lines(), (std::vector<std::string>{"north-", "east"}));
    for (const auto& c : wrap.chars()) {
        if (c.ch == U'g' || c.ch == U'e') {
            EXPECT_LT(c.x, wrap.width);
        }
    }
}

TEST_F(WordWrapTest, AWordWiderThanTheLineBreaksBeforeTheCharacterThatOverflows) {
    wrap.width = 30;
    wrap.setvalue("abcdefghijklmnopqrstuvwxyz");
    const std::vector<std::string> shown = lines();
    EXPECT_GT(shown.size(), 2u);
    // Joining the lines shows that breaking inside a word neither loses nor repeats a character.
    std::string joined;
    for (const std::string& line : shown) {
        EXPECT_LT(canvas->textWidth(line), 30) << line;
        joined += line;
    }
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
}

// Even when no character fits, each line must take one, or the layout could not advance through
// the text.
TEST_F(WordWrapTest, ACharacterWiderThanTheLineStandsAlone) {
    canvas->setFontHeight(-60);
    wrap.width = 25;
    wrap.setvalue("WWW");
    EXPECT_EQ(lines(), (std::vector<std::string>{"W", "W", "W"}));
}

TEST_F(WordWrapTest, NothingIsLaidOutWithoutACanvasOrOnANarrowWidth) {
    wrap.setvalue("ab||cd");
    // A width of 20 and an empty text both leave the height of the previous layout standing, so it
    // is compared with the value from "ab||cd".
    const int before = wrap.height();
    wrap.width = 20;
    wrap.setvalue("many words in a row");
    EXPECT_EQ(wrap.height(), before);
    wrap.width = 300;
    wrap.setvalue("");
    EXPECT_EQ(wrap.height(), before);
    wrap.canvas = nullptr;
    wrap.setvalue("text");
    wrap.draw(0, 0);
    EXPECT_TRUE(wrap.chars().empty());
}

TEST_F(WordWrapTest, SmallFontsAreMeasuredLargeAndScaledBack) {
    canvas->setFontHeight(-4);
    wrap.width = 30;
    wrap.setvalue("aaaa aaaa aaaa aaaa");
    // Measuring changes the font height for a while; the caller's -4 must be back afterwards, and
    // the positions must be in the small font's scale.
    EXPECT_EQ(canvas->fontHeight(), -4);
    EXPECT_GT(lines().size(), 1u);
    for (const auto& c : wrap.chars()) EXPECT_LT(c.x, 30);
}

TEST_F(WordWrapTest, DrawingShowsTheCharactersAndNotTheBreak) {
    canvas->setBrushColour(0xFFFFFF);
    canvas->fillRect({0, 0, 400, 200});
    canvas->setFontColour(0);
    wrap.setvalue("||||");
    wrap.draw(10, 10);
    // Drawing is ended before the pixels are read.
    canvas.reset();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) ASSERT_EQ(bm.pixel(x, y) & 0xFFFFFF, 0xFFFFFF) << x << "," << y;
    canvas = std::make_unique<plat::Canvas>(bm);
    // The wrapper holds a bare pointer, so it needs the new canvas, and the font height has to be
    // set again on it.
    wrap.canvas = canvas.get();
    canvas->setFontHeight(-14);
    wrap.setvalue("ab||cd");
    wrap.draw(10, 10);
    canvas.reset();
    int inkBelow = 0;
    // The scan starts at the top of the second line, 10 plus the y of "c", so ink found there
    // comes from text after the break.
    for (int y = 10 + wrap.chars()[3].y; y < 200; ++y)
        for (int x = 0; x < 400; ++x) inkBelow += (bm.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(inkBelow, 0);
}

}  // namespace
