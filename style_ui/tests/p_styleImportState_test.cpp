// Styles and custom symbols copied between two style sets through a working copy: names and
// numbers, overwriting, insertion after a right-hand selection, symbols brought along and
// their references rewritten, deletions, cancelling, and the written set read back.
#include "style_ui/p_styleImportState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "style_ui/p_symbolRefs.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// Symbols 40001 and 40002 (global id 900001); Woods and Marsh use 40001, Bog uses it by its
// global id, Heath uses 40002, Fen one the set lacks, Road a built-in symbol.
const char* kSource =
    "[styles]\n"
    "5.type=polygon\n5.name=Woods\n5.fill.symbol.type=40001\n"
    "7.type=polygon\n7.name=Marsh\n7.fill.symbol.type=40001\n7.line.symbol.type=40001\n"
    "8.type=polygon\n8.name=Bog\n8.fill.symbol.type=900001\n"
    "9.type=polygon\n9.name=Heath\n9.fill.symbol.type=40002\n"
    "11.type=polygon\n11.name=Fen\n11.fill.symbol.type=40077\n"
    "12.type=polygon\n12.name=Marsh\n"
    "10003.type=line\n10003.name=Road\n10003.symbol.type=solid circle\n"
    "40001.type=symbol\n40001.name=Tree\n40001.id=900001\n"
    "40002.type=symbol\n40002.name=Reed\n";

const char* kDestination =
    "[styles]\n"
    "1.type=polygon\n1.name=Water\n"
    "2.type=polygon\n2.name=Woods\n2.fill.colour=red\n"
    "10001.type=line\n10001.name=Path\n"
    "40001.type=symbol\n40001.name=Star\n";

class StyleImportTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        source = setOf(kSource);
        dest = setOf(kDestination);
    }
    // A dialog in the mode over the edited set and the other set, shown.
    std::unique_ptr<TstyleImportState> shown(int mode, Tstylesetrec& edited, Tstylesetrec& other) {
        auto state = std::make_unique<TstyleImportState>(mode);
        state->ssr = &edited;
        state->ssr2 = &other;
        state->escape = [] { return false; };
        state->show();
        return state;
    }
    static int leftRow(const TstyleImportState& s, const std::string& name) {
        for (std::size_t i = 0; i < s.left().size(); ++i)
            if (Tos::ReadS(&s.left()[i]->a, "name", "") == name) return static_cast<int>(i);
        return -1;
    }
    static std::vector<int> rowsOf(const TstyleImportState& s, const std::vector<std::string>& names) {
        std::vector<int> rows;
        for (const std::string& n : names) rows.push_back(leftRow(s, n));
        return rows;
    }
    // "<kind> <name>" of every record, in set order; each number free and in its kind's band.
    static std::vector<std::string> contents(Tstylesetrec& set) {
        std::vector<std::string> out;
        std::set<std::string> numbers;
        for (int i = 0; i < set.getcount(); ++i) {
            const int type = set.getrec(i)->obType;
            EXPECT_EQ(styleBand::typeOfNumber(std::stoi(set.list[i])), type) << set.list[i];
            EXPECT_TRUE(numbers.insert(set.list[i]).second) << set.list[i];
            out.push_back(styleman->ObjectName(type) + " " + nameAt(set, i));
        }
        return out;
    }
    static std::string numberOf(Tstylesetrec& set, const std::string& name) {
        const int at = set.IndexOf(0, name);
        return at < 0 ? "<none>" : set.list[at];
    }
    static std::string value(Tstylesetrec& set, const std::string& name, const std::string& key) {
        const int at = set.IndexOf(0, name);
        return at < 0 ? "<none>" : Tos::ReadS(&set.getrec(at)->a, key, "<none>");
    }

    std::unique_ptr<Tstylesetrec> source, dest;
    using S = std::vector<std::string>;
};

