// The colour chooser's state: palette, spot, texts typed and shown, steps, colour files and
// the palette preferences.
#include <gtest/gtest.h>

#include <set>

#include "controls/i_colourchoice.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

// The tests work on a TcolourChoice directly, without any control on a form: they set a colour,
// intensity or palette modifier and read the resulting cells, spot and texts. Colours are TColor
// values with red in the lowest byte, while the RGB and hex texts put red first. Static functions
// parse typed texts and read or write colour files, which the tests place under the fixture's root
// folder. The palette modifiers also go through the shared settings, where a second object can
// pick them up.
class ColourChoiceTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    // A member of the fixture, so it is constructed before SetUp calls startOs. gtest builds a new
    // fixture for each test, so no state carries over.
    TcolourChoice choice;
};

}  // namespace

TEST_F(ColourChoiceTest, ThePaletteHoldsEveryLevelCombinationOnce) {
    EXPECT_EQ(choice.paletteColour(0, 0), 0x000000);
    EXPECT_EQ(choice.paletteColour(24, 4), 0xFFFFFF);
    EXPECT_EQ(choice.paletteColour(0, 4), 0x0000FF);
    // Row 2 gives red 128. Column 6 is 1 * 5 + 1, which puts both green and blue at their second
    // level, 64.
    EXPECT_EQ(choice.paletteColour(6, 2), 0x404080);  // red 128, green 64, blue 64
    std::set<TColor> colours;
    for (int c = 0; c < TcolourChoice::columns; ++c)
        for (int r = 0; r < TcolourChoice::rows; ++r) colours.insert(choice.paletteColour(c, r));
    // Five levels in each of three channels make 5 * 5 * 5 = 125 colours, and the set would drop
    // any repeat.
    EXPECT_EQ(colours.size(), 125u);
}

TEST_F(ColourChoiceTest, WhitenessThenBlacknessFadeEveryCell) {
    choice.whiteness = 50;
    EXPECT_EQ(choice.paletteColour(0, 0), 0x808080);
    choice.blackness = 50;
    // Whiteness first lifts 0 to 128, then blackness halves that to 64. In the other order black
    // would end at 128, so this value fixes the order.
    EXPECT_EQ(choice.paletteColour(0, 0), 0x404040);
    EXPECT_EQ(choice.paletteColour(24, 4), 0x808080);
}

TEST_F(ColourChoiceTest, TheSpotIsTheCellOfTheColourOrNone) {
    choice.setColour(0x030201);
    EXPECT_FALSE(choice.hasSpot());
    // Row 5 is one past the last palette row and marks that there is no spot.
    EXPECT_EQ(choice.spoty, 5);
    choice.setColour(choice.paletteColour(7, 2));
    EXPECT_EQ(choice.spotx, 7);
    EXPECT_EQ(choice.spoty, 2);
    choice.setWhiteness(75);  // the cell now shows another colour
    EXPECT_FALSE(choice.hasSpot());
}

TEST_F(ColourChoiceTest, TheTextsShowTheTintedColourAndWhiteForNoColour) {
    struct Case {
        TColor colour;
        int intensity;
        const char* rgb;
        const char* hex;
    };
    // Intensity mixes the colour with white: at 50 red stays 255 while the zeros rise to 128, and
    // at 0 any colour shows white. The last case has no colour, so its intensity of 30 doesn't
    // matter.
    for (const Case& c : {Case{0x0000FF, 100, "255:0:0", "FF0000"}, Case{0x123456, 0, "255:255:255", "FFFFFF"},
                          Case{0x0000FF, 50, "255:128:128", "FF8080"}, Case{-1, 30, "255:255:255", "FFFFFF"}}) {
        choice.setIntensity(c.intensity);
        choice.setColour(c.colour);
        EXPECT_EQ(choice.rgbText(), c.rgb) << c.colour;
        EXPECT_EQ(choice.hexText(), c.hex) << c.colour;
    }
}

TEST_F(ColourChoiceTest, TypedTextsReadOnlyWhenWhollyValid) {
    struct Case {
        const char* text;
        bool rgbValid, hexValid;
        TColor colour;
    };
    // Blanks around the numbers are accepted, but signs, trailing letters, a wrong count of parts
    // and values above 255 are not. Hex needs exactly six digits in either case.
    for (const Case& c : {Case{"1:2:3", true, false, 0x030201}, Case{" 255 : 0 :0 ", true, false, 0x0000FF},
                          Case{"256:0:0", false, false, 0}, Case{"1:2", false, false, 0},
                          Case{"1:2:3:4", false, false, 0}, Case{"-1:0:0", false, false, 0},
                          Case{"+1:0:0", false, false, 0}, Case{"1a:0:0", false, false, 0},
                          Case{"", false, false, 0}, Case{"ff0000", false, true, 0x0000FF},
                          Case{"0A0b0C", false, true, 0x0C0B0A}, Case{"ff000", false, false, 0},
                          Case{"ff00001", false, false, 0}, Case{"gg0000", false, false, 0}}) {
        // The value 77 is no case's expected colour, so finding it again shows that a refused text
        // leaves the output untouched.
        TColor rgb = 77, hex = 77;
        EXPECT_EQ(TcolourChoice::readRGB(c.text, rgb), c.rgbValid) << c.text;
        EXPECT_EQ(TcolourChoice::readHex(c.text, hex), c.hexValid) << c.text;
        EXPECT_EQ(rgb, c.rgbValid ? c.colour : 77) << c.text;
        EXPECT_EQ(hex, c.hexValid ? c.colour : 77) << c.text;
    }
}

