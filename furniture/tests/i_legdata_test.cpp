// Legend items: their key lines, the entries built from a style set, the options that
// restrict them, the corrections of columns and patch width, measuring, and the drawing of
// the item's own and of predefined legends and colour ranges.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "furniture/i_legdata.h"
#include "furniture/tests/key_lines.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "style/i_styleset.h"

namespace {

// drawn() counts each pixel that differs from this green, so white or black paint from an item
// counts as ink too.
constexpr int kBlank = 0x00FF00;

// Styles 1 to 5 are the plain ones a legend can list, one or two for each type the item can switch
// off. Styles 10 and 11, a colour range and a legend, serve only as predefined drawings. The names
// are not in alphabetical order of their numbers, so sorting by name visibly changes the order.
// Only style 4 has a description, which becomes its second caption.
const char* const kStyles =
    "[styles]\r\n"
    "1.type=polygon\r\n1.name=Woods\r\n1.fill.colour=255\r\n1.fill.opacity=100\r\n"
    "2.type=line\r\n2.name=Border\r\n2.line.colour=16711680\r\n2.line.width=0.5\r\n"
    "3.type=point\r\n3.name=Well\r\n"
    "4.type=polygon\r\n4.name=Heath\r\n4.description=Open ground of heather\r\n"
    "5.type=text\r\n5.name=Labels\r\n"
    "10.type=range\r\n10.name=Heights\r\n10.top value=30\r\n"
    "10.band 0=mincolour=red,maxcolour=green\r\n10.band 1=mincolour=blue,maxcolour=blue,min=10\r\n"
    "11.type=legend\r\n11.name=Key\r\n11.title=Predefined\r\n11.item 0=style=1,caption=Woods\r\n";

// Owns one style set for each test, parsed from kStyles, and one bitmap that the draws of a test
// share. Items only borrow the set through a plain pointer.
class LegendItemTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // The render manager exists before the style set is loaded, and TearDown releases the two
        // in the opposite order.
        makeRenderMan();
        set = std::make_unique<Tstylesetrec>();
        TStringList text;
        text.setText(kStyles);
        TQVini ini(text);
        set->loadFromFile(ini);
        bm.setSize(400, 300);
        bm.setPixelFormat(plat::PixelFormat::pf32bit);
    }
    void TearDown() override {
        // The items are locals of the test body and already gone here, so no item is left pointing
        // at the set when it is released.
        set.reset();
        freeRenderMan();
        FoundationTest::TearDown();
    }
    // Pixels other than the blank background after the item drew into (0, 0, 400, 300).
    int drawn(TlegData& leg) {
        // The bitmap is shared by the draws of a test, so it is wiped each time; otherwise ink
        // from an earlier item would be counted again.
        bm.fill(kBlank);
        plat::Canvas canvas(bm);
        leg.Draw(canvas, {0, 0, 400, 300}, 4, 0);
        int ink = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) ink += bm.pixel(x, y) != kBlank;
        return ink;
    }
    // Lists the style numbers in the order of the legend's entries. Entries can stay in the layout
    // with their hidden flag set, so count() alone would give too many.
    std::vector<std::string> shown(TlegData& leg) {
        std::vector<std::string> uids;
        Tlegend& legend = leg.legendLayout();
        for (int i = 0; i < legend.count(); ++i)
            if (!legend.item(i).hidden) uids.push_back(legend.item(i).uid);
        return uids;
    }
    // An item on the set showing all its styles.
    void onSet(TlegData& leg) {
        leg.ssr = set.get();
        // A fresh item has an empty option, which draws nothing, so tests that expect entries need
        // this line or an option of their own.
        leg.option = "all";
    }

    std::unique_ptr<Tstylesetrec> set;
    plat::Bitmap bm;
};

TEST_F(LegendItemTest, AFreshItemWritesItsOptionAndItsSizesAlways) {
    TlegData leg;
    TStringList list;
    leg.SaveToList(list);
    // These five keys are written even at their defaults. The others, such as the title, fonts and
    // type switches, appear only once they differ, as the next test shows.
    EXPECT_EQ(texts(list), (std::vector<std::string>{"option=", "title size=3", "font size=2", "max height=0",
                                                     "patch width=15"}));
}

