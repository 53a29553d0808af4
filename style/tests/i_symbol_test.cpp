// Symbol elements and symbols: their definition lines both ways, rotation, boxes and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "style/i_symbol.h"

namespace {

// Builds elements and symbols from key and value lines, then checks the fields they end up with
// and the lines they write back. A Telement takes one property at a time through setproperty and
// writes itself with getdef. A Tsymbol reads a whole text with setdef, passes the "element.N."
// lines on to its numbered elements, and writes the text again with getdefText. Several cases feed
// the written text to a second symbol, so reading and writing must agree with each other. The
// fixture starts the OS layer only after the foundation set-up has run.
class Symbols : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

// An element read from its lines, "type" first.
Telement elementOf(const std::vector<std::pair<std::string, std::string>>& lines) {
    Telement e;
    // Order counts here: keys are read for the kind set so far, so "type" has to lead, and a key
    // given twice ends with its later value.
    for (const auto& [key, value] : lines) e.setproperty(key, value);
    return e;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool hasKey(const std::vector<std::string>& lines, const std::string& key) {
    // The added "=" stops a key from matching a longer one: "fill" does not match "fill
    // colour=255:40".
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(key + "="); });
}

}  // namespace

TEST_F(Symbols, PartsOfALineAreSplitByThePair999) {
    // Six pairs give two parts of two points: the second 10 10 is dropped, and 999 999 closes the
    // first part without being stored as a point.
    const Telement e = elementOf({{"type", "line"}, {"xy", "0 0,10 10,10 10,999 999,20 20,30 30"}});
    ASSERT_EQ(e.xy.size(), 2u);
    EXPECT_EQ(e.xy[0], (Txyvalues{{0, 0}, {10, 10}}));  // the repeated point is left out
    EXPECT_EQ(e.xy[1], (Txyvalues{{20, 20}, {30, 30}}));
    // The separator is put back between the parts without decimals, while real coordinates get
    // two.
    EXPECT_EQ(e.getdef(), (std::vector<std::string>{"type=line",
                                                    "xy=0.00 0.00,10.00 10.00,999 999,20.00 20.00,30.00 30.00"}));
}

TEST_F(Symbols, RotationIsBroughtIntoATurnAndSnappedToQuarters) {
    struct Case {
        double degrees, expected;
    } const cases[] = {{0.5, 0}, {89.2, 90}, {91, 91}, {-90, 270}, {359.5, 359.5}, {540.4, 180}, {-0.3, 359.7}};
    // An angle is first brought into 0 to 360 and then pulled to a quarter that is close enough.
    // 540.4 becomes 180.4 and then 180, and 89.2 becomes 90, but 91 is a whole degree off and
    // stays. Just below a full turn nothing snaps: -0.3 becomes 359.7, and 359.5 is kept.
    for (const Case& c : cases) {
        Telement e;
        e.setRotation(c.degrees * M_PI / 180);
        EXPECT_NEAR(e.rotationDegrees(), c.expected, 1e-9) << c.degrees;
    }
}

TEST_F(Symbols, KeysAreWrittenOnlyWhenTheyDifferFromTheirDefaults) {
    Telement turned = elementOf({{"type", "line"}, {"rotation", "90"}, {"repeats", "1"}});
    const std::vector<std::string> turnedLines = turned.getdef();
    EXPECT_TRUE(hasLine(turnedLines, "rotation=90"));
    // One repeat is the default, so the line is left out although it was set explicitly.
    EXPECT_FALSE(hasKey(turnedLines, "repeats"));

    const Telement circle = elementOf({{"type", "circle"}, {"radius", "25"}});
    // A circle's radius is kept as half its width, so 25 gives 50, and both lines are written.
    EXPECT_EQ(circle.width, 50);
    EXPECT_EQ(circle.getdef(), (std::vector<std::string>{"type=circle", "radius=25", "width=50"}));

    const Telement image = elementOf({{"type", "image"}, {"halftones", "no"}});
    EXPECT_FALSE(image.HalfTones);
    EXPECT_TRUE(hasLine(image.getdef(), "halftones=no"));
    // The second "halftones" line overrides the first.
    EXPECT_TRUE(elementOf({{"type", "image"}, {"halftones", "no"}, {"halftones", "yes"}}).HalfTones);
}

