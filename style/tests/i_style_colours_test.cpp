// Colour texts, names and greys of the style manager, and the colour object.
#include <gtest/gtest.h>

#include "platform/testing/colours.h"
#include "style/i_style.h"
#include "style/i_style_colour.h"

namespace {

// Pairs a text with the results of both forms of colourFromName: one fills colour and tint, the
// other returns the colour already mixed with white. Red sits in the low byte, so "0,0,255" is
// 0xFF0000.
struct ColourCase {
    const char* text;
    TColor colour;
    int tint;
    TColor effective;
};

// The colour given for a text that cannot be read, such as "Red" or "255 ", and for a code that
// has no colour.
constexpr TColor kLightGray = 0xDCDCDC;

// Colour, tint and effective colour of each text.
constexpr ColourCase kColourTexts[] = {
    {"none", -1, 100, -1},
    {"none:50", kLightGray, 50, 0xEEEEEE},  // not "none"; 237.5 rounds to the even 238
    {"-1", -1, 100, -1},
    {"-1:50", -1, 50, -1},
    {"red", kRed, 100, kRed},
    {"red:50", kRed, 50, 0x8080FF},
    {"255", kRed, 100, kRed},
    {"255:50", kRed, 50, 0x8080FF},
    {"$FF", kRed, 100, kRed},
    {" 255", kRed, 100, kRed},  // the integer reader's leading blanks
    {"255 ", kLightGray, 100, kLightGray},
    {"0:0", 0, 0, kWhite},
    {"red:150", kRed, 150, kRed},
    {"300,0,0", 44, 100, 44},
    {"1,2", 0x000201, 100, 0x000201},
    {" 10 , 20 , 30 ", 0x1E140A, 100, 0x1E140A},
    {"0,0,255", 0xFF0000, 100, 0xFF0000},
    {" red", kLightGray, 100, kLightGray},
    {"Red", kLightGray, 100, kLightGray},
    {"None", kLightGray, 100, kLightGray},
    {"", kLightGray, 100, kLightGray},
    {"red:", kRed, 0, kWhite},
    {"red:50%", kRed, 50, 0x8080FF},
    {"red:abc", kRed, 0, kWhite},
    {"pale blue", 0xFFFFDC, 100, 0xFFFFDC},
    {"purple:100", 0xFD03FE, 100, 0xFD03FE},
};

// The tint is the percentage of the colour kept against white: red:50 has 127.5 in green and blue,
// rounded to 128, hence 0x8080FF. A tint of 150 is stored as it is but mixes like 100, and colour
// -1 stays -1 at 50. A channel keeps its low byte, so 300 becomes 44.
TEST(StyleColours, TextsGiveColourTintAndEffectiveColour) {
    for (const ColourCase& c : kColourTexts) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // 12345 is not an expected value in the table, so an argument left unwritten is noticed.
        // The call returns true even for texts that fall back to light gray.
        TColor colour = 12345;
        int tint = 12345;
        EXPECT_TRUE(styleman->colourFromName(c.text, colour, tint));
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(tint, c.tint);
        EXPECT_EQ(styleman->colourFromName(c.text), c.effective);
    }
}

TEST(StyleColours, NamesAndCodes) {
    EXPECT_EQ(styleman->colourCodeFromName("blue"), 2001);
    EXPECT_EQ(styleman->colourCodeFromName("purple"), 2023);
    // Names match by case, so "Blue" does not find 2001.
    EXPECT_EQ(styleman->colourCodeFromName("Blue"), 2004);
    EXPECT_EQ(styleman->colourFromCode(2018), 0xC8DCFF);
    // 2000 and 2024 lie just outside the codes 2001 and 2023 used above; both give light gray
    // instead of an error.
    EXPECT_EQ(styleman->colourFromCode(2000), kLightGray);
    EXPECT_EQ(styleman->colourFromCode(2024), kLightGray);
    EXPECT_EQ(styleman->colourNameFromCode(2021), "red");
    EXPECT_EQ(styleman->colourNameFromCode(0), "light gray");
}

TEST(StyleColours, NameFromValueKeepsTheLastNameOrWritesTheNumber) {
    EXPECT_EQ(styleman->colourNameFromRGB(0xFFFFDC), "pale blue");
    // A value without a name is written in decimal, a form that colourFromName reads.
    EXPECT_EQ(styleman->colourNameFromRGB(12345), "12345");
    EXPECT_EQ(styleman->colourNameFromRGB(kLightGray), "light gray");
    EXPECT_EQ(styleman->colourNameFromRGB(0), "black");
}

TEST(StyleColours, GrayWeighsTheChannelsEqually) {
    // Integer division gives 255 / 3 = 85, which is 0x55.
    EXPECT_EQ(styleman->colourToGray(0xFF0000), 0x555555);  // blue
    EXPECT_EQ(styleman->colourToGray(0xC8DCFF), 0xE1E1E1);  // orange: (255 + 220 + 200) / 3 = 225
    EXPECT_EQ(styleman->colourToGray(kWhite), kWhite);
    EXPECT_EQ(styleman->colourToGray(0x000002), 0);  // 2 / 3 truncates
}

struct TcolourText {
    TColor base;
    int tint;
    const char* text;
};

constexpr TcolourText kTcolourTexts[] = {
    {255, 40, "255:40"},
    {255, 100, "255"},
    {-1, 40, "none"},
    {-1, 100, "none"},
    {0xFFFFDC, 0, "16777180:0"},
};

TEST(Tcolour, WritesItsText) {
    // There is no colon part, because a tint of 100 is left out of the text.
    EXPECT_EQ(Tcolour().getS(), "0");
    for (const TcolourText& c : kTcolourTexts) {
        Tcolour colour;
        colour.base = c.base;
        colour.tint = c.tint;
        EXPECT_EQ(colour.getS(), c.text) << c.base << " at " << c.tint;
    }
}

TEST(Tcolour, ReadsItsTextBack) {
    for (const TcolourText& c : kTcolourTexts) {
        Tcolour colour;
        colour.setS(c.text);
        // Texts are compared, not fields: base -1 at tint 40 writes "none", and the 40 cannot be
        // read back from that.
        EXPECT_EQ(colour.getS(), c.text);
    }
    Tcolour named;
    named.setS("red:50");
    EXPECT_EQ(named.base, kRed);
    EXPECT_EQ(named.tint, 50);
    // The name is not kept; the text is written from the number.
    EXPECT_EQ(named.getS(), "255:50");
}

TEST(Tcolour, EffectiveColourAndFades) {
    Tcolour colour;
    colour.setS("red:50");
    EXPECT_EQ(colour.getcol(), 0x8080FF);
    // gettint uses its argument in place of the stored tint of 50, so 100 gives full red. Below 0
    // it acts as 0.
    EXPECT_EQ(colour.gettint(100), kRed);
    EXPECT_EQ(colour.gettint(0), kWhite);
    EXPECT_EQ(colour.gettint(-20), kWhite);
    // Setting a plain colour also puts the tint back to 100; the 50 left from red:50 would
    // otherwise fade the blue.
    colour.setcol(0xFF0000);
    EXPECT_EQ(colour.tint, 100);
    EXPECT_EQ(colour.getcol(), 0xFF0000);
    colour.setS("none");
    EXPECT_EQ(colour.gettint(30), -1);

    Tcolour copy;
    // A tint other than 100 appears in the text, so equal texts show that assign copied base and
    // tint alike.
    copy.setS("blue:20");
    colour.assign(copy);
    EXPECT_EQ(colour.getS(), copy.getS());
    colour.clear();
    EXPECT_EQ(colour.getS(), "0");
}

}  // namespace
