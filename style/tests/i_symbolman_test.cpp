// The symbol manager: the basic symbols and their cache in the settings store, and the
// symbol styles of a set.
#include <gtest/gtest.h>

#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "style/i_symbol_basic.h"
#include "style/i_symbolman.h"

namespace {

// Covers two sources of symbols: the built-in table, which the manager writes as one-line
// definitions into a settings store and reads back by name, and the symbol styles held in a style
// set. A manager given a store fills the "symbols" section when it is constructed; one given null
// leaves that to an explicit call. The style cases need no store, except for duplicating a basic
// symbol. The fixture starts the OS layer first, since the table depends on the country it
// reports.
class SymbolMan : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        styleman->seedGlobalUids(1);
    }
    static Tstylerec* addSymbolStyle(Tstylesetrec& set, const std::string& name) {
        // The set owns the new style; the caller only borrows the pointer.
        Tstylerec* sr = set.add(TsymbolMan::kSymbolType);
        sr->a.add("name=" + name);
        return sr;
    }
};

int position(const std::vector<TbasicSymbol>& table, const std::string& name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return int(i);
    // No match gives -1, which the first case uses to show that a symbol is absent.
    return -1;
}

}  // namespace

TEST_F(SymbolMan, TheBasicTableHasTheSplitCircleOnlyInTheUnitedKingdom) {
    const std::vector<TbasicSymbol> table = basicSymbolTable(false), uk = basicSymbolTable(true);
    EXPECT_EQ(table.size(), 40u);
    EXPECT_EQ(position(table, "split circle"), -1);
    // Without the extra entry the two neighbours are adjacent; with it, every later position moves
    // up by one.
    EXPECT_EQ(position(table, "bitmap symbol"), position(table, "flow direction") + 1);
    EXPECT_EQ(uk.size(), 41u);
    EXPECT_EQ(position(uk, "split circle"), position(uk, "flow direction") + 1);
    EXPECT_EQ(table[1].name, "solid circle");
    // An element is one string here, its properties parted by commas and its type first.
    EXPECT_EQ(table[1].elements, (std::vector<std::string>{"type=circle,line width=10.00,cx=0.00,cy=0.00,radius=95.00"}));
}

TEST_F(SymbolMan, SymbolsNamedInTheKeywordTableCarryItsCodes) {
    for (const TbasicSymbol& basic : basicSymbolTable(true))
        if (basic.id >= 100 && basic.id < 1000) {
            EXPECT_EQ(basic.id, styleman->SymbolCode(basic.name)) << basic.name;
        }
}