TEST_F(LegendItemTest, EveryKeyReadsBackAsWritten) {
    TlegData leg;
    leg.option = "selected";
    leg.layername = "Roads";
    leg.layerName2 = "Soils";
    // Each value set here differs from what a fresh item holds, because a value left at its
    // default would write no line and its key would go untested.
    leg.polys = leg.lines = leg.points = leg.textobs = false;
    // The three sort switches are saved under other words: alpha becomes "sort by name", bytype
    // "sort by type" and byCat "sort by category".
    leg.bytype = leg.byCat = leg.alpha = true;
    leg.title = "Key to the map";
    leg.titlefont = "DejaVu Serif";
    leg.titlecolour = "red:40";
    leg.titlefontsize = 4.25;
    leg.titlebold = leg.titleitalic = leg.titlecentre = true;
    leg.fontname = "DejaVu Sans Mono";
    leg.fontcolour = "blue";
    leg.fontsize = 2.5;
    leg.bold = leg.italic = true;
    leg.autoHeight = false;
    leg.maxHeightMM = 120;
    leg.patchwidth = 12.5;
    leg.columns = 3;
    // The third entry contains a comma, so it is quoted. If the quotes were lost in saving or
    // reading, the list would come back with four entries instead of three.
    leg.styleList.setCommaText("1,3,\"a name, with comma\"");
    leg.predefined = "Key";
    TStringList saved;
    leg.SaveToList(saved);
    EXPECT_EQ(texts(saved),
              (std::vector<std::string>{
                  "option=selected", "layer=Roads", "predefined layer=Soils", "polygons=no", "lines=no", "points=no",
                  "text=no", "sort by type=yes", "sort by category=yes", "sort by name=yes", "title=Key to the map",
                  "title font=DejaVu Serif", "title colour=red:40", "title size=4.25", "title bold=yes",
                  "title italic=yes", "title centred=yes", "font=DejaVu Sans Mono", "font colour=blue",
                  "font size=2.5", "bold=yes", "italic=yes", "auto height=no", "max height=120",
                  "patch width=12.5", "columns=3", "styles=1,3,\"a name, with comma\"", "predefined=Key"}));
    TlegData back;
    back.loadfromList(saved);
    EXPECT_EQ(back.styleList.count(), 3);
    EXPECT_EQ(back.styleList[2], "a name, with comma");
    // Comparing the second save with the first covers all the keys at once, without a check for
    // each field.
    TStringList again;
    back.SaveToList(again);
    EXPECT_EQ(texts(again), texts(saved));
}

TEST_F(LegendItemTest, StylesAreWrittenOnlyForTheOptionsThatUseThem) {
    struct Case {
        const char* option;
        bool written;
    };
    // Only the two options that contain "selected" write the list. In the other three cases the
    // item holds style 1 all the same, but no "styles" line is saved.
    for (const Case& c : {Case{"selected", true}, Case{"in view and selected", true}, Case{"in view", false},
                          Case{"all", false}, Case{"", false}}) {
        TlegData leg;
        leg.option = c.option;
        leg.styleList.add("1");
        TStringList list;
        leg.SaveToList(list);
        bool found = false;
        for (const std::string& line : texts(list)) found = found || line == "styles=1";
        EXPECT_EQ(found, c.written) << c.option;
    }
}

