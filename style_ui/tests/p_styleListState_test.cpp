// The style list: filters, searches, selection and its commands, copy and paste, new styles,
// moves, deletes, and the set imported and exported.
#include "style_ui/p_styleListState.h"

#include <gtest/gtest.h>

#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_styledef.h"
#include "style/i_stylesetman.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// Drives the state behind the style list without a form and checks it against the style set it
// works on. The fixture builds a set of six styles from the text below and binds the list to it.
// The tests then choose rows, give a command and compare two views: the rows as listed, and the
// styles in the order of the set. The two can differ, because a hidden style stays in the set
// without a row and rows can be filtered and sorted. Commands address rows, so a row index has to
// be looked up again after a change of order.
const char* kListSet =
    "[styles]\n"
    "1.type=polygon\n1.name=Woods\n1.fill.colour=green\n"
    "10001.type=line\n10001.name=Road\n10001.line.width=0.5\n"
    "10002.type=line\n10002.name=Rail\n"
    "20001.type=point\n20001.name=Church\n"
    "30001.type=text\n30001.name=Label\n"
    "10003.type=line\n10003.name=Hidden path\n10003.hide in legends=yes\n";

class StyleListTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        set = setOf(kListSet);
        // Hooked up before the set is bound, yet the refused imports further down end with a count
        // of 0: binding alone does not fire onChanged.
        list.onChanged = [this](TObject*) { ++changes; };
        list.setSSR(set.get());
    }
    // Follows the rows, so filters, searches and sorting show here but not in setNames().
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const auto& row : list.rows()) out.push_back(Tos::ReadS(&row.rec->a, "name", ""));
        return out;
    }
    // Walks the set itself, so Hidden path is included: 6 names at the start, where listed() gives
    // 5.
    std::vector<std::string> setNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < set->getcount(); ++i) out.push_back(nameAt(*set, i));
        return out;
    }
    // A name without a row gives the number of rows, not -1, because std::find then returns end().
    // Among equal names the first row wins. At the start Road gives 1.
    int rowNamed(const std::string& name) const {
        const std::vector<std::string> names = listed();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }

    // Declared before list and so destroyed after it: list works on the bare pointer it got from
    // setSSR and does not own the set.
    std::unique_ptr<Tstylesetrec> set;
    TstyleListState list;
    int changes = 0;
    using S = std::vector<std::string>;
};

TEST_F(StyleListTest, KindsSearchesAndSortsChooseTheRows) {
    EXPECT_EQ(listed(), (S{"Woods", "Road", "Rail", "Church", "Label"}));  // hidden styles are not listed
    // Kinds go by number: 6 polygon, 2 line, 1 point, 20 text. Hiding 2 drops Road and Rail.
    list.showKind(2, false);
    EXPECT_EQ(listed(), (S{"Woods", "Church", "Label"}));
    // Kind 2 is still off from above, so these three leave no kind to list.
    for (const int kind : {1, 6, 20}) list.showKind(kind, false);
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(list.commands().listShown);  // "No styles found"
    for (const int kind : {1, 2, 6, 20}) list.showKind(kind, true);
    // A plain search matches the start of the name, whatever the case: Church has an r too, but
    // further in, and is left out.
    list.setNameSearch("r");
    EXPECT_EQ(listed(), (S{"Road", "Rail"}));
    // With the leading * the text may stand anywhere, so Label joins the rows.
    list.setNameSearch("*a");
    EXPECT_EQ(listed(), (S{"Road", "Rail", "Label"}));
    // 10001 and 10002 fit. 10003 would as well, but a search does not bring a hidden style back.
    list.setNumberSearch("1000");
    EXPECT_EQ(list.nameSearch(), "");  // the searches exclude each other
    EXPECT_EQ(listed(), (S{"Road", "Rail"}));
    list.setNameSearch("w");
    EXPECT_EQ(list.numberSearch(), "");
    EXPECT_EQ(listed(), (S{"Woods"}));
    list.setNameSearch("*");
    list.setSortByName(true);
    EXPECT_EQ(listed(), (S{"Church", "Label", "Rail", "Road", "Woods"}));
    // Row 4 is now Woods, number 1: rows are counted in sorted order.
    EXPECT_EQ(list.numberText(4), "1");
}