TEST_F(StyleImportTest, IntoAnEmptySetNamesStayUnlessSharedAndNumbersAreTheBandsNext) {
    Tstylesetrec empty;
    auto s = shown(10, *source, empty);
    EXPECT_FALSE(s->overwriteShown());
    EXPECT_EQ(s->left().size(), 7u);  // styles only: the symbols are not listed
    EXPECT_TRUE(s->right().empty());
    s->selectLeft({1, 3, 5, 6});  // Marsh, Heath, the other Marsh, Road
    s->copySelected();
    s->confirm();
    EXPECT_EQ(contents(empty), (S{"symbol Tree", "polygon Marsh", "symbol Reed", "polygon Heath", "polygon Marsh (1)", "line Road"}));
    // An export into a set that holds something offers overwriting.
    EXPECT_TRUE(shown(10, *source, *dest)->overwriteShown());
}

TEST_F(StyleImportTest, OverwriteReplacesInPlaceElseTheCopyIsRenamed) {
    auto on = shown(0, *dest, *source);
    on->selectLeft({leftRow(*on, "Woods")});
    on->copySelected();
    on->confirm();
    EXPECT_EQ(contents(*dest), (S{"polygon Water", "polygon Woods", "line Path", "symbol Star", "symbol Tree"}));
    EXPECT_EQ(dest->list[1], "2");  // in place, under its number
    EXPECT_EQ(value(*dest, "Woods", "fill.symbol.type"), numberOf(*dest, "Tree"));
    EXPECT_EQ(value(*dest, "Woods", "fill.colour"), "<none>");

    dest = setOf(kDestination);
    auto off = shown(0, *dest, *source);
    off->overwrite = false;
    off->selectLeft({leftRow(*off, "Woods")});
    off->copySelected();
    off->selectLeft({leftRow(*off, "Woods")});
    off->copySelected();
    off->confirm();
    EXPECT_EQ(contents(*dest), (S{"polygon Water", "polygon Woods", "line Path", "symbol Star", "symbol Tree", "polygon Woods (1)", "symbol Tree (1)", "polygon Woods (2)"}));
    EXPECT_EQ(value(*dest, "Woods", "fill.colour"), "red");
}

TEST_F(StyleImportTest, StylesSharingASymbolPullOneCopyAndAllReferToIt) {
    auto s = shown(0, *dest, *source);
    s->selectLeft(rowsOf(*s, {"Woods", "Marsh", "Bog", "Heath", "Fen", "Road"}));
    s->copySelected();
    s->confirm();
    // Tree once (40002, by number and by global id alike), Reed once (40003).
    EXPECT_EQ(contents(*dest), (S{"polygon Water", "polygon Woods", "line Path", "symbol Star", "symbol Tree", "polygon Marsh", "polygon Bog", "symbol Reed", "polygon Heath", "polygon Fen", "line Road"}));
    const std::string tree = numberOf(*dest, "Tree");
    EXPECT_EQ(value(*dest, "Woods", "fill.symbol.type"), tree);
    EXPECT_EQ(value(*dest, "Marsh", "fill.symbol.type"), tree);
    EXPECT_EQ(value(*dest, "Marsh", "line.symbol.type"), tree);
    EXPECT_EQ(value(*dest, "Bog", "fill.symbol.type"), tree);
    EXPECT_EQ(value(*dest, "Heath", "fill.symbol.type"), numberOf(*dest, "Reed"));
    EXPECT_EQ(value(*dest, "Fen", "fill.symbol.type"), "40077");  // the source lacks it: kept
    EXPECT_EQ(value(*dest, "Road", "symbol.type"), "solid circle");
    EXPECT_EQ(dest->list[dest->IndexOf(900001)], tree);  // the copy keeps the source's global id
}