TEST_F(LegendItemTest, RefreshTakesTheStylesOfTheChosenTypesWithTheirNames) {
    TlegData leg;
    onSet(leg);
    leg.refresh();
    // Five entries in the order of the set; the range 10 and the legend 11 are left out although
    // the option is "all".
    EXPECT_EQ(shown(leg), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    Tlegend& legend = leg.legendLayout();
    EXPECT_EQ(legend.item(3).caption, "Heath");
    EXPECT_EQ(legend.item(3).subCaption, "Open ground of heather");
    EXPECT_EQ(legend.item(3).obtype, 6);

    leg.polys = leg.textobs = false;
    leg.refresh();
    EXPECT_EQ(shown(leg), (std::vector<std::string>{"2", "3"}));
    // Sorted by name the polygons, line and point run Border, Heath, Well, Woods, which is 2, 4,
    // 3, 1. Labels stays out because textobs is still off.
    leg.alpha = true;
    leg.polys = true;
    leg.refresh();
    EXPECT_EQ(shown(leg), (std::vector<std::string>{"2", "4", "3", "1"}));

    // Without a style set refresh has nothing to read and must leave an empty legend.
    TlegData none;
    none.refresh();
    EXPECT_EQ(none.legendLayout().count(), 0);
}

TEST_F(LegendItemTest, OptionsRestrictTheEntriesToTheSelectedOrTheViewOrBoth) {
    TStringList inView;
    inView.setCommaText("1,2,4");
    struct Case {
        const char* option;
        std::vector<std::string> shown;
    };
    // The view holds 1, 2 and 4 and the selection 2 and 3, so only style 2 satisfies both. Style 5
    // is in neither list and appears under "all" alone.
    for (const Case& c : {Case{"selected", {"2", "3"}}, Case{"in view", {"1", "2", "4"}},
                          Case{"in view and selected", {"2"}}, Case{"all", {"1", "2", "3", "4", "5"}}}) {
        TlegData leg;
        onSet(leg);
        leg.option = c.option;
        // The item receives the address of the list, which is declared outside the loop and so
        // outlives each item.
        leg.inViewList = &inView;
        leg.styleList.setCommaText("2,3");
        leg.refresh();
        // Drawing comes before the list is read, so the check covers the entries as they stand
        // after both refresh and draw.
        EXPECT_GT(drawn(leg), 100) << c.option;
        EXPECT_EQ(shown(leg), c.shown) << c.option;
    }
}

TEST_F(LegendItemTest, AnEmptyOptionDrawsNothingThoughTitleAndFontsAreSet) {
    TlegData leg;
    onSet(leg);
    // Replaces the "all" that onSet has just set. The empty option wins over everything else: even
    // the title leaves not a single pixel.
    leg.option = "";
    leg.title = "Key";
    leg.titlefont = leg.fontname = "DejaVu Sans";
    leg.refresh();
    EXPECT_EQ(drawn(leg), 0);
    TStringList list;
    leg.SaveToList(list);
    EXPECT_EQ(list[0], "option=");
}

TEST_F(LegendItemTest, SmallPatchesBecomeTwentyMillimetresAndFewColumnsOne) {
    TlegData leg;
    onSet(leg);
    leg.patchwidth = 5;
    leg.columns = 0;
    leg.refresh();
    EXPECT_GT(drawn(leg), 100);
    // The corrected values are written back into the item, not just used for the drawing. Saving
    // afterwards therefore stores 20 in place of the 5 that was set.
    EXPECT_EQ(leg.patchwidth, 20);
    EXPECT_EQ(leg.legendLayout().patchwidth, 20);
    EXPECT_EQ(leg.columns, 1);
    TStringList list;
    leg.SaveToList(list);
    // Index 4 is the fifth line, after option, title size, font size and max height, which are
    // written in every case.
    EXPECT_EQ(texts(list)[4], "patch width=20");
}

TEST_F(LegendItemTest, NaturalHeightGrowsWithTheEntriesAndIsNoneWithoutAStyleSet) {
    plat::Canvas canvas(bm);
    TlegData none;
    EXPECT_EQ(none.NaturalHeightMM(canvas, 60), 0);
    TlegData all;
    onSet(all);
    all.refresh();
    TlegData two;
    onSet(two);
    two.option = "selected";
    two.styleList.setCommaText("1,2");
    two.refresh();
    // Both are measured at the same width of 60, so the difference comes from the number of
    // entries alone, five against two.
    const double allHeight = all.NaturalHeightMM(canvas, 60), twoHeight = two.NaturalHeightMM(canvas, 60);
    EXPECT_GT(twoHeight, 0);
    EXPECT_GT(allHeight, twoHeight);
    // Measuring also sets the layout: the width passed in becomes the column width.
    EXPECT_DOUBLE_EQ(all.legendLayout().columnWidth, 60);
}

TEST_F(LegendItemTest, PredefinedRangesAndLegendsDrawAndUnknownNamesDrawNothing) {
    // A predefined drawing is found by its name or by its number, so "10" finds Heights. Woods
    // does exist in the set, but as a polygon style, neither range nor legend, and so it draws no
    // more than an unknown name.
    for (const char* name : {"Heights", "Key", "10", "Missing", "Woods"}) {
        TlegData leg;
        onSet(leg);
        leg.predefined = name;
        const bool draws = std::string(name) != "Missing" && std::string(name) != "Woods";
        EXPECT_EQ(drawn(leg) > 100, draws) << name;
    }
    TlegData key;
    onSet(key);
    key.predefined = "Key";
    // Only the effect of the draw matters here: it fills the layout from the predefined legend.
    // The title then comes from the style set, as the item has none itself.
    drawn(key);
    EXPECT_EQ(key.legendLayout().title, "Predefined");
}

}  // namespace
