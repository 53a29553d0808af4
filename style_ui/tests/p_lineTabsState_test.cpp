// The symbols along lines and in fills, the line ends and the line tabs' states: what each
// shows from the resolved style and the lines each change writes.
#include <gtest/gtest.h>

#include "style_ui/p_lineTabsState.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Checks the states behind the line tabs without building a form. TlineSymbolsState and
// TlineEndState are bound to a resolved style with setsd, read it for display and write changes
// through item.ed under the key they were made with; TlineTabsState answers from the style alone
// which tabs are offered or greyed. The set below covers lines with and without a line part and
// polygons with and without symbols. Opening a style empties the list of written lines, so an
// expected list covers the changes since the latest open.
const char* kLineTabsSet =
    "[styles]\n"
    "10001.type=line\n10001.name=Plain\n"
    "10002.type=line\n10002.name=Beads\n10002.line.type=symbol\n10002.line.spacing=6\n"
    "10002.line.symbol orientation=horizontal axis follows line\n10002.line.finish.type=roundabout\n"
    "10003.type=line\n10003.name=Solid\n10003.line.type=solid\n"
    "1.type=polygon\n1.name=Dotted\n1.fill.type=symbols\n1.fill.symbol.spacing=5\n1.fill.randomness=30\n"
    "1.fill.symbols spill out=yes\n"
    "2.type=polygon\n2.name=Plain\n";

class LineTabsTest : public StyleEditorTest {};

TEST_F(LineTabsTest, SymbolsShowTheLineOrFillTheyRepeat) {
    struct {
        int style;
        const char* key;
        bool spacingShown;
        const char* spacing;
        const char* orientation;
        bool spills;
        int randomness;
    } cases[] = {
        {10001, "line", true, "3.00", "upright", false, 0},  // no line part: the default line
        {10002, "line", true, "6.00", "horizontal axis follows line", false, 0},
        {1, "fill", true, "5.00", "upright", true, 30},
        {2, "fill", false, "kept", "upright", false, 0},  // no first symbol: the edit keeps its text
    };
    for (const auto& c : cases) {
        TlineSymbolsState s(item.ed, c.key);
        s.setsd(open(kLineTabsSet, c.style));
        // Reset for every row, so that a state which leaves the text alone can be told from one
        // that fills it. Style 2 returns false and "kept" survives.
        std::string text = "kept";
        EXPECT_EQ(s.spacingText(text), c.spacingShown) << c.style;
        EXPECT_EQ(text, c.spacing) << c.style;
        // orientation() is an index into orientations(), so the keyword is compared and not the
        // position.
        EXPECT_EQ(s.orientations()[static_cast<std::size_t>(s.orientation())].keyword, c.orientation) << c.style;
        EXPECT_EQ(s.spills(), c.spills) << c.style;
        EXPECT_EQ(s.randomness(), c.randomness) << c.style;
        EXPECT_FALSE(s.both()) << c.style;
    }
    EXPECT_TRUE(written().empty());
}

TEST_F(LineTabsTest, SymbolChangesWriteUnderTheirKey) {
    TlineSymbolsState fill(item.ed, "fill");
    fill.setsd(open(kLineTabsSet, 1));
    fill.setBoth(true);
    EXPECT_TRUE(fill.both());  // read again from the style resolved anew
    // Of the four texts "4" alone gets through: zero, a negative number and a non-number write
    // nothing, which is why the list below has a single spacing line.
    for (const char* text : {"0", "-2", "abc", "4"}) fill.setSpacing(text);
    fill.setSquare(true);
    // Randomness is stored as a whole number: 24.6 is rounded to 25, not cut to 24.
    fill.setRandomness(24.6);
    EXPECT_EQ(written(), (S{"fill.has second symbol=yes", "fill.symbol.spacing=4.000000", "fill.square spacing=yes",
                            "fill.randomness=25"}));

    TlineSymbolsState line(item.ed, "line");
    line.setsd(open(kLineTabsSet, 10002));
    EXPECT_FALSE(line.setSpacing("0"));
    EXPECT_TRUE(line.setSpacing("4"));
    line.chooseOrientation(3);
    line.chooseOrientation(4);  // no such entry
    // The spacing key differs by owner: a fill writes "fill.symbol.spacing", a line plain
    // "line.spacing".
    EXPECT_EQ(written(), (S{"line.spacing=4.000000", "line.symbol orientation=symbols at vertices only"}));
    EXPECT_EQ(stored("line.symbol orientation"), "symbols at vertices only");
}