TEST_F(StyleListTest, CommandsFollowTheSelection) {
    struct {
        std::vector<int> rows;
        int current;
        bool withBuffer;
        TstyleListCommands expected;
    } cases[] = {
        {{}, -1, false, {false, false, false, false, false, false, false, 0, true}},
        {{}, -1, true, {false, false, false, false, true, false, false, 0, true}},
        {{0}, 0, true, {true, true, true, true, true, false, true, 1, true}},
        {{4}, 4, false, {true, true, true, true, false, true, false, 1, true}},
        {{1, 2}, 1, true, {false, true, true, true, false, false, false, 2, true}},
    };
    for (const auto& c : cases) {
        TstyleListState fresh;  // a buffer of its own
        fresh.setSSR(set.get());
        if (c.withBuffer) {
            // Row 3 only serves to fill the buffer; the select below replaces this selection
            // before the commands are read.
            fresh.click(3);
            fresh.copySelection();
        }
        fresh.select(c.rows, c.current);
        // One string for each set of commands, so a failure prints both in full. Row 0 with a
        // filled buffer gives "1111101 1 Delete style": only up is 0.
        const auto text = [](const TstyleListCommands& k) {
            return std::to_string(k.editTab) + std::to_string(k.del) + std::to_string(k.copy) + std::to_string(k.cut) +
                   std::to_string(k.paste) + std::to_string(k.up) + std::to_string(k.down) + " " +
                   std::to_string(k.selected) + " " + deleteCaption(k);
        };
        EXPECT_EQ(text(fresh.commands()), text(c.expected)) << c.rows.size() << " " << c.current << " " << c.withBuffer;
        // Two selected rows have a current row but no edited style, so edited() may be null
        // although current is 1.
        EXPECT_EQ(fresh.edited() != nullptr, c.expected.editTab);
    }
    TstyleListState two;
    two.setSSR(set.get());
    two.select({1, 2}, 1);
    EXPECT_EQ(deleteCaption(two.commands()), "Delete styles (2)");
    two.click(1);
    EXPECT_EQ(deleteCaption(two.commands()), "Delete style");
}

TEST_F(StyleListTest, PasteGoesAfterTheCurrentStyleOrFirstAndRenamesTwins) {
    list.click(rowNamed("Road"));
    list.copySelection();
    const Tstylerec* road = list.edited();
    // Each paste goes right after Road, which stays current, so the later copy lands in front of
    // the earlier one: Road, Road (2), Road (1).
    ASSERT_TRUE(list.paste());
    ASSERT_TRUE(list.paste());
    EXPECT_EQ(setNames(), (S{"Woods", "Road", "Road (2)", "Road (1)", "Rail", "Church", "Label", "Hidden path"}));
    EXPECT_EQ(list.edited(), road);  // the current style stays
    const int first = set->IndexOf(2, "Road (1)"), second = set->IndexOf(2, "Road (2)");
    for (const int at : {first, second}) {  // new numbers of the line band
        // Whole-number division leaves the band: 10001 / 10000 is 1, and a point's 20001 would
        // give 2.
        EXPECT_EQ(styleNumberOf(set->list[at]) / 10000, 1);
        // A number already used further up would be found there first and give a smaller index, so
        // this shows the number is unique.
        EXPECT_EQ(set->list.indexOf(set->list[at]), at);
    }
    EXPECT_EQ(Tos::ReadS(&set->getrec(second)->a, "line.width", ""), "0.5");
    EXPECT_EQ(list.bufferCount(), 1);  // the buffer stays filled
    list.select({}, -1);
    // With no current style the copy goes to index 0. Road, (1) and (2) are taken, which makes it
    // Road (3).
    list.paste();
    EXPECT_EQ(nameAt(*set, 0), "Road (3)");
    // One call for each of the three pastes; filling the buffer changes nothing in the set.
    EXPECT_EQ(changes, 3);
}

TEST_F(StyleListTest, CutTakesTheStylesOutAndPastesThemBack) {
    list.select({rowNamed("Road"), rowNamed("Church")}, rowNamed("Road"));
    list.cutSelection();
    EXPECT_EQ(listed(), (S{"Woods", "Rail", "Label"}));
    EXPECT_EQ(list.selectedCount(), 0);
    list.click(rowNamed("Woods"));
    // Both styles return in their old order and under their old names: the cut removed them from
    // the set, so there are no twins to rename.
    list.paste();
    EXPECT_EQ(setNames(), (S{"Woods", "Road", "Church", "Rail", "Label", "Hidden path"}));
}

