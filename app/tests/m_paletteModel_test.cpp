// The palette's decisions: which tools show it and where each tool's tab lands, the typed style
// number in its type's band, the data rows loaded, applied and copied, and held objects that
// are forgotten once their array changes or goes.
#include "app/m_paletteModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/testing/foundation_fixture.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// kPolygon, kLine, kPoint, kText, kEdit and kPicker are the tools the palette can show itself for;
// kPan and kData are here for the refusals. The numbers are passed to the rules as they stand, so
// they must stay equal to the program's own tool numbers.
constexpr int kPolygon = 6, kLine = 7, kPoint = 8, kText = 11, kEdit = 12, kPicker = 19, kPan = 1, kData = 3;

struct ShowCase {
    int tool;
    int polygonMode;
    const char* unticked;  // a preference set to no, or empty
    bool showing;
    const char* caption;
};

TEST(PaletteRules, ToolsShowThePaletteByPreferenceAndPolygonMode) {
    const ShowCase cases[] = {
        {kPolygon, 1, "", true, "Polygon style palette"},
        {kPolygon, 3, "", false, "Polygon style palette"},  // erase mode hides it
        {kPolygon, 4, "", false, "Polygon style palette"},  // modify mode too
        {kPolygon, 1, "show polygon palette", false, "Polygon style palette"},
        {kLine, 1, "", true, "Line style palette"},
        {kLine, 1, "show line palette", false, "Line style palette"},
        {kPoint, 3, "", true, "Point style palette"},  // the mode is the polygon tool's only
        {kText, 1, "show text palette", false, "Text style palette"},
        {kEdit, 1, "", true, "Style palette"},
        {kEdit, 1, "show edit palette", false, "Style palette"},
        {kPicker, 4, "show edit palette", true, "Palette"},  // always
        {kPan, 1, "", false, ""},
        {kData, 1, "", false, ""},
    };
    for (const ShowCase& c : cases) {
        std::map<std::string, int> asked;
        // Stands in for the stored preferences: it answers no only for the key named in the case.
        // The comparison is by contents, since key is a std::string, so a misspelt key in the
        // table would read as yes and fail the hidden cases.
        const auto read = [&](const std::string& key, bool fallback) {
            ++asked[key];
            EXPECT_TRUE(fallback) << key;  // every key defaults to yes
            return key != c.unticked;
        };
        const TpaletteShow shown = paletteShowFor(c.tool, c.polygonMode, read);
        EXPECT_EQ(shown.showing, c.showing) << c.tool << " mode " << c.polygonMode << " " << c.unticked;
        EXPECT_EQ(shown.caption, c.caption) << c.tool;
    }
}

TEST(PaletteRules, ToolsTakeTheirTabsTheEditToolLeavesTheDataTab) {
    struct Case {
        int tool, selected, tab;
    };
    // The selected tab is the one open before the tool is taken. The first four rows start on a
    // tab that is not the tool's own, so they pass only if the tool decides. The edit and picker
    // rows keep the tab they had, apart from the edit tool on the data tab, which goes to polygon.
    const Case cases[] = {
        {kPolygon, paletteTab::data, paletteTab::polygon}, {kLine, paletteTab::point, paletteTab::line},
        {kPoint, paletteTab::polygon, paletteTab::point},  {kText, paletteTab::line, paletteTab::text},
        {kEdit, paletteTab::data, paletteTab::polygon},    {kEdit, paletteTab::line, paletteTab::line},
        {kPicker, paletteTab::data, paletteTab::data},     {kPicker, paletteTab::text, paletteTab::text},
    };
    for (const Case& c : cases) EXPECT_EQ(paletteTabOfTool(c.tool, c.selected), c.tab) << c.tool << " on " << c.selected;

    for (int tool : {kPolygon, kLine, kPoint, kText, kEdit}) EXPECT_FALSE(paletteChooserShown(tool)) << tool;
    for (int tool : {kPicker, kPan, kData}) EXPECT_TRUE(paletteChooserShown(tool)) << tool;
    EXPECT_TRUE(paletteShowsTabs(kEdit) && paletteShowsTabs(kPicker));
    EXPECT_FALSE(paletteShowsTabs(kLine));
    // The polygon tool acts again (its mode may have changed); others only on a change.
    EXPECT_TRUE(paletteActsOnTool(kPolygon, kPolygon));
    EXPECT_FALSE(paletteActsOnTool(kLine, kLine));
    EXPECT_TRUE(paletteActsOnTool(kLine, kPoint));
    // Indexed by tab, so the order here is the order of the tab numbers. The loop runs to
    // paletteTab::count, so a new tab needs an entry here or the read goes past the end. The last
    // entry, 0, is a tab without an object type of its own.
    const int obTypes[] = {6, 2, 1, 20, 0};
    for (int tab = 0; tab < paletteTab::count; ++tab) EXPECT_EQ(paletteTabObType(tab), obTypes[tab]);
    EXPECT_EQ(paletteTabIds[paletteTab::data], 63);
}