TEST_F(Symbols, ColoursKeepTheirTintsAndFadeFromWhite) {
    const Telement e = elementOf({{"type", "rectangle"}, {"fill colour", "255:40"}, {"line colour", "255"}});
    EXPECT_EQ(e.fillc, 255);
    EXPECT_EQ(e.fillt, 40);
    // Three values are held apart: the code 255, the tint 40, and the colour to draw with, which
    // is the code faded from white by that tint.
    EXPECT_EQ(e.fillcolour, Tos::FadeColour(0xFFFFFF, 255, 40));
    EXPECT_EQ(e.linecolour, 255);
    const std::vector<std::string> lines = e.getdef();
    EXPECT_TRUE(hasLine(lines, "fill colour=255:40"));
    // A colour read without a tint counts as full strength and is written with 100.
    EXPECT_TRUE(hasLine(lines, "line colour=255:100"));

    // A colour not marked fixed keeps its code but takes the symbol's colour.
    const Telement loose = elementOf({{"type", "polygon"}, {"fill colour", "red"}, {"fixed fill colour", "no"}});
    EXPECT_EQ(loose.fillcolour, -1);
    EXPECT_EQ(loose.fillc, 0x0000FF);
    // The word "none" is held as -1, not as a colour code.
    EXPECT_EQ(elementOf({{"type", "polygon"}, {"fill colour", "none"}}).fillc, -1);
}

TEST_F(Symbols, TextBoxesHoldTheirFontHeight) {
    const Telement e = elementOf({{"type", "text"}, {"font height", "150"}, {"height", "100"}});
    // The height line comes last and asks for 100, yet the box stays at the 150 of the font. The
    // element is marked changed because its stored height no longer follows its lines.
    EXPECT_EQ(e.height, 150);
    EXPECT_TRUE(e.changed);
    // The box is centred on the origin: half the default width of 200 is 100, and half of 150 is
    // 75.
    EXPECT_EQ(e.xy, (TpolyXyValues{{{-100, -75}, {100, 75}}}));
    // The enclosing quotes are taken off and the comma inside them survives.
    EXPECT_EQ(elementOf({{"type", "text"}, {"text", "\"a, b\""}}).text, "a, b");
}

TEST_F(Symbols, TextsWithLooseEndsAreWrittenQuoted) {
    // Leading or trailing quotes, blanks and control characters are what trimming or unquoting
    // could eat on the way back. "plain" and the text with quotes only inside have ordinary ends,
    // for comparison.
    for (const std::string text : {"\"quoted\"", " lead", "trail ", "plain", "in \"side\" x", "\x06\"a", "b\t"}) {
        Telement e = elementOf({{"type", "text"}});
        // Set on the field itself, because setproperty would already take quotes off a quoted
        // value.
        e.text = text;
        Tsymbol symbol;
        symbol.duplicate(e);
        Tsymbol again;
        again.setdef(symbol.getdefText());
        ASSERT_EQ(again.getcount(), 1);
        EXPECT_EQ(again.element(0).text, text);
    }
}

TEST_F(Symbols, KeysAreReadByTheElementsKind) {
    // Before its type, and for another kind, a key is ignored.
    EXPECT_EQ(elementOf({{"radius", "25"}, {"type", "circle"}}).width, 200);
    // 200 is the default width; a radius accepted here would have made it 50.
    EXPECT_EQ(elementOf({{"type", "line"}, {"radius", "25"}}).width, 200);
    EXPECT_EQ(elementOf({{"type", "nonsense"}}).obType, -1);
    const Telement nested = elementOf({{"type", "symbol"}, {"multiply", "0.5"}, {"symbol", "target"}});
    // Multiply scales the default size of a nested symbol: 0.5 of 200 is 100.
    EXPECT_EQ(nested.width, 100);
    EXPECT_EQ(nested.symbolName, "target");
}