// A kept value that names a symbol copied for another reference would point at the wrong
// symbol: it becomes "solid circle"; other values are left as they are.
TEST_F(StyleImportTest, AReferenceTheSourceLacksNeverNamesAnotherCopiedSymbol) {
    const char* lines =
        "[styles]\n"
        "5.type=polygon\n5.name=A\n5.fill.symbol.type=40005\n"
        "6.type=polygon\n6.name=B\n6.fill.symbol.type=40001\n6.line.symbol.type=0\n"
        "6.point.symbol.type=99999999999999999999999\n6.text.symbol.type=7abc\n6.symbol.type=\n"
        "7.type=polygon\n7.name=C\n7.fill.symbol.type=7\n"
        "40005.type=symbol\n40005.name=Tree\n";
    const std::unique_ptr<Tstylesetrec> from = setOf(lines);
    Tstylesetrec empty;
    auto s = shown(10, *from, empty);
    s->selectLeft({0, 1, 2});
    s->copySelected();
    s->confirm();
    EXPECT_EQ(contents(empty), (S{"symbol Tree", "polygon A", "polygon B", "polygon C"}));
    ASSERT_EQ(value(empty, "A", "fill.symbol.type"), "40001");  // the number B names
    EXPECT_EQ(value(empty, "B", "fill.symbol.type"), "solid circle");  // absent in the source, and Tree's new number
    EXPECT_EQ(value(empty, "B", "line.symbol.type"), "0");
    EXPECT_EQ(value(empty, "B", "point.symbol.type"), "99999999999999999999999");
    EXPECT_EQ(value(empty, "B", "text.symbol.type"), "7abc");  // names style 7, not a symbol
    EXPECT_EQ(value(empty, "B", "symbol.type"), "");
    EXPECT_EQ(value(empty, "C", "fill.symbol.type"), "7");  // a polygon style, not a symbol
}

// A reference kept early in a round whose value a symbol copied later in it receives.
TEST_F(StyleImportTest, AKeptReferenceIsChangedWhenALaterCopyTakesItsNumber) {
    const auto round = [&](const std::string& kept) {
        const std::unique_ptr<Tstylesetrec> from = setOf(
            "[styles]\n4.type=polygon\n4.name=Z\n4.fill.symbol.type=" + kept +
            "\n5.type=polygon\n5.name=A\n5.fill.symbol.type=40005\n40005.type=symbol\n40005.name=Tree\n");
        auto into = std::make_unique<Tstylesetrec>();
        auto s = shown(10, *from, *into);
        s->selectAll();
        s->copySelected();
        s->confirm();
        return std::pair{value(*into, "Z", "fill.symbol.type"), value(*into, "A", "fill.symbol.type")};
    };
    const auto [absent, tree] = round("40077");  // no symbol takes 40077: kept
    EXPECT_EQ(absent, "40077");
    const auto [z, a] = round(tree);  // the number Tree's copy is given in this round
    EXPECT_EQ(a, tree);
    EXPECT_EQ(z, "solid circle");
}

TEST_F(StyleImportTest, ExportedStylesTakeTheirSymbolsFromTheSetTheyComeFrom) {
    auto s = shown(10, *source, *dest);
    s->selectLeft({leftRow(*s, "Heath")});
    s->copySelected();
    s->confirm();
    EXPECT_EQ(contents(*dest), (S{"polygon Water", "polygon Woods", "line Path", "symbol Star", "symbol Reed", "polygon Heath"}));
    EXPECT_EQ(value(*dest, "Heath", "fill.symbol.type"), numberOf(*dest, "Reed"));
    EXPECT_EQ(contents(*source).size(), 9u);  // the source is only read
}