TEST(PaletteRules, TypedStyleNumbersLandInTheBandOfTheTargetsType) {
    struct Case {
        const char* text;
        int obType, number;
    };
    // The results fit the remainder by 10000 plus the band's start: 12345 gives 2345, then 12345
    // for type 2 (10000), 22345 for type 1 (20000) and 32345 for type 20 (30000), while type 6
    // starts at 0. Text that is no whole number, is negative or does not fit an int counts as 0,
    // so it lands on the band's first number. 40000 also leaves 0 and gives 10000.
    const Case cases[] = {
        {"12345", 2, 12345}, {"12345", 1, 22345}, {"12345", 6, 2345}, {"12345", 20, 32345},
        {"12345", 17, 2345},  // other types get no band
        {"abc", 2, 10000},    {"", 1, 20000},     {" 7 ", 6, 7},      {"+8", 6, 8},
        {"12a", 2, 10000},    {"1.5", 2, 10000},  {"-5", 2, 10000},  // never below the band
        {"99999999999", 1, 20000}, {"2147483647", 6, 3647}, {"40000", 2, 10000},
    };
    for (const Case& c : cases) EXPECT_EQ(paletteStyleNumber(c.text, c.obType), c.number) << c.text << " " << c.obType;
}

TEST(PaletteRules, DefaultStylesOfTheFourTypesOnly) {
    Tstylesetrec set;
    EXPECT_TRUE(paletteSetDefaultStyle(set, 2, 10007));
    EXPECT_TRUE(paletteSetDefaultStyle(set, 20, 30002));
    EXPECT_EQ(set.linestyleID, "10007");
    EXPECT_EQ(set.textstyleID, "30002");
    // The two IDs not set so far are joined, so one comparison shows that the refused type 17
    // wrote to neither.
    const std::string before = set.polystyleID + set.pointstyleID;
    EXPECT_FALSE(paletteSetDefaultStyle(set, 17, 40001));
    EXPECT_EQ(set.polystyleID + set.pointstyleID, before);
}

// One array with two columns and the rows built for it. The columns are added before setLay, so
// each test starts with four rows, none of them selected: caption, style number, column 0 and
// column 1.
class PaletteRowsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        layer.addColumn("name", "", 1);
        layer.addColumn("height", "", 1);
        rows.setLay(&layer);
    }
    // Adds an object to the layer and returns a reference to it; the array keeps ownership, so the
    // reference is good only until the object is deleted. Every type gets the same two points,
    // because these tests look at values and not at shapes.
    Tgob& object(int obType, int style, const std::string& caption) {
        Tgob& g = *layer.getItem(layer.add(obType, Txyvalues{{0, 0}, {1, 1}}));
        g.styleNumber = style;
        g.setCaption(caption);
        return g;
    }
    // Looks a row up by what it stands for and not by its place: a column's index, or one of the
    // two constants for caption and style. The reference points into rows.rows, so fetch it again
    // after setLay. A missing row throws, which fails the test.
    TpalRow& row(int findex) {
        for (TpalRow& r : rows.rows)
            if (r.findex == findex) return r;
        throw std::out_of_range("row");
    }
    TgobArray layer;
    TpalRows rows;
};

TEST_F(PaletteRowsTest, RowsCaptionStyleThenColumnsNoneForSeveralFiles) {
    ASSERT_EQ(rows.rows.size(), 4u);
    EXPECT_EQ(rows.rows[0].name, "Default caption");
    EXPECT_EQ(rows.rows[0].findex, TpalRows::captionRow);
    EXPECT_EQ(rows.rows[1].name, "Style number");
    EXPECT_EQ(rows.rows[1].findex, TpalRows::styleRow);
    EXPECT_EQ(rows.rows[2].name, "name");
    EXPECT_EQ(rows.rows[3].findex, 1);
    rows.setLay(nullptr);  // a layer of two files
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[1].findex, TpalRows::styleRow);
}

TEST_F(PaletteRowsTest, TheStyleNumberRowAppliesIntoEachTypesBand) {
    struct Case {
        int obType, number;
    };
    for (const Case c : {Case{2, 12345}, Case{1, 22345}, Case{6, 2345}, Case{20, 32345}}) {
        Tgob& g = object(c.obType, 0, "old");
        // The whole row is replaced on each pass, with its selection on and the typed text last.
        // With one row selected, apply leaves the others alone; with none selected, load and copy
        // take every row.
        row(TpalRows::styleRow) = {"Style number", TpalRows::styleRow, true, "12345"};
        rows.apply(g);
        EXPECT_EQ(g.styleNumber, c.number) << c.obType;
        EXPECT_EQ(g.caption(), "old");  // the caption row was not selected
    }
}