TEST_F(Symbols, BoxesOfElements) {
    Telement line = elementOf({{"type", "line"}, {"xy", "-50 -20,50 20,999 999,0 40"}});
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    line.getboundingbox(x1, y1, x2, y2);
    // The box spans both parts: the first gives -50, -20 and 50, the second raises the last edge
    // from 20 to 40.
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{-50, -20, 50, 40}));
    EXPECT_EQ(line.cx, -50);
    // The old box is 100 by 60 and the new one 200 by 120, so distances from the corner -50 -20
    // double. The point 50 20 goes to -50 + 2 * 100 = 150 and -20 + 2 * 40 = 60, and 0 40 goes to
    // 50 100.
    line.setboundingbox(-50, -20, 150, 100, -50, -20);  // twice as wide and high about the corner
    EXPECT_EQ(line.xy[0][1], (xyrec{150, 60}));
    EXPECT_EQ(line.xy[1][0], (xyrec{50, 100}));

    Telement empty = elementOf({{"type", "polygon"}});
    // The 7 is a marker: an element without points must leave the caller's variables as they were,
    // so callers have to set them beforehand.
    x1 = 7;
    empty.getboundingbox(x1, y1, x2, y2);
    EXPECT_EQ(x1, 7);

    Telement nested = elementOf({{"type", "symbol"}});
    // A nested symbol has one size for both directions and takes the longer side: 100 of the
    // default 200 gives size 0.5. Its centre is the middle of the box, 20 and 50.
    nested.setboundingbox(0, 0, 40, 100, 0, 0);
    EXPECT_EQ(nested.width, 100);
    EXPECT_EQ(nested.size, 0.5);
    EXPECT_EQ(nested.cx, 20);
    EXPECT_EQ(nested.cy, 50);
}

TEST_F(Symbols, DefinitionTextRoundTrips) {
    Tsymbol symbol;
    symbol.setdef(
        "name=house\r\ncx=5.00\r\ncy=-2.50\r\ncolour=255:50\r\nbold=yes\r\ndescription=one|two\r\ncount=3\r\n"
        "element.0.type=polygon\r\nelement.0.fill colour=65280:40\r\nelement.0.xy=0 0,10 0,10 10\r\n"
        "element.1.type=image\r\nelement.1.metafile=0102FEFF\r\nelement.1.bitmap file=roof.bmp\r\n"
        "element.2.type=text\r\nelement.2.text=A\r\nelement.2.rotation=45\r\n");
    EXPECT_EQ(symbol.fname, "house");
    EXPECT_EQ(symbol.anchorx, 5);
    // Definition lines end in a line break, so breaks inside the description are stored as "|" and
    // turned back on reading.
    EXPECT_EQ(symbol.description, "one\r\ntwo");
    ASSERT_EQ(symbol.getcount(), 3);
    EXPECT_EQ(symbol.element(1).meta, (std::vector<std::uint8_t>{1, 2, 0xFE, 0xFF}));
    const std::string text = symbol.getdefText();
    EXPECT_NE(text.find("element.1.metafile=0102FEFF"), std::string::npos);
    EXPECT_NE(text.find("description=one|two"), std::string::npos);
    Tsymbol again;
    again.setdef(text);
    // The second writing is compared with the first, not with the input, since the written form
    // may spell values differently or leave out defaults.
    EXPECT_EQ(again.getdefText(), text);
}

TEST_F(Symbols, ReadingStartsFromAClearedSymbol) {
    Tsymbol symbol;
    symbol.setdef("name=a\r\ncx=5\r\ncy=5\r\ncount=1\r\nelement.0.type=line\r\n");
    // This text has no cx, cy or element lines, so whatever remained of the first reading would
    // show below.
    symbol.setdef("name=b\r\ncount=1\r\n");
    EXPECT_EQ(symbol.anchorx, 0);
    EXPECT_EQ(symbol.anchory, 0);
    // The count alone makes the element; without a type line its kind is -1.
    EXPECT_EQ(symbol.element(0).obType, -1);
}