TEST_F(StyleListTest, NewStylesAndCopiesFollowTheModel) {
    list.click(rowNamed("Road"));
    EXPECT_EQ(list.asCopyCaption(), "As copy of \"Road\"");
    const Tstylerec* copy = list.newCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(setNames(), (S{"Woods", "Road", "Road (1)", "Rail", "Church", "Label", "Hidden path"}));
    EXPECT_EQ(styleNumberOf(copy->uid) / 10000, 1);
    EXPECT_EQ(set->list.indexOf(copy->uid), set->IndexOf(2, "Road (1)"));  // a number of its own
    EXPECT_EQ(copy->obType, 2);
    EXPECT_EQ(Tos::ReadS(&copy->a, "line.width", ""), "0.5");
    EXPECT_EQ(list.edited(), copy);  // the new style is current
    // Unlike paste, newCopy makes its copy current, so Road has to be clicked again for the next
    // copy to start from it.
    list.click(rowNamed("Road"));
    EXPECT_EQ(Tos::ReadS(&list.newCopy()->a, "name", ""), "Road (2)");
    list.select({}, -1);
    EXPECT_EQ(list.asCopyCaption(), "");
    // Without a current style there is nothing to copy. The call returns null and does not fire
    // onChanged, so the count below is two copies and one new style.
    EXPECT_EQ(list.newCopy(), nullptr);
    // A new style goes to the end of the set, even behind the hidden one, and gets a number in the
    // text band other than Label's 30001.
    const Tstylerec* fresh = list.newStyle(20);
    EXPECT_EQ(nameAt(*set, set->getcount() - 1), "New");
    EXPECT_EQ(styleNumberOf(fresh->uid) / 10000, 3);
    EXPECT_NE(fresh->uid, "30001");
    EXPECT_EQ(changes, 3);
}

TEST_F(StyleListTest, MovesSwapTheStylesInTheSet) {
    list.click(rowNamed("Rail"));
    // Rail trades places with Road, and the current row follows it from 2 to 1.
    EXPECT_TRUE(list.moveUp());
    EXPECT_EQ(setNames(), (S{"Woods", "Rail", "Road", "Church", "Label", "Hidden path"}));
    EXPECT_EQ(list.current(), 1);
    list.setSortByName(true);  // Church Label Rail Road Woods
    list.click(rowNamed("Road"));
    EXPECT_TRUE(list.moveDown());  // swaps with Woods, not a neighbour in the set
    // Woods was at index 0 and Road at 2. They trade exactly these places, and Rail between them
    // stays.
    EXPECT_EQ(setNames(), (S{"Road", "Rail", "Woods", "Church", "Label", "Hidden path"}));
    EXPECT_FALSE(list.moveDown());  // the last row
    list.select({0, 1}, 0);
    // Two selected rows do not move, and a refused move does not fire onChanged, so the count
    // stays at 2.
    EXPECT_FALSE(list.moveUp());
    EXPECT_EQ(changes, 2);
}

TEST_F(StyleListTest, DeletingTheLastRowMakesTheNewLastCurrent) {
    list.click(4);
    list.deleteSelection();
    EXPECT_EQ(listed(), (S{"Woods", "Road", "Rail", "Church"}));
    EXPECT_EQ(list.current(), 3);
    EXPECT_EQ(Tos::ReadS(&list.edited()->a, "name", ""), "Church");
    list.click(1);
    list.deleteSelection();
    EXPECT_EQ(Tos::ReadS(&list.edited()->a, "name", ""), "Rail");  // the next row
    // These are all the rows left. Hidden path has no row to select, so it survives and the list
    // ends without a current row.
    list.select({0, 1, 2}, 0);
    list.deleteSelection();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(list.current(), -1);
    EXPECT_EQ(setNames(), (S{"Hidden path"}));
    EXPECT_EQ(changes, 3);
}

TEST_F(StyleListTest, ARenumberedStyleShowsItsNewNumber) {
    list.click(rowNamed("Road"));
    const int at = set->IndexOf(10001);
    // The number stands in two places, the set's list and the uid of the record at the same index.
    // Both must change together before numbersChanged() is called.
    set->list.set(at, "10012");
    set->getrec(at)->uid = "10012";
    list.numbersChanged();
    EXPECT_EQ(list.numberText(rowNamed("Road")), "10012");
}