TEST_F(StyleImportTest, ARightSelectionInsertsTheChosenItemsInOrderAfterItsLastItem) {
    auto s = shown(0, *dest, *source);
    s->overwrite = false;
    s->selectRight({0, 1});  // Water and Woods: after Woods
    s->selectLeft(rowsOf(*s, {"Heath", "Road"}));
    s->copySelected();
    EXPECT_EQ(contents(s->workingCopy()),
              (S{"polygon Water", "polygon Woods", "polygon Heath", "line Road", "line Path", "symbol Star", "symbol Reed"}));
    // Inserted copies bring their symbols along as appended ones do.
    EXPECT_EQ(value(s->workingCopy(), "Heath", "fill.symbol.type"), numberOf(s->workingCopy(), "Reed"));
    EXPECT_EQ(nameAt(*dest, 2), "Path");  // nothing handed over yet
}

TEST_F(StyleImportTest, DeleteThenCancelChangesNothingAndConfirmDeletes) {
    const S before = contents(*dest);
    {
        auto s = shown(0, *dest, *source);
        s->selectRight({0, 2});
        EXPECT_TRUE(s->deleteEnabled());
        s->deleteSelected();
        EXPECT_EQ(s->right().size(), 1u);  // Woods; the symbol is not listed among styles
        EXPECT_FALSE(s->deleteEnabled());
    }  // cancelled: the working copy goes with the dialog
    EXPECT_EQ(contents(*dest), before);
    auto s = shown(0, *dest, *source);
    s->selectRight({0, 2});
    s->deleteSelected();
    s->confirm();
    EXPECT_EQ(contents(*dest), (S{"polygon Woods", "symbol Star"}));
    EXPECT_EQ(dest->fileName(), "");
}

TEST_F(StyleImportTest, AfterACopyTheLeftSelectionIsClearedAndSelectAllOffered) {
    auto s = shown(0, *dest, *source);
    EXPECT_FALSE(s->copyEnabled());
    EXPECT_FALSE(s->overwriteEnabled());
    EXPECT_EQ(s->allCaption(), "Select all");
    s->selectAll();
    EXPECT_EQ(s->leftCount(), 7);
    EXPECT_TRUE(s->copyEnabled());
    EXPECT_TRUE(s->overwriteEnabled());
    EXPECT_EQ(s->allCaption(), "De-select all");
    s->selectAll();
    EXPECT_EQ(s->leftCount(), 0);
    s->selectLeft({0});
    s->copySelected();
    EXPECT_EQ(s->leftCount(), 0);
    EXPECT_FALSE(s->copyEnabled());
    EXPECT_EQ(s->allCaption(), "Select all");
}

TEST_F(StyleImportTest, EscSkipsTheItemsMetWhileItHolds) {
    auto s = shown(0, *dest, *source);
    int asked = 0;
    s->escape = [&asked] { return ++asked >= 2; };
    s->overwrite = false;
    s->selectLeft(rowsOf(*s, {"Heath", "Fen", "Road"}));
    s->copySelected();
    EXPECT_EQ(contents(s->workingCopy()), (S{"polygon Water", "polygon Woods", "line Path", "symbol Star", "symbol Reed", "polygon Heath"}));
}

TEST_F(StyleImportTest, SymbolModesListAndCopyCustomSymbols) {
    auto s = shown(1, *dest, *source);
    ASSERT_EQ(s->left().size(), 2u);
    ASSERT_EQ(s->right().size(), 1u);
    s->selectLeft({0, 1});
    s->copySelected();
    s->confirm();
    EXPECT_EQ(contents(*dest), (S{"polygon Water", "polygon Woods", "line Path", "symbol Star", "symbol Tree", "symbol Reed"}));
}