TEST_F(Symbols, ElementLinesOutsideTheCountAreIgnored) {
    Tsymbol symbol;
    // The count comes after its elements in the text; it is applied first all the same.
    symbol.setdef("element.0.type=circle\r\nelement.5.type=line\r\nelement.x.type=line\r\nelement.-1.type=line\r\n"
                  "count=2\r\n");
    // Indices 5 and -1 lie outside 0 to 1, and "x" is no number; none of them may add an element
    // or change one.
    ASSERT_EQ(symbol.getcount(), 2);
    EXPECT_EQ(symbol.element(0).obType, Telement::kCircle);
    EXPECT_EQ(symbol.element(1).obType, -1);
}

TEST_F(Symbols, AHugeCountIsRefusedNotAllocated) {
    // Values too large, negative or beyond the range of an int all leave the symbol empty instead
    // of being cut to a limit. As 10001 is refused, the greatest count allowed is 10000 or less.
    // The element line that follows then has nowhere to go.
    for (const char* count : {"count=2000000000", "count=1e300", "count=-3", "count=10001"}) {
        Tsymbol symbol;
        symbol.setdef(std::string(count) + "\r\nelement.0.type=line\r\n");
        EXPECT_EQ(symbol.getcount(), 0) << count;
    }
    Tsymbol symbol;
    symbol.setdef("count=abc");
    EXPECT_EQ(symbol.getcount(), 0);
}

TEST_F(Symbols, AssignCopiesElementsButNotTheDefinitionColour) {
    Tsymbol source;
    source.setdef("name=s\r\ncolour=255\r\ndescription=d\r\ncount=1\r\nelement.0.type=line\r\nelement.0.xy=0 0,5 5\r\n");
    // These fields are set by hand, since the definition text above does not carry them.
    source.uid = Tsymbol::kFontSymbol;
    source.fontname = "Symbol";
    source.ch = "x";
    source.preview = {0xFF, 0xD8, 0xFF, 0xD9};
    Tsymbol copy;
    copy.assign(source);
    EXPECT_EQ(copy.preview, source.preview);
    EXPECT_EQ(copy.fname, "s");
    EXPECT_EQ(copy.fontname, "Symbol");
    EXPECT_EQ(copy.colour, 255);
    // The working colour is copied, but the colour kept for the definition stays unset, as does
    // the description.
    EXPECT_EQ(copy.colourc, -1);
    EXPECT_TRUE(copy.description.empty());
    ASSERT_EQ(copy.getcount(), 1);
    // Each symbol has its own element objects, and a copied element must point to its new symbol
    // as parent, not to the source.
    EXPECT_NE(&copy.element(0), &source.element(0));
    EXPECT_EQ(copy.element(0).parent, &copy);
    EXPECT_EQ(copy.element(0).xy, source.element(0).xy);
    copy.setdef("name=t\r\n");  // reading keeps the preview
    EXPECT_EQ(copy.preview, source.preview);
}

TEST_F(Symbols, ElementListOperations) {
    Tsymbol symbol;
    const int a = symbol.add(), b = symbol.add();
    symbol.element(a).setproperty("type", "line");
    // The address identifies the element, so the checks can tell whether objects moved or only
    // their values.
    Telement* second = &symbol.element(b);
    symbol.Swap(a, b);
    EXPECT_EQ(symbol.indexof(second), 0);
    // After the swap index 1 holds the line; its duplicate is appended at the end, as index 2.
    EXPECT_EQ(symbol.duplicate(symbol.element(1)), 2);
    EXPECT_EQ(symbol.element(2).obType, Telement::kLine);
    // This removes the element "second" pointed to, leaving the line and its duplicate.
    symbol.deleteElement(0);
    EXPECT_EQ(symbol.indexof(second), -1);
    EXPECT_EQ(symbol.getcount(), 2);
    // Writing renumbers the elements.
    symbol.getdef();
    EXPECT_EQ(symbol.element(1).index, 1);
}