TEST_F(StyleListTest, ExportSelectedWritesOnlyThoseStylesAsATable) {
    // No row is current here: the export goes by the selected rows alone.
    list.select({rowNamed("Road"), rowNamed("Church")}, -1);
    const std::string csv = file("chosen.csv"), styles = file("chosen.QVstyles");
    // The file extension chooses the format: .csv writes a table, .QVstyles a style set.
    ASSERT_TRUE(list.exportSelected(csv));
    ASSERT_TRUE(list.exportSelected(styles));
    // Python's csv module reads the table back, so the check does not lean on the program's own
    // reader. Columns are found by their headings, and all rows are printed on one line.
    const std::vector<std::string> rows = pythonReadings(
        "import csv,sys\n"
        "rows=list(csv.DictReader(open(sys.argv[1],newline='')))\n"
        "print(';'.join(r['id']+','+r['type']+','+r['name'] for r in rows))\n",
        {csv});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "10001,line,Road;20001,point,Church");
    Tstylesetrec back(styles);
    EXPECT_EQ(back.getcount(), 2);
    EXPECT_EQ(nameAt(back, 1), "Church");
    EXPECT_EQ(set->getcount(), 6);  // the set itself is untouched
}

TEST_F(StyleListTest, ImportingTheDefaultSetKeepsTheSetsOwnFile) {
    os->WriteTextFile(os->basedir() + "default styles.QVstyles",
                      "[styles]\n5.type=polygon\n5.name=Default fill\n10005.type=line\n10005.name=Default line\n");
    const std::string own = file("own.QVstyles");
    set->setFileName(own);
    int reloads = 0;
    list.onReload = [&reloads](TObject*) { ++reloads; };
    ASSERT_TRUE(list.importSet(""));
    EXPECT_EQ(setNames(), (S{"Default fill", "Default line"}));
    EXPECT_EQ(listed(), (S{"Default fill", "Default line"}));
    // The import fills the same set object with new styles. It keeps its own file name and is
    // marked as changed.
    EXPECT_EQ(set->fileName(), own);
    EXPECT_TRUE(set->changed);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(changes, 1);
    set->changed = false;
}

TEST_F(StyleListTest, RefusedImportsAndExportsLeaveTheSetAsItWas) {
    const std::string own = file("own.QVstyles"), plain = file("plain.ini"), bad = file("bad.csv");
    // Only the name is set; the file is not written. The first refusal below is still about
    // importing into itself, so the names are compared before the file is looked for.
    set->setFileName(own);
    os->WriteTextFile(plain, "[other]\na=1\n");
    // The heading has neither the id nor the type column that an exported table carries.
    os->WriteTextFile(bad, "name,colour\nx,y\n");
    TreportRecorder recorder;
    EXPECT_FALSE(list.importSet(own));
    EXPECT_FALSE(list.exportSet(own));
    EXPECT_FALSE(list.importSet(plain));
    EXPECT_FALSE(list.importSet(bad));
    // A missing file gets the same report as a file without a styles section.
    EXPECT_FALSE(list.importSet(file("missing.QVstyles")));
    const std::vector<Treport> expected = {
        {TreportKind::error, "You cannot import a file into itself"},
        {TreportKind::error, "You cannot export a file to itself"},
        {TreportKind::error, "This file does not contain a style set"},
        {TreportKind::error, "Invalid format"},
        {TreportKind::error, "This file does not contain a style set"},
    };
    EXPECT_EQ(recorder.reports, expected);
    EXPECT_EQ(set->getcount(), 6);
    EXPECT_FALSE(os->FileExists(own));
    EXPECT_EQ(changes, 0);
}

TEST_F(StyleListTest, ExportWithoutANameMakesTheDefaultSetACopy) {
    Tstylesetrec defaults;
    // The manager gets the address of a local, so the pointer is reset below before defaults goes
    // out of scope.
    styleman->styleSetMan->defaultSSR = &defaults;
    EXPECT_TRUE(list.exportSet(""));
    styleman->styleSetMan->defaultSSR = nullptr;
    // All six styles arrive, the hidden one included: a whole export goes by the set, not by the
    // rows.
    EXPECT_EQ(defaults.getcount(), 6);
    EXPECT_EQ(nameAt(defaults, 1), "Road");
}

}  // namespace