TEST_F(SymbolMan, PictorialSymbolsHaveTheirLinesOfPoints) {
    const struct {
        const char* name;
        // One number for each line element, in drawing order: "deciduous tree" is a line of 26
        // points followed by one of 2.
        std::vector<std::size_t> points;
    } cases[] = {
        {"deciduous tree", {26, 2}},
        {"coniferous tree", {2, 3, 3, 3, 3}},
        {"pasture", std::vector<std::size_t>(9, 2)},
        {"rock", {3, 7, 15}},
        {"radio tower", {8, 2, 5}},
        {"lighthouse", {2, 8, 6, 6, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"wind generator", {2, 10, 12, 4, 4, 3, 3}},
        {"mound", std::vector<std::size_t>(24, 2)},
        {"airstrip", {21}},
        {"airport", {37, 21}},
        {"heliport", {16, 2, 2, 37}},
        {"lightship", {2, 2, 2, 5, 2, 4, 5, 4, 2, 2, 2, 2, 2, 2}},
        {"windmill", {7, 8, 5, 5, 5, 5}},
        {"battle", {14, 14}},
        {"boundary post", {2, 37, 37}},
        {"pylon", {6, 5, 5}},
        {"marsh", {5, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    TsymbolMan man(nullptr);
    TQVini ini;
    // The manager has no store of its own, so the table is written into one that lives in memory.
    man.doMakeBasicSymbols(&ini);
    for (const auto& c : cases) {
        const Tsymbol* symbol = man.getbasic(c.name);
        // An unknown name would quietly give the solid circle, so the name is checked before its
        // points are counted.
        ASSERT_EQ(symbol->fname, c.name);
        std::vector<std::size_t> counts;
        for (const auto& e : symbol->elements) {
            EXPECT_EQ(e->obType, Telement::kLine) << c.name;
            EXPECT_EQ(e->size, 10) << c.name;
            // Counts the first part of a line only; a line without points counts as 0.
            counts.push_back(e->xy.empty() ? 0 : e->xy[0].size());
        }
        EXPECT_EQ(counts, c.points) << c.name;
    }
}

TEST_F(SymbolMan, TheCacheIsRebuiltWholeIntoTheSettingsStore) {
    const std::string file = (root / "settings.ini").string();
    {
        TQVini ini(file);
        // An entry no basic symbol has, to show that the section is emptied before it is filled,
        // while other sections are kept.
        ini.writestring("symbols", "stale", "name=stale");
        ini.writestring("other", "key", "kept");
        TsymbolMan man(&ini);
        // The size depends on the country, so it is taken from the same table instead of being
        // written as a number.
        EXPECT_EQ(man.basicSymbols.count(), int(basicSymbolTable(os->isUK()).size()));
    }
    // Opened after the first store has gone out of scope, so what is read here comes from the
    // file.
    TQVini saved(file);
    EXPECT_FALSE(saved.valueExists("symbols", "stale"));
    EXPECT_EQ(saved.readString("other", "key", ""), "kept");
    // The lines of a definition are joined by "|" to fit one value. The table's line width of 10
    // and its zero centre are missing because they are defaults, and the radius of 95 brings its
    // width of 190 along.
    EXPECT_EQ(saved.readString("symbols", "solid circle", ""),
              "name=solid circle|count=1|element.0.type=circle|element.0.radius=95|element.0.width=190");
    EXPECT_EQ(saved.readString("symbols", "none", ""), "name=none|count=0");
}

TEST_F(SymbolMan, BasicSymbolsAreReadFromTheCache) {
    TQVini ini;
    TsymbolMan man(&ini);
    const Tsymbol* target = man.getbasic("target");
    EXPECT_EQ(target->uid, 16);
    EXPECT_TRUE(target->isPredefined);
    ASSERT_EQ(target->getcount(), 2);
    EXPECT_TRUE(target->elements[0]->transparent);
    EXPECT_EQ(target->elements[1]->width, 50);

    // getbasic answers an unknown name with the solid circle and not with null, so a caller that
    // must know the difference has to compare names.
    const Tsymbol* unknown = man.getbasic("no such symbol");
    EXPECT_EQ(unknown->fname, "solid circle");
    EXPECT_EQ(unknown->uid, 1);
    EXPECT_EQ(unknown->getcount(), 1);

    const Tsymbol* question = man.getbasic("question mark");
    ASSERT_EQ(question->getcount(), 1);
    EXPECT_EQ(question->elements[0]->text, "?");
    EXPECT_TRUE(question->elements[0]->bold);

    TStringList lines;
    EXPECT_TRUE(man.GetBasicSymbolDef("arrow", lines));
    EXPECT_EQ(lines[0], "name=arrow");
    // Asking for the definition has no such fallback and reports failure.
    EXPECT_FALSE(man.GetBasicSymbolDef("no such symbol", lines));
}

TEST_F(SymbolMan, NewSymbolsGetTheFirstFreeName) {
    TsymbolMan man(nullptr);
    Tstylesetrec set;
    addSymbolStyle(set, "New");
    addSymbolStyle(set, "New (1)");
    set.add(6)->a.add("name=New (2)");  // not a symbol style
    // "New" and "New (1)" are taken by symbols, while the "New (2)" above belongs to another type
    // and does not block the name.
    EXPECT_EQ(man.NewSymbol(set), "New (2)");
    // NewSymbol has also added the style, not just found a name for it.
    EXPECT_TRUE(man.symbolExists(set, "New (2)"));
    // Symbol names are compared with case, unlike image names.
    EXPECT_FALSE(man.symbolExists(set, "new (2)"));
}

TEST_F(SymbolMan, SymbolStylesOfASet) {
    TsymbolMan man(nullptr);
    Tstylesetrec set;
    TStringList list;
    list.add("left alone");
    man.SymbolList(set, list);
    // A set without symbols leaves the list as it was, so old entries stay in it.
    EXPECT_EQ(list.count(), 1);

    Tstylerec* first = addSymbolStyle(set, "first");
    set.add(6);
    Tstylerec* second = addSymbolStyle(set, "second");
    man.SymbolList(set, list);
    // With symbols present the old entry is gone, and the style of type 6 between them is skipped.
    ASSERT_EQ(list.count(), 2);
    // Each entry shows the style's uid and carries its address as a number, valid as long as the
    // set keeps the style.
    EXPECT_EQ(list.object(0), reinterpret_cast<std::intptr_t>(first));
    EXPECT_EQ(list[1], second->uid);

    man.RenameSymbol(set, "first", "renamed");
    EXPECT_EQ(Tos::ReadS(&first->a, "name", ""), "renamed");
    // Renaming a symbol that is not there changes nothing and creates nothing.
    man.RenameSymbol(set, "missing", "x");
    EXPECT_FALSE(man.symbolExists(set, "x"));
}

TEST_F(SymbolMan, TheBitmapListNamesTheImagesOfTheSet) {
    TsymbolMan man(nullptr);
    Tstylesetrec set;
    TStringList list;
    list.add("stale");
    // The list is emptied even when the set has no images; the result tells whether there are any.
    EXPECT_FALSE(man.BitmapList(set, list));
    EXPECT_EQ(list.count(), 0);
    set.fBitmaps = {{"Church", {}}, {"mill", {}}};
    EXPECT_TRUE(man.BitmapList(set, list));
    EXPECT_EQ(list.text(), "Church\r\nmill\r\n");
}

TEST_F(SymbolMan, DuplicatesFollowTheirSourceOrComeFromABasicSymbol) {
    TQVini ini;
    TsymbolMan man(&ini);
    Tstylesetrec set;
    Tstylerec* first = addSymbolStyle(set, "first");
    // A second line, so the comparison below covers more than the name.
    first->a.add("count=0");
    addSymbolStyle(set, "last");
    Tstylerec* copy = man.DuplicateSymbol(set, first, "");
    // The copy goes right behind its source, before "last", and keeps the source's name until it
    // is renamed.
    EXPECT_EQ(set.getrec(1), copy);
    EXPECT_EQ(copy->obType, TsymbolMan::kSymbolType);
    EXPECT_EQ(copy->a.text(), first->a.text());

    // Without a source the new style is put at the front, and its lines come from the basic symbol
    // of that name.
    Tstylerec* basic = man.DuplicateSymbol(set, nullptr, "arrow");
    EXPECT_EQ(set.getrec(0), basic);
    EXPECT_EQ(Tos::ReadS(&basic->a, "name", ""), "arrow");
    EXPECT_EQ(Tos::ReadS(&basic->a, "count", ""), "1");
}

TEST_F(SymbolMan, TheMainSettingsStoreHoldsTheCacheOnDisk) {
    // Built without an argument, the manager works on the main settings store.
    TsymbolMan man;
    TQVini* store = settings();
    EXPECT_TRUE(store->autoUpdate);
    // A second store reads the file while the first is still open, so the cache must already have
    // been written out.
    TQVini onDisk(store->filename(), true);
    EXPECT_EQ(onDisk.readString("symbols", "arrow", ""), store->readString("symbols", "arrow", ""));
    // Looks for real content, since two missing entries would also compare equal above.
    EXPECT_NE(onDisk.readString("symbols", "arrow", "").find("|count=1|element.0.type=polygon|"), std::string::npos);
}
