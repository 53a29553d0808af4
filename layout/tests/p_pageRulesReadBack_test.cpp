// The five pages' rules over odd item data (unknown options and layers, negative and huge
// widths and steps, collar types outside 0 to 5, predefined keys that name nothing) and
// broken range and legend definitions: nothing fails, and what the pages write reads back.
#include <gtest/gtest.h>

#include <string>

#include "furniture/i_Collar.h"
#include "layout/p_collarRules.h"
#include "layout/p_legendItemsRules.h"
#include "layout/p_legendOptionRules.h"
#include "layout/p_legendStyleRules.h"
#include "layout/p_mapGridRules.h"
#include "layout/tests/legend_fixture.h"

namespace {

// Loads odd sections into collar and legend data, runs the pages' rules over them with odd input,
// and then checks one property: what is saved, loaded into a fresh object and saved again is the
// same text. The rules objects work on the data they are given, so the data holds whatever they
// wrote. No particular value is expected, so a change in how a rule limits its input passes as
// long as the result survives the round trip.
class PageRulesReadBackTest : public LegendPageTest {
protected:
    static TStringList linesOf(const std::string& text) {
        TStringList lines;
        lines.setText(text);
        return lines;
    }
    template <class D>
    static std::string savedOf(const D& data) {
        TStringList lines;
        data.SaveToList(lines);
        return lines.text();
    }
    // The data's lines read into a fresh object write the same lines.
    template <class D>
    static void expectReadsBack(const D& data, const std::string& label) {
        D again;
        // The fresh object is cleared before loading, so that a line missing from the saved text
        // cannot be covered by a value set earlier.
        again.clearValues();
        again.loadfromList(linesOf(savedOf(data)));
        // Text is compared, not fields, because a NaN is never equal to itself while its written
        // form is.
        EXPECT_EQ(savedOf(again), savedOf(data)) << label;
    }
};

TEST_F(PageRulesReadBackTest, OddCollarsReadBackAfterEveryGridAndCollarChange) {
    const char* sections[] = {
        "collar type=-7\r\ngrid step=-5\r\ngrid lat/long step=1e308\r\nborder width=-3\r\n",
        "collar type=99\r\ngrid width=1e300\r\ninner collar=nan\r\nouter collar=-1e9\r\n",
        "collar type=5\r\nwith lat/long grid=yes\r\ngrid lat/long step=0.0001\r\nopacity=-40\r\n",
        "",
    };
    for (const char* section : sections) {
        TcollarData data;
        // The empty section tests the values a new object starts with.
        data.loadfromList(linesOf(section));
        TmapGridRules grid(data);
        TcollarRules collar(data, 31);
        // Each text goes into every edit in turn: nothing, no number, negative, zero, close to the
        // largest double, NaN, and two ordinary numbers.
        for (const char* typed : {"", "x", "-1", "0", "1e308", "nan", "3600", "2.5"}) {
            grid.typeGridStep(typed);
            grid.typeLLstep(typed);
            grid.typeGridWidth(typed);
            grid.typeLLwidth(typed);
            collar.typeBorder(typed);
            collar.typeInner(typed);
            collar.typeOuter(typed);
        }
        // -1 and 6 lie just outside the valid types 0 to 5; as 6 comes last, the round trip starts
        // from what the rules make of it.
        for (int type : {-1, 0, 3, 5, 6}) collar.chooseType(type);
        grid.autoGrid(true);
        collar.beforePreview();
        grid.fill();
        collar.fill();
        expectReadsBack(data, section);
    }
}

TEST_F(PageRulesReadBackTest, OddLegendsAndBrokenDefinitionsReadBackAfterEveryPage) {
    // The styles hold a legend with a negative column count and two ranges with unreadable bands
    // or sizes. The third section below names 50002, so the option rules also meet a broken range
    // that does exist.
    load(*roads->fssr,
         "[styles]\r\n1.type=line\r\n1.name=Motorway\r\n"
         "50001.type=legend\r\n50001.item 0=style=nothing,caption=\r\n50001.columns=-4\r\n"
         "50002.type=range\r\n50002.band 0=garbage\r\n50002.legend width=-5\r\n50002.legend height=1e308\r\n"
         "50003.type=range\r\n50003.legend height=nan\r\n");
    const char* sections[] = {
        "option=sideways\r\nlayer=Nowhere\r\nstyles=,,999,abc\r\ncolumns=0\r\npatch width=-8\r\n",
        "predefined=no such key\r\npredefined layer=Gone\r\ncolumns=77\r\n",
        "predefined=50002\r\npredefined layer=Roads\r\n",
        "option=selected\r\nlayer=Roads\r\nstyles=1,1,1\r\n",
    };
    for (const char* section : sections) {
        TlegData data;
        data.loadfromList(linesOf(section));
        TlegendOptionRules option(data, map.get(), 4);
        for (std::size_t i = 0; i < option.entries.size(); ++i) option.chooseEntry(static_cast<int>(i));
        option.clickPredefined(true);
        // With no layers this passes -1, which the rules must accept as well.
        option.chooseLayer(static_cast<int>(option.layers.size()) - 1);
        // The data is checked here while a predefined legend is chosen, before the next click
        // turns it back to a dynamic one for the other two pages.
        expectReadsBack(data, std::string("option ") + section);
        option.clickDynamic(true);
        TlegendItemsRules items(data, map.get());
        // The loop runs one past each end, so the first and last indexes name no layer.
        for (int i = -1; i <= static_cast<int>(items.layers.size()); ++i) items.chooseLayer(i);
        for (int i = -1; i <= 4; ++i) items.chooseOption(i);
        // Style 1 was loaded above, while "nothing" is no style at all.
        items.tickStyles({"1", "nothing"});
        items.setFlag(9, true);
        TlegendStyleRules style(data);
        style.chooseColumns(9);
        style.typePatch("1e308");
        style.typeTitle("a|b");
        expectReadsBack(data, section);
    }
}

}  // namespace