TEST_F(LineTabsTest, EndsShowNoneAtThreeMillimetresWithoutALinePart) {
    Tstyledef* sd = open(kLineTabsSet, 10001);
    for (const char* key : {"line.start", "line.finish"}) {
        TlineEndState end(item.ed, key);
        end.setsd(sd);
        // With no line part there is no end record to point at, so the type and size below are
        // defaults that the state supplies.
        EXPECT_EQ(end.end(), nullptr);
        EXPECT_EQ(end.types()[static_cast<std::size_t>(end.selected())].keyword, "none");
        EXPECT_EQ(end.sizeText(), "3.00");
        EXPECT_FALSE(end.sizeShown());
    }
    TlineEndState finish(item.ed, "line.finish");
    finish.setsd(sd);
    // Entry 6 counted from "none" at 0 is "fine arrow", the last one offered.
    finish.chooseType(6);
    EXPECT_EQ(written(), S{"line.finish.type=fine arrow"});
    EXPECT_TRUE(finish.sizeShown());
    // A second state on the same style: the start can be given a size while its type is still
    // "none", and it writes under its own key.
    TlineEndState start(item.ed, "line.start");
    start.setsd(sd);
    EXPECT_FALSE(start.setSize("x"));
    EXPECT_TRUE(start.setSize("4"));
    EXPECT_EQ(written().back(), "line.start.size=4.000000");
}

TEST_F(LineTabsTest, AnEndTypeTheListLacksSelectsNothingAndKeepsItsSize) {
    TlineEndState finish(item.ed, "line.finish");
    finish.setsd(open(kLineTabsSet, 10002));
    // "roundabout" resolves to code 9, which the seven offered types do not include. The selection
    // is -1 so that no wrong entry appears chosen, and the size stays shown because the type is
    // not "none".
    EXPECT_EQ(finish.typeCode(), 9);
    EXPECT_EQ(finish.selected(), -1);
    EXPECT_TRUE(finish.sizeShown());
    S offered;
    for (const TcodeItem& t : finish.types()) offered.push_back(t.keyword);
    EXPECT_EQ(offered, (S{"none", "blob", "ring", "arrow", "squat arrow", "medium arrow", "fine arrow"}));
}

TEST_F(LineTabsTest, TheTabsFollowTheKindAndTheBaseLineType) {
    struct {
        int style;
        bool endsOffered, symbolsGrayed;
    } cases[] = {{10001, true, true}, {10002, true, false}, {10003, true, true}, {2, false, true}};
    for (const auto& c : cases) {
        Tstyledef* sd = open(kLineTabsSet, c.style);
        EXPECT_TRUE(TlineTabsState::serves(sd));
        EXPECT_EQ(TlineTabsState::state(sd, TlinePage::ends).offered, c.endsOffered) << c.style;
        // The symbols tab is offered for lines and polygons alike; it is greyed unless the base
        // line type is "symbol".
        EXPECT_EQ(TlineTabsState::state(sd, TlinePage::symbols), (TtabState{true, c.symbolsGrayed})) << c.style;
        EXPECT_EQ(TlineTabsState::state(sd, TlinePage::left), TtabState{}) << c.style;
    }
    // The pointer is kept across both changes below, so this also relies on the style object
    // staying in place when a change is resolved again.
    Tstyledef* sd = open(kLineTabsSet, 10003);
    item.ed.setProperty("line.type", "symbol");
    EXPECT_FALSE(TlineTabsState::state(sd, TlinePage::symbols).grayed);
    item.ed.setProperty("line.type", "dashed");
    EXPECT_TRUE(TlineTabsState::state(sd, TlinePage::symbols).grayed);
}

TEST_F(LineTabsTest, ASymbolLineWithoutSymbolKeysGetsEmptyRecordsAndWritesNothing) {
    // The second symbol is switched on but neither symbol has keys, so both records have to be
    // made from nothing.
    Tstyledef* sd = open("[styles]\n10001.type=line\n10001.line.type=symbol\n10001.line.has second symbol=yes\n", 10001);
    EXPECT_TRUE(TlineTabsState::prepareSymbols(sd));
    EXPECT_TRUE(sd->Line->symbol);
    EXPECT_TRUE(sd->Line->symbol2);
    EXPECT_TRUE(written().empty());
    // A solid line needs no symbol records, and the false result says so.
    EXPECT_FALSE(TlineTabsState::prepareSymbols(open(kLineTabsSet, 10003)));
    EXPECT_FALSE(TlineTabsState::serves(open("[styles]\n30001.type=point\n", 30001)));
}

}  // namespace
