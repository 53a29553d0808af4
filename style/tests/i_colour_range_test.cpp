// Thematic ranges: colours and sizes of values, band edits, terrain schemes and the
// definition text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "platform/testing/colours.h"
#include "style/i_colour_range.h"
#include "style_fixture.h"

namespace {

// The look expected of a colour with an intensity, such as red:50. Since it comes from
// Tos::FadeColour itself, the tests check which colours are blended and how far, not the
// arithmetic of the blend.
TColor faded(TColor colour, int intensity) { return Tos::FadeColour(kWhite, colour, intensity); }

// The starts in stored order, unsorted, so that a comparison also checks where a band was put.
std::vector<double> starts(const TcolourRange& range) {
    std::vector<double> result;
    for (const Tbandrec& band : range.bands) result.push_back(band.min);
    return result;
}

class ColourRangeTest : public StyleTest {
protected:
    // Bands at 0 (red:50 to green:50 in the first band's mode), 10 (blue:40) and 20 (yellow:60,
    // sizes 2 to 6), top value 30.
    static TcolourRange threeBands(const std::string& firstMode) {
        // Only the first band's mode varies. Band 1 names none and so is solid, and band 2 has the
        // top value as its end.
        TcolourRange range;
        range.setdef("type=range\r\ntop value=30\r\n"
                     "band 0=mincolour=red:50,maxcolour=green:50,mode=" + firstMode + ",minsize=1,maxsize=3\r\n"
                     "band 1=mincolour=blue:40,maxcolour=blue,min=10\r\n"
                     "band 2=mincolour=yellow:60,maxcolour=white,mode=use max,min=20,minsize=2,maxsize=6\r\n");
        return range;
    }
};

TEST_F(ColourRangeTest, TextWithoutBandsGivesOneBandFromBlackToWhite) {
    TcolourRange range;
    // With no band in the text, setdef supplies one from 0 to the top value of 100, so 50 is
    // half-way from black to white and -5 is held at the start colour.
    range.setdef("type=range");
    ASSERT_EQ(range.getcount(), 1);
    EXPECT_EQ(range.getColour(50), 0x808080);
    EXPECT_EQ(range.getColour(-5), 0);
    EXPECT_DOUBLE_EQ(range.getSize(50), 5);
    // The text names no font, yet getdef writes both legend fonts, filled in with the manager's
    // default. The expected text therefore takes the name from the manager instead of fixing one.
    const std::string font = styleman->defFontName;  // the widget-free interface font
    EXPECT_EQ(range.getdef(), "type=range\r\ntop value=100.000000\r\n"
                              "band 0=mincolour=black,maxcolour=white,mode=use next min\r\n"
                              "legend font=" + font + "\r\nlegend title font=" + font + "\r\n");
}

TEST_F(ColourRangeTest, ColoursAtBandEdgesFollowTheModes) {
    struct Case {
        const char* firstMode;
        double value;
        TColor expected;
    };
    // Between the first and last starts the intensities count, and 5 is half-way from 0 to 10,
    // hence the blends of 50. Outside them the stored colour comes back without its intensity.
    // Band 2 is not graded here although it says use max; a single band, as in the test above,
    // does grade up to the top value.
    const Case cases[] = {
        {"use max", 10, faded(kGreen, 50)},      // the first band's end at its end intensity
        {"use next min", 10, faded(kBlue, 40)},  // the second band's start at its intensity
        {"use max", 5, Tos::FadeColour(faded(kRed, 50), faded(kGreen, 50), 50)},
        {"use next min", 5, Tos::FadeColour(faded(kRed, 50), faded(kBlue, 40), 50)},
        {"solid", 5, faded(kRed, 50)},
        {"use max", 0, kRed},  // at or below the first start: as stored
        {"use max", -7, kRed},
        {"use max", 20, kYellow},  // at or above the last start: as stored
        {"use max", 29, kYellow},
        {"use max", 500, kYellow},
        {"no such mode", 5, faded(kRed, 50)},  // an unknown mode keeps solid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstMode) + " at " + std::to_string(c.value));
        EXPECT_EQ(threeBands(c.firstMode).getColour(c.value), c.expected);
    }
}

TEST_F(ColourRangeTest, SizesGradeTheLastBandUpToTheTopValue) {
    // Unlike colours, sizes go on growing in the last of several bands: 25 is half-way from 20 to
    // the top value 30, so the size is 2 + 0.5 * (6 - 2) = 4. Values beyond either end keep the
    // size of that end.
    const TcolourRange range = threeBands("use max");
    EXPECT_DOUBLE_EQ(range.getSize(-1), 1);
    EXPECT_DOUBLE_EQ(range.getSize(5), 2);
    EXPECT_DOUBLE_EQ(range.getSize(25), 4);
    EXPECT_DOUBLE_EQ(range.getSize(30), 6);
    EXPECT_DOUBLE_EQ(range.getSize(99), 6);
    EXPECT_DOUBLE_EQ(TcolourRange().getSize(3), 1);  // no bands
}

TEST_F(ColourRangeTest, BandsOfNoWidthGiveTheirEndColour) {
    TcolourRange equalStarts;
    equalStarts.setdef("band 0=mincolour=black,maxcolour=black\r\n"
                       "band 1=mincolour=red,maxcolour=green,mode=use max,min=10\r\n"
                       "band 2=mincolour=blue,maxcolour=blue,min=10\r\n"
                       "band 3=mincolour=white,maxcolour=white,min=20\r\n");
    // Band 1 runs from 10 to 10. A share of its width would divide by zero, so the value takes the
    // band's end, green by its mode use max, and not the blue of the band that starts at the same
    // value.
    EXPECT_EQ(equalStarts.getColour(10), kGreen);

    TcolourRange flat;  // the first start is the top value
    flat.setdef("top value=0\r\nband 0=mincolour=black,maxcolour=white,mode=use next min\r\n");
    EXPECT_EQ(flat.getColour(5), kWhite);
    EXPECT_DOUBLE_EQ(flat.getSize(5), 5);
}

TEST_F(ColourRangeTest, GrayscaleTurnsColoursGreyButNotTheWhiteOfNoBand) {
    TcolourRange range = threeBands("solid");
    range.grayscale = true;
    // 0 is the first start, so the colour turned grey is the stored red and not red faded to 50.
    EXPECT_EQ(range.getColour(0), 0x555555);  // red: (255 + 0 + 0) / 3
    range.bands.clear();
    EXPECT_EQ(range.getColour(0), kWhite);
}

TEST_F(ColourRangeTest, PointRangesGradeToTheBandsOwnEnd) {
    TcolourRange range;
    // The band names no mode, which would make it solid in a colour range; in a point range it
    // still runs to its own maxcolour.
    range.setdef("range type=point\r\ntop value=10\r\nband 0=mincolour=black,maxcolour=white\r\n");
    EXPECT_EQ(range.getColour(5), 0x808080);
}

TEST_F(ColourRangeTest, InsertSplitsABandHalfWay) {
    TcolourRange range;
    range.setdef("type=range");
    // The new band goes in after the one split, at 50, the middle of 0 to 100. Its start colour
    // and the end colour of the band before are both the blend found there, so the split leaves
    // the colours of the range as they were.
    range.insert(0);
    ASSERT_EQ(starts(range), (std::vector<double>{0, 50}));
    EXPECT_EQ(range.getItem(1).minColour, 0x808080);
    EXPECT_EQ(range.getItem(0).minColour, 0);
    EXPECT_EQ(range.getItem(0).maxColour, 0x808080);
    EXPECT_EQ(range.getItem(0).mode, TcolourRange::useNextMin);

    // Now the end of the band is the next start, 50, and not the top value: the split falls at 25,
    // a quarter of the way to white, which is 0x404040.
    range.insert(0);  // not the last band: half-way to the next start
    EXPECT_EQ(starts(range), (std::vector<double>{0, 25, 50}));
    EXPECT_EQ(range.getItem(1).minColour, 0x404040);
    range.remove(1);
    EXPECT_EQ(starts(range), (std::vector<double>{0, 50}));
    // The result of add is the index of the new band, here the third.
    EXPECT_EQ(range.add(), 2);
    EXPECT_EQ(range.getItem(2).mode, TcolourRange::useNextMin);
}

TEST_F(ColourRangeTest, TerrainSchemesShareTheirBands) {
    TcolourRange scaled;
    scaled.TerrainColours(1000);
    EXPECT_EQ(starts(scaled), (std::vector<double>{-100, -10, 0, 150, 300, 450, 1000}));
    EXPECT_DOUBLE_EQ(scaled.topvalue, 1500);
    EXPECT_EQ(scaled.getItem(1).mode, TcolourRange::useMax);
    EXPECT_EQ(scaled.getItem(1).maxColour, 0xFFF5F0);
    TcolourRange fixed;
    fixed.UKterraincolours();
    // Comparing the definition texts covers starts, colours, modes and top value at once: the
    // fixed scheme is the scaled one for 1000.
    EXPECT_EQ(fixed.getdef(), scaled.getdef());
}

TEST_F(ColourRangeTest, SetTypeKeepsTheNameAndLeavesOneBand) {
    TcolourRange range = threeBands("solid");
    // Set after the definition is read, as the text gives no name. setType then has to drop the
    // three bands without losing it.
    range.name = "heights";
    range.setType("point");
    EXPECT_EQ(range.fType, "point");
    EXPECT_EQ(range.name, "heights");
    ASSERT_EQ(range.getcount(), 1);
    EXPECT_EQ(range.getItem(0).maxColour, 0);  // white only for colour ranges
}

TEST_F(ColourRangeTest, NumbersUseThePointInAnyLocale) {
    // The separators become a comma and a point, yet definitions must read and write the point as
    // decimal sign, or a text saved under one locale would read differently under another.
    setSeparators(u',', u'.');
    TcolourRange range;
    range.setdef("top value=7.5\r\nband 0=mincolour=black,maxcolour=white,min=2.5,minsize=1.25\r\n");
    EXPECT_DOUBLE_EQ(range.getmin(), 2.5);
    const std::string def = range.getdef();
    EXPECT_NE(def.find("top value=7.500000\r\n"), std::string::npos) << def;
    // getdef has its own order of the fields, with minsize before maxcolour, whatever order the
    // text read had.
    EXPECT_NE(def.find("band 0=mincolour=black,minsize=1.25,maxcolour=white,min=2.5\r\n"), std::string::npos) << def;
}

TEST_F(ColourRangeTest, DefinitionsReadBackUnchanged) {
    // The lines stand in the order and number formats that getdef writes, because the whole text
    // is compared at the end. A key added to the definition has to go in at the place where getdef
    // puts it.
    const std::string text =
        "type=range\r\nrange type=fill\r\nname=soils\r\nas strings=yes\r\ndefault style=\"Wood\"\r\n"
        "band 0=mincolour=red:40,minsize=2.5,maxcolour=16711935,mode=use max,style=\"Road\",min=1.5,"
        "string=\"clay, heavy\",caption=\"the \"\"best\"\" soil\"\r\n"
        "band 1=mincolour=black,maxcolour=white,min=3\r\n"
        "with contours=no\r\nwith sea contour=yes\r\ncontour spacing=25.000000\r\ncontour colour=red\r\n"
        "single contour=12.500000\r\naltitude intensity=50\r\nslope intensity=30\r\nslope min=4\r\n"
        "slope max=30\r\ndirection of slope intensity=10\r\nwith edges=yes\r\nhidden=yes\r\n"
        "legend title=Soils\r\nlegend title font colour=blue\r\nlegend user units=ha\r\n"
        "legend width=90.000000\r\nlegend height=70.000000\r\nlegend margin=5.000000\r\n"
        "legend column width=20.000000\r\nlegend style=terrain\r\nlegend font=Serif\r\n"
        "legend font colour=green\r\nlegend bold=yes\r\nlegend italic=yes\r\nlegend underline=yes\r\n"
        "legend font size=2.500000\r\nlegend title font=Sans\r\nlegend title bold=yes\r\n"
        "legend title italic=yes\r\nlegend title underline=yes\r\nlegend title font size=5.000000\r\n"
        "legend back colour=yellow\r\nall others=the rest\r\n";
    TcolourRange range;
    range.setdef(text);
    // A comma inside quotes does not end the field, and a doubled quote inside them stands for
    // one.
    EXPECT_EQ(range.getItem(0).strValue, "clay, heavy");
    EXPECT_EQ(range.getItem(0).caption, "the \"best\" soil");
    EXPECT_EQ(range.getItem(0).stylename, "Road");
    // Band 1 names no style and gets this name, which getdef leaves out again; otherwise the texts
    // would differ.
    EXPECT_EQ(range.getItem(1).stylename, "default");
    EXPECT_EQ(range.defaultstyle, "Wood");
    EXPECT_EQ(range.Legbackcolour, "yellow");
    EXPECT_EQ(range.getdef(), text);

    TcolourRange plain;
    plain.setdef("legend underline=yes\r\nlegend title underline=yes");
    // A second setdef starts afresh: what the first one set and the new text does not mention goes
    // back to its default.
    plain.setdef("type=range");
    EXPECT_FALSE(plain.legUnderline);
    EXPECT_FALSE(plain.legTitleUnderline);
}

TEST_F(ColourRangeTest, UnitsAndDefaultColoursReadBack) {
    TcolourRange range;
    range.setdef("as strings=yes\r\ndefault colour=255:30\r\nunits=feet\r\nlegend units=metres\r\n");
    EXPECT_EQ(range.defaultcolour, kRed);
    EXPECT_EQ(range.defaultintensity, 30);
    // Both codes must be found first, or the comparison after reading back could pass on two units
    // that were never recognised.
    ASSERT_GT(range.units, 0);
    ASSERT_GT(range.LegUnits, 0);
    TcolourRange back;
    back.setdef(range.getdef());
    EXPECT_EQ(back.units, range.units);
    EXPECT_EQ(back.LegUnits, range.LegUnits);
    EXPECT_NE(back.getdef().find("default colour=255:30\r\n"), std::string::npos);
}

// The captions of a bar as "y text" lines, value captions marked with "=".
std::string captionsOf(const TcolourRange::TlegendBar& bar) {
    std::string text;
    for (const auto& c : bar.captions) text += std::to_string(c.y) + (c.valueCaption ? "=" : " ") + c.text + "\n";
    return text;
}

TEST_F(ColourRangeTest, LegendBarsPlaceBandsAndCaptions) {
    TcolourRange solid;
    solid.setdef("top value=30\r\nband 0=mincolour=red,maxcolour=red\r\n"
                 "band 1=mincolour=blue,maxcolour=blue,min=10,caption=middle\r\n"
                 "band 2=mincolour=green,maxcolour=white,min=20,mode=use max\r\n");
    // 300 pixels for 30 values make 10 pixels a unit, counted up from the bottom. Solid bands are
    // captioned at the middle of their strips, so 0 to 10 gives y 250, with 9 as the last whole
    // number before the next start. The graded band is captioned by value at its start, y 100, and
    // at the top value, y 0.
    const TcolourRange::TlegendBar bar = solid.legendBar(0, 300);
    ASSERT_EQ(bar.strips.size(), 3u);
    EXPECT_EQ(bar.strips[0].bottom, 300);
    EXPECT_EQ(bar.strips[0].top, 200);
    EXPECT_EQ(bar.strips[2].top, 0);
    EXPECT_EQ(captionsOf(bar), "250 0...9\n150 middle\n100=20\n0=30\n");

    solid.legUserUnits = "m";
    solid.topvalue = 30.5;
    // Still 10 pixels a unit, but the bar is 5 pixels longer, so the lower captions move down by
    // 5. The first band is now named by the start of the next one instead of by a run of whole
    // numbers.
    EXPECT_EQ(captionsOf(solid.legendBar(0, 305)), "255 < 10 m\n155 middle\n105=20 m\n0=30.5 m\n");

    TcolourRange fractional;  // automatic captions of solid bands name their starts
    fractional.setdef("top value=20\r\nband 0=mincolour=red,maxcolour=red\r\n"
                      "band 1=mincolour=blue,maxcolour=blue,min=10.5\r\n");
    // 10.5 lies at y 200 - 105 = 95. The middles of the strips are 147.5 and 47.5, cut down to
    // whole pixels.
    EXPECT_EQ(captionsOf(fractional.legendBar(0, 200)), "147 < 10.5\n47 >= 10.5\n");
}

TEST_F(ColourRangeTest, LegendBarsOfNoSpanStayAtTheBottom) {
    TcolourRange flat;
    flat.setdef("top value=0\r\nband 0=mincolour=black,maxcolour=white,mode=use next min\r\n");
    const TcolourRange::TlegendBar bar = flat.legendBar(10, 110);
    ASSERT_EQ(bar.strips.size(), 1u);
    EXPECT_EQ(bar.strips[0].bottom, 110);
    EXPECT_EQ(bar.strips[0].top, 10);
}

// Bands out of order, some starting far below the first or above the top value: every
// strip and caption stays on the bar.
TEST_F(ColourRangeTest, LegendBarsHoldBandsOutOfOrderOnTheBar) {
    // With first start -200 and top value 30, these lie far below, far above, just above and far
    // below again. A position worked out from 1e300 does not fit an int, and converting it would
    // be undefined, so it has to be limited while it is still a double.
    static constexpr const char* mins[] = {"-2.5e30", "1e300", "45", "-1e308"};
    for (const char* min : mins) {
        TcolourRange range;
        range.setdef(std::string("top value=30\r\nband 0=mincolour=red,maxcolour=red,min=-200\r\n") +
                     "band 1=mincolour=blue,maxcolour=white,min=" + min + ",caption=odd\r\n" +
                     "band 2=mincolour=green,maxcolour=white,min=10,mode=use max\r\n");
        const TcolourRange::TlegendBar bar = range.legendBar(0, 100);
        ASSERT_EQ(bar.strips.size(), 3u) << min;
        for (const auto& strip : bar.strips) {
            EXPECT_TRUE(strip.top >= 0 && strip.top <= 100 && strip.bottom >= 0 && strip.bottom <= 100) << min;
        }
        for (const auto& caption : bar.captions) EXPECT_TRUE(caption.y >= 0 && caption.y <= 100) << min;
    }
}

TEST_F(ColourRangeTest, TerrainLegendsWriteSeaLevelAtZero) {
    TcolourRange terrain;
    terrain.UKterraincolours();
    terrain.LegTerrain = true;
    // The units object is shared, so the altitude unit is put back at the end. The checks in
    // between are EXPECT and not ASSERT, since a failed ASSERT would return before that.
    const int keptUnit = units->altitudeUnits;
    units->altitudeUnits = units->unitNameToCode("metres");
    const std::string captions = captionsOf(terrain.legendBar(0, 160));
    EXPECT_NE(captions.find("=Sea level\n"), std::string::npos) << captions;
    EXPECT_EQ(terrain.valueCaption(0), "Sea level");
    // Only the beginning is compared, as the rest of the caption is the text of the unit.
    EXPECT_EQ(terrain.valueCaption(-100).rfind("-100 ", 0), 0u);
    units->altitudeUnits = keptUnit;
}

TEST_F(ColourRangeTest, StringLegendsGiveEveryTextAnEqualEntry) {
    TcolourRange soils;
    soils.setdef("as strings=yes\r\nband 0=mincolour=red,maxcolour=red,string=clay\r\n"
                 "band 1=mincolour=blue,maxcolour=blue,string=sand\r\nall others=other\r\n");
    // Texts have no place on a scale, so the 90 pixels are shared out equally, 30 to each entry
    // and from the top down, unlike bars of numbers. The entry for all others comes last and
    // belongs to no band, hence index -1.
    const TcolourRange::TlegendBar bar = soils.legendBar(0, 90);
    ASSERT_EQ(bar.strips.size(), 3u);
    EXPECT_EQ(bar.strips[2].index, -1);
    EXPECT_EQ(captionsOf(bar), "15 clay\n45 sand\n75 other\n");
}

}  // namespace
