// Legend definitions: the definition text, items and the filter by styles in use.
#include <gtest/gtest.h>

#include <string>

#include "style/i_legend.h"
#include "style_fixture.h"

namespace {

using LegendTest = StyleTest;

// Splits the text at its line breaks, so "1\r\n2" becomes a list of the two style numbers 1 and 2;
// the SetUsed test builds both of its lists this way.
TStringList listOf(const std::string& text) {
    TStringList list;
    list.setText(text);
    return list;
}

TEST_F(LegendTest, NewLegendWritesFourLines) {
    Tlegend legend;
    legend.name = "Key";
    // Taken from styleman at run time, because an untouched legend writes this default into both
    // of its font lines and a literal name would tie the test to one setup.
    const std::string font = styleman->defFontName;  // the widget-free interface font
    EXPECT_EQ(legend.getDef(), "type=legend\r\nname=Key\r\nfont=" + font + "\r\ntitle font=" + font + "\r\n");
}

TEST_F(LegendTest, DefinitionsReadBackUnchanged) {
    // The text already has the form getDef writes, with its key order, six decimals and no type on
    // an item of type 6, because the last check compares it whole.
    const std::string text =
        "type=legend\r\nname=Key\r\ntitle=Land use\r\ncolumns=2\r\nback colour=255:50\r\nbold=yes\r\n"
        "italic=yes\r\ntitle bold=yes\r\ntitle italic=yes\r\ntitle centre=yes\r\nwith column lines=no\r\n"
        "column width=40.000000\r\npatch width=12.500000\r\nfont=Serif\r\ntitle font=Sans\r\n"
        "font colour=16711680:80\r\ntitle font colour=0:50\r\nfont size=2.500000\r\ntitle font size=2.000000\r\n"
        "item 1=style=\"12\",caption=\"Woods, mixed\",subcaption=\"old\"\r\n"
        "item 2=style=\"10001\",type=line,caption=\"Road\"\r\n"
        "item 3=type=column break\r\n"
        "item 4=style=\"7\",type=point\r\n";
    Tlegend legend;
    legend.setDef(text);
    ASSERT_EQ(legend.count(), 4);
    EXPECT_EQ(legend.item(0).caption, "Woods, mixed");
    // Item 1 names no type and reads as 6, polygon. item() counts from 0 while the keys count from
    // 1.
    EXPECT_EQ(legend.item(0).obtype, 6);
    EXPECT_EQ(legend.item(1).obtype, 2);
    EXPECT_EQ(legend.item(2).obtype, TlegendItem::columnBreak);
    EXPECT_EQ(legend.backcolour, 255);
    EXPECT_EQ(legend.backtint, 50);
    EXPECT_DOUBLE_EQ(legend.titlefontsize, 2);
    EXPECT_EQ(legend.getDef(), text);
}

TEST_F(LegendTest, ValuesReadAsTheirKeysSay) {
    struct Case {
        const char* line;
        TColor back;
        // An obtype of -1 marks a line that gives no item; its caption is then not looked at.
        int tint, obtype;
        const char* caption;
    };
    // A colour without ":tint" gets tint 100. An untouched legend has back colour 0xFFFFFF at 100,
    // which is how a key that was not recognised shows. "item 7" alone still gives a single item,
    // so the number in the key does not set the count.
    const Case cases[] = {
        {"back colour=255", 255, 100, -1, ""},
        {"back colour=255:50", 255, 50, -1, ""},
        {"back colour=-1", -1, 100, -1, ""},
        {"item 7=type=column break", 0xFFFFFF, 100, TlegendItem::columnBreak, ""},
        {"item 1=style=\"3\",type=no such type", 0xFFFFFF, 100, 6, ""},
        {"item 1=style=\"3\",caption=\"a, b\"", 0xFFFFFF, 100, 6, "a, b"},
        {"item 1=style=\"3\",caption=\"say \"\"hi\"\"\"", 0xFFFFFF, 100, 6, "say \"hi\""},
        {"Back colour=255", 0xFFFFFF, 100, -1, ""},  // keys keep their case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Tlegend legend;
        legend.setDef(c.line);
        EXPECT_EQ(legend.backcolour, c.back);
        EXPECT_EQ(legend.backtint, c.tint);
        // Stops the case here if the count is wrong, before item(0) is read from an empty legend.
        ASSERT_EQ(legend.count(), c.obtype < 0 ? 0 : 1);
        if (c.obtype < 0) continue;
        EXPECT_EQ(legend.item(0).obtype, c.obtype);
        EXPECT_EQ(legend.item(0).caption, c.caption);
    }
}

TEST_F(LegendTest, ItemsAreAddedMovedAndRemoved) {
    Tlegend legend;
    EXPECT_EQ(legend.add(), 0);
    EXPECT_EQ(legend.add(), 1);
    // The address follows one item through the changes: the swap takes it from 0 to 1, and
    // removing its neighbour at 0 brings it back to 0.
    TlegendItem* first = &legend.item(0);
    legend.swap(0, 1);
    EXPECT_EQ(legend.IndexOf(first), 1);
    legend.remove(0);
    EXPECT_EQ(legend.IndexOf(first), 0);
    TlegendItem stranger;
    EXPECT_EQ(legend.IndexOf(&stranger), -1);
}

TEST_F(LegendTest, SetUsedHidesItemsOutsideTheLists) {
    struct Case {
        const char* used;    // nullptr: no list
        const char* wanted;  // nullptr: no list
        // One character per item in legend order, 1 for shown and 0 for hidden; the third is the
        // column break.
        const char* visible;
        bool empty;
    };
    // An item has to be in both lists when both are given: used 1 and 2 with wanted 2 leaves 010.
    // The column break has no style, so a single list is enough to hide it.
    const Case cases[] = {
        {"1\r\n2", nullptr, "110", false}, {"9", nullptr, "000", true},     {nullptr, "2", "010", false},
        {"1\r\n2", "2", "010", false},     {nullptr, nullptr, "111", false}, {"1", "2", "000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.used ? c.used : "-") + " / " + (c.wanted ? c.wanted : "-"));
        Tlegend legend;
        legend.setDef("item 1=style=\"1\"\r\nitem 2=style=\"2\"\r\nitem 3=type=column break");
        const TStringList wanted = listOf(c.wanted ? c.wanted : "");
        // Set before setUsed, after which the result is read. setUsed is called even without a
        // used list, and the wanted list then decides alone.
        if (c.wanted) legend.setWantedStyles(&wanted);
        const TStringList used = listOf(c.used ? c.used : "");
        legend.setUsed(c.used ? &used : nullptr);
        std::string visible;
        for (int i = 0; i < legend.count(); ++i) visible += legend.item(i).hidden ? '0' : '1';
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(legend.empty(), c.empty);
    }
    Tlegend none;  // no items: empty keeps its value
    const TStringList used = listOf("1");
    none.setUsed(&used);
    EXPECT_FALSE(none.empty());
}

}  // namespace