TEST_F(ColourChoiceTest, TheColourTextAlwaysCarriesTheIntensity) {
    choice.setColour(0x030201);
    // 3 * 65536 + 2 * 256 + 1 = 197121, followed by the intensity, which is 100 until set.
    EXPECT_EQ(choice.colourStr(), "197121:100");
    choice.setColour(-1);
    EXPECT_EQ(choice.colourStr(), "none");

    choice.setColourStr("255:40");
    EXPECT_EQ(choice.fcolour, 255);
    EXPECT_EQ(choice.fintensity, 40);
    EXPECT_FALSE(choice.fNoColour);
    // The number 255 is 0x0000FF, which has a name, so the text comes back as a word instead of
    // the number read.
    EXPECT_EQ(choice.colourStr(), "red:40");
    choice.setColourStr("none");
    EXPECT_TRUE(choice.fNoColour);
    // Reading "none" also puts the intensity back from 40 to 100.
    EXPECT_EQ(choice.fintensity, 100);
}

TEST_F(ColourChoiceTest, LighterAndDarkerMoveEachChannelTwoPercent) {
    choice.setColour(0xFFFFFF);
    EXPECT_EQ(choice.lighter(), 0xFFFFFF);
    choice.setColour(0xC86400);  // red 0, green 100, blue 200
    // Each channel moves 2% of its distance to 255: red 0 to 5, green 100 to 103, blue 200 to 201.
    // Darker takes 2% off the value itself: 200 to 196, 100 to 98, and 0 stays.
    EXPECT_EQ(choice.lighter(), 0xC96705);
    EXPECT_EQ(choice.darker(), 0xC46200);
}

TEST_F(ColourChoiceTest, AColourFileHoldsOneSectionWithTheChannelsAndIntensity) {
    const std::string file = path("sea.QVcolour");
    // The file starts with a foreign section, to show that writing replaces the whole content
    // instead of merging into it.
    writeFileBytes(file, "[other]\nkept=1\n");
    ASSERT_TRUE(TcolourChoice::writeColourFile(file, 0x030201, 40));
    EXPECT_EQ(readFileBytes(file), "[unnamed colour]\r\nred=1\r\ngreen=2\r\nblue=3\r\nintensity=40\r\n\r\n");
    TColor colour = 0;
    int intensity = 0;
    TcolourChoice::readColourFile(file, colour, intensity);
    EXPECT_EQ(colour, 0x030201);
    EXPECT_EQ(intensity, 40);
}

TEST_F(ColourChoiceTest, AColourFileReadsMissingKeysAndOddChannelsSoundly) {
    struct Case {
        const char* text;
        TColor colour;
        int intensity;
    };
    // A channel out of range keeps only its low eight bits: 300 becomes 300 - 256 = 44, or 0x2C,
    // and -1 becomes 255. Missing channels read as 0, and an intensity that is missing or 900 ends
    // as 100.
    for (const Case& c : {Case{"[unnamed colour]\ngreen=255\n", 0x00FF00, 100},
                          Case{"[unnamed colour]\nred=300\nblue=-1\nintensity=7\n", 0xFF002C, 7},
                          Case{"[unnamed colour]\nintensity=900\n", 0, 100}, Case{"no section at all", 0, 100}}) {
        const std::string file = path("odd.QVcolour");
        writeFileBytes(file, c.text);
        TColor colour = 77;
        int intensity = 77;
        TcolourChoice::readColourFile(file, colour, intensity);
        EXPECT_EQ(colour, c.colour) << c.text;
        EXPECT_EQ(intensity, c.intensity) << c.text;
    }
    TColor colour = 77;
    int intensity = 77;
    // A file that doesn't exist must still fill both outputs, with the same 0 and 100 as a file
    // without the section.
    TcolourChoice::readColourFile(path("missing.QVcolour"), colour, intensity);
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(intensity, 100);
}

TEST_F(ColourChoiceTest, ThePaletteModifiersPersistInThePreferences) {
    choice.setWhiteness(30);
    choice.setBlackness(12);
    // The setter has stored the value at once, with no separate save. The default of 0 would show
    // up if the key were missing.
    EXPECT_EQ(settings()->readInteger("preferences", "whiteness", 0), 30);
    EXPECT_EQ(settings()->readInteger("preferences", "blackness", 0), 12);
    // A second object proves that the values come from the settings and not from the first one's
    // fields.
    TcolourChoice next;
    next.readPreferences();
    EXPECT_EQ(next.whiteness, 30);
    EXPECT_EQ(next.blackness, 12);
}