TEST_F(PaletteRowsTest, LoadSelectsAllWhenNoneThenApplyWritesTheSelectedRows) {
    // A polygon with a number from the line band, 10042, shows that the row displays only the part
    // within the band, 42. The line below then puts that 42 back into its own band, 10000 + 42.
    Tgob& source = object(6, 10042, "Wood|north");
    source.setcol(1, "12,5");
    rows.load(source);
    for (const TpalRow& r : rows.rows) EXPECT_TRUE(r.sel) << r.name;
    EXPECT_EQ(row(TpalRows::styleRow).text, "42");
    EXPECT_EQ(row(TpalRows::captionRow).text, "Wood|north");
    EXPECT_EQ(row(0).text, "");  // the object holds fewer values
    EXPECT_EQ(row(1).text, "12,5");

    Tgob& target = object(2, 10001, "line");
    target.setcol(0, "gone");
    target.setcol(1, "kept");
    row(0).text = "";  // an empty text is stored as it is
    row(1).sel = false;
    rows.apply(target);
    EXPECT_EQ(target.caption(), "Wood|north");
    EXPECT_EQ(target.styleNumber, 10042);
    EXPECT_EQ(target.getcol(0), "");
    EXPECT_EQ(target.getcol(1), "kept");  // its row was not selected
}

TEST_F(PaletteRowsTest, CopyTakesTheSelectedValuesAndPadsTheTarget) {
    Tgob& source = object(1, 20005, "well");
    source.setcol(1, "30");
    Tgob& target = object(1, 20009, "spring");
    rows.copy(source, target);  // nothing selected: every row
    EXPECT_EQ(target.styleNumber, 20005);
    EXPECT_EQ(target.caption(), "well");
    // The target had no data values. Copying column 1 needs a place for column 0 too, so the list
    // grows to two entries, the first of them empty.
    ASSERT_EQ(target.dataList.count(), 2);
    EXPECT_EQ(target.getcol(0), "");
    EXPECT_EQ(target.getcol(1), "30");

    // From here only the caption is selected. The source's style is changed as well, so the target
    // keeping 20005 proves that the style row was skipped.
    for (TpalRow& r : rows.rows) r.sel = r.findex == TpalRows::captionRow;
    source.setCaption("pump");
    source.styleNumber = 20001;
    rows.copy(source, target);
    EXPECT_EQ(target.caption(), "pump");
    EXPECT_EQ(target.styleNumber, 20005);
}

TEST_F(PaletteRowsTest, HeldObjectsAreForgottenWhenTheirArrayChangesOrGoes) {
    Tgob& a = object(6, 1, "a");
    Tgob& b = object(6, 2, "b");
    TgobArray other;
    // get is handed the arrays that still exist and gives the object back only if its own array is
    // among them and has not changed since hold.
    const TgobArray* alive[] = {&other, &layer};
    TheldGob held;
    EXPECT_EQ(held.get(alive), nullptr);
    held.hold(&b, &layer);
    EXPECT_EQ(held.get(alive), &b);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool kept;
    };
    // Each change runs once, in this order. The first deletes a, so a must not be used after it.
    const Case cases[] = {
        {"another object deleted", [&] { layer.Delete(layer.IndexOf(&a)); }, false},
        {"an object added", [&] { object(2, 3, "c"); }, false},
        {"the array gone", [&] { alive[1] = &other; }, false},
        {"nothing changed", [] {}, true},
    };
    for (const Case& c : cases) {
        // Put back for each case, since the case of the array gone overwrites this entry.
        alive[1] = &layer;
        // The object is added before hold: an addition after it would itself count as a change and
        // make even the last case fail.
        Tgob& g = object(6, 4, c.what);
        held.hold(&g, &layer);
        c.change();
        EXPECT_EQ(held.get(alive) != nullptr, c.kept) << c.what;
        // Asked after get, so it shows that a refused object is really let go and not just
        // withheld for that call.
        EXPECT_EQ(held.empty(), !c.kept) << c.what;
    }
    held.hold(&b, &layer);
    // b is freed here while held still has its address, so get has to refuse it from the array's
    // state, without reading the object.
    layer.Delete(layer.IndexOf(&b));  // the held object itself, freed
    EXPECT_EQ(held.get(alive), nullptr);
}

}  // namespace