TEST_F(StyleImportTest, TextsFollowTheMode) {
    struct Case {
        int mode;
        std::string file, caption, copy, left, right;
    };
    const std::string defaults = os->basedir() + "default styles.QVstyles";
    for (const Case& c : std::vector<Case>{
             {0, file("a.QVstyles"), "Import styles", ">> Import selected styles >>", "Import from a.QVstyles", "Current styles"},
             {0, defaults, "Import styles", ">> Import selected styles >>", "Import from default style set", "Current styles"},
             {1, file("b.QVstyles"), "Import symbols", ">> Import selected symbols >>", "Import symbols from b.QVstyles", "Current symbols"},
             {10, file("temp.geo"), "Export styles", ">> Export selected styles >>", "Export from Project style set", "Current styles"},
             {11, defaults, "Export symbols", ">> Export selected symbols >>", "Export from default symbols", "Current symbols"},
         }) {
        Tstylesetrec named, other;
        named.setFileName(c.file);
        TstyleImportState s(c.mode);
        s.ssr = c.mode >= 10 ? &named : &other;
        s.ssr2 = c.mode >= 10 ? &other : &named;
        EXPECT_EQ(s.caption(), c.caption);
        EXPECT_EQ(s.copyCaption(), c.copy);
        EXPECT_EQ(s.leftTitle(), c.left);
        EXPECT_EQ(s.rightTitle(), c.right);
        named.changed = false;
    }
}

// The checker: an export written to a file reads back through the style set with the same
// styles, and its references name symbols of the file.
TEST_F(StyleImportTest, AWrittenExportReadsBackWithItsSymbols) {
    Tstylesetrec chosen;
    auto s = shown(10, *source, chosen);
    s->selectLeft(rowsOf(*s, {"Woods", "Marsh", "Heath"}));
    s->copySelected();
    s->confirm();
    ASSERT_TRUE(chosen.savetofile(file("b.QVstyles")));
    chosen.changed = false;
    Tstylesetrec back(file("b.QVstyles"));
    EXPECT_EQ(contents(back), contents(chosen));
    for (int i = 0; i < back.getcount(); ++i)
        for (int k = 0; k < back.getrec(i)->a.count(); ++k) {
            const std::string line = back.getrec(i)->a[k];
            if (line.find("symbol.type=") == std::string::npos) continue;
            const int at = back.IndexOf(styleNumberOf(line.substr(line.find('=') + 1)));
            ASSERT_GE(at, 0) << line;
            EXPECT_EQ(back.getrec(at)->obType, TsymbolRefs::symbolType) << line;
        }
}

// An export confirmed and saved, killed part-way: the old file or the new.
TEST_F(StyleImportTest, AKilledExportSaveLeavesTheOldFileOrTheNew) {
    std::string big = "[styles]\n40001.type=symbol\n40001.name=Tree\n";
    for (int i = 1; i <= 250; ++i)
        big += std::to_string(i) + ".type=polygon\n" + std::to_string(i) + ".name=new " + std::to_string(i) +
               "\n" + std::to_string(i) + ".fill.symbol.type=40001\n";
    std::string oldStyles = "[styles]\n";
    for (int i = 1; i <= 400; ++i) oldStyles += std::to_string(i) + ".type=polygon\n" + std::to_string(i) + ".name=old\n";
    std::filesystem::create_directories(root / "out");
    TkillSweep sweep;
    sweep.writer = "export of chosen styles (TstyleImportState, Tstylesetrec::savetofile)";
    sweep.target = root / "out" / "b.QVstyles";
    sweep.putOld = [&] { writeFileBytes(sweep.target, oldStyles); };
    sweep.save = [&] {
        const std::unique_ptr<Tstylesetrec> from = setOf(big);
        Tstylesetrec chosen;
        auto s = shown(10, *from, chosen);
        s->selectAll();
        s->copySelected();
        s->confirm();
        const bool saved = chosen.savetofile(sweep.target.string());
        chosen.changed = false;
        return saved;
    };
    const TstateReader read = [](const std::vector<std::filesystem::path>& files) {
        std::vector<std::string> out;
        for (const auto& f : files) {
            Tstylesetrec set(f.string());
            out.push_back(std::to_string(set.getcount()) + (set.getcount() > 0 ? nameAt(set, set.getcount() - 1) : ""));
            set.changed = false;
        }
        return out;
    };
    TreportRecorder recorder;
    const TkillFigures figures = runKillSweep(sweep, read);
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

}  // namespace
