// The symbol data editor: the type list of custom and built-in symbols, the entry a stored
// type selects, the custom symbol's global id written (also for labels), the bitmap and font
// controls, and the bitmap list's choices.
#include <gtest/gtest.h>

#include "style/i_style.h"
#include "style/i_symbol.h"
#include "style/i_symbolman.h"
#include "style_ui/p_symbolDataState.h"
#include "style_ui/tests/style_editor_fixture.h"

namespace {

using S = std::vector<std::string>;

// Church stores the global id of Cross, 100501, and not its style number 40002. The id 123456
// belongs to no symbol here, which makes Lost and Signed the cases of an unknown type.
const char* kSymbolSet =
    "[styles]\n"
    "40001.type=symbol\n40001.name=Star\n40001.id=100500\n"
    "40002.type=symbol\n40002.name=Cross\n40002.id=100501\n"
    "20001.type=point\n20001.name=Church\n20001.symbol.type=100501\n"
    "20002.type=point\n20002.name=Lost\n20002.symbol.type=123456\n"
    "20003.type=point\n20003.name=Signed\n20003.caption.symbol.type=123456\n"
    "20004.type=point\n20004.name=Bare\n"
    "20005.type=point\n20005.name=Pictured\n20005.symbol.type=bitmap symbol\n20005.symbol.filename=b.bmp\n"
    "20006.type=point\n20006.name=Labelled\n20006.caption.font=Arial\n"
    "1.type=polygon\n1.name=Field\n1.fill.type=symbols\n";

class SymbolDataTest : public StyleEditorTest {
protected:
    // The built-in list holds "split circle" where the locale has it; the tests want it (the
    // manager lists its symbols again when a style looks one up, so it goes in just before a
    // load).
    static void withSplitCircle() {
        // A reference, so the insert changes the manager's own list. The index count() - 2 puts
        // the entry ahead of the closing "bitmap symbol" and "font symbol", and the indexOf check
        // keeps repeated calls from adding it twice.
        TStringList& basics = styleman->symbolMan().basicSymbols;
        if (basics.indexOf("split circle") < 0) basics.insert(basics.count() - 2, "split circle", Tsymbol::kSplitCircle);
    }
    static S texts(const TsymbolDataState& s) {
        S out;
        for (const TsymbolEntry& e : s.entries()) out.push_back(e.text);
        return out;
    }
    static std::string shown(const TsymbolDataState& s) {
        // A negative selection means no entry is selected and must not be used as an index.
        return s.selected() < 0 ? "" : s.entries()[static_cast<std::size_t>(s.selected())].text;
    }
    static int indexOf(const TsymbolDataState& s, const std::string& text) {
        const S all = texts(s);
        // An absent text gives the size of the list, not -1, so callers must ask for an entry that
        // is present.
        return static_cast<int>(std::find(all.begin(), all.end(), text) - all.begin());
    }
    // Adds the name with no picture data, which is enough for the list and its choices.
    void addImage(const std::string& name) { set->fBitmaps.push_back({name, {}, nullptr}); }
};

TEST_F(SymbolDataTest, TheListHoldsTheCustomSymbolsThenTheBuiltInOnes) {
    TsymbolDataState point(item.ed, "symbol");
    Tstyledef* sd = open(kSymbolSet, 20001);
    // Has to come after open and directly before setsd, which builds the entries from the
    // manager's list.
    withSplitCircle();
    point.setsd(sd);
    const S all = texts(point);
    ASSERT_GE(all.size(), 5u);
    // Custom symbols are listed by style number, not by name, and come ahead of the built-in
    // "none".
    EXPECT_EQ(S(all.begin(), all.begin() + 3), (S{"40001", "40002", "none"}));
    EXPECT_EQ(S(all.end() - 3, all.end()), (S{"split circle", "bitmap symbol", "font symbol"}));
    EXPECT_EQ(point.entries()[0].rec, set->getrec(set->IndexOf(40001)));
    TsymbolDataState label(item.ed, "caption.symbol");
    withSplitCircle();
    label.setsd(item.sd);
    const S labels = texts(label);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "split circle"), 0);
    // One entry fewer, so labels lose "split circle" and nothing else.
    EXPECT_EQ(labels.size(), all.size() - 1);
    EXPECT_EQ(labels.back(), "font symbol");
}

TEST_F(SymbolDataTest, ACustomSymbolsGlobalIdSelectsItAndIsWrittenAgain) {
    TsymbolDataState point(item.ed, "symbol");
    point.setsd(open(kSymbolSet, 20001));
    EXPECT_EQ(shown(point), "40002");
    // Choosing the entry already selected must write the global id 100501, although the entry's
    // text is 40002. Writing the number shown would break the link to the symbol.
    point.chooseType(point.selected());
    EXPECT_EQ(written(), S{"symbol.type=100501"});
    point.setsd(item.sd);
    EXPECT_EQ(shown(point), "40002");
}

TEST_F(SymbolDataTest, AnUnknownTypeSelectsNoneForPointsAndSolidCircleForLabels) {
    struct {
        const char* key;
        int number;
        const char* shown;
    } cases[] = {
        {"symbol", 20002, "none"},
        {"caption.symbol", 20003, "solid circle"},
        {"symbol", 20004, "solid circle"},        // no symbol part
        {"caption.symbol", 20004, "solid circle"},  // no label part
        {"caption.symbol", 20006, "none"},        // a new label symbol starts as "none"
        {"fill.symbol", 20004, "solid circle"},   // no fill part
        {"fill.symbol", 1, "solid circle"},       // a new fill symbol: the default symbol
    };
    // Each case gets a fresh state, so no selection carries over from the case before.
    for (const auto& c : cases) {
        TsymbolDataState s(item.ed, c.key);
        s.setsd(open(kSymbolSet, c.number));
        EXPECT_EQ(shown(s), c.shown) << c.key << " " << c.number;
        // None of these styles stores a symbol size, so 4.00 is the default shown.
        EXPECT_EQ(s.sizeShown(), "4.00") << c.key;
    }
    // Showing a default must not store it: loading alone writes no key.
    EXPECT_TRUE(written().empty());
}

TEST_F(SymbolDataTest, TheLabelsFirstEntryWritesACustomSymbolsIdAndNoneOnlyForTheBuiltIn) {
    TsymbolDataState label(item.ed, "caption.symbol");
    label.setsd(open(kSymbolSet, 20003));
    // Entry 0 is the custom symbol Star here, so its id 100500 is written. Index 0 must not be
    // taken to mean "none".
    label.chooseType(0);
    label.chooseType(indexOf(label, "none"));
    EXPECT_EQ(written(), (S{"caption.symbol.type=100500", "caption.symbol.type=none"}));
    auto bare = setOf("[styles]\n20001.type=point\n20001.name=A\n20001.caption.symbol.type=star\n");
    // The former set and its records go with this assignment, so the item is given the new set and
    // record before the label loads again.
    set = std::move(bare);
    item.setSSR(set.get());
    item.setSR(set->getrec(0));
    // Drops the earlier writes so that the last check sees only those made on the new set.
    recorder.lines.clear();
    label.setsd(item.sd);
    // Without custom symbols the built-in "none" moves up to index 0, and the same choice now
    // writes "none".
    ASSERT_EQ(texts(label).front(), "none");
    label.chooseType(0);
    EXPECT_EQ(written(), S{"caption.symbol.type=none"});
}

TEST_F(SymbolDataTest, TheBitmapAndFontEntriesShowTheirControls) {
    TsymbolDataState point(item.ed, "symbol");
    point.setsd(open(kSymbolSet, 20004));
    EXPECT_FALSE(point.fileButtonShown());
    EXPECT_TRUE(point.colourEnabled());
    point.chooseType(indexOf(point, "bitmap symbol"));
    EXPECT_TRUE(point.fileButtonShown());
    EXPECT_FALSE(point.bitmapListShown());  // the set has no bitmaps
    EXPECT_EQ(point.fileButtonCaption(), "Choose bitmap file");
    EXPECT_FALSE(point.isFontEntry());
    addImage("b.bmp");
    // The style is loaded again after the image is added, and the list then appears beside the
    // file button, whose caption changes to offer an alternative.
    point.setsd(item.sd);
    point.chooseType(indexOf(point, "bitmap symbol"));
    EXPECT_TRUE(point.bitmapListShown());
    EXPECT_EQ(point.fileButtonCaption(), "..or choose bitmap file");
    point.chooseType(indexOf(point, "font symbol"));
    EXPECT_TRUE(point.isFontEntry());
    EXPECT_FALSE(point.fileButtonShown());
    EXPECT_FALSE(point.bitmapListShown());
    // The style stores no font, so this is the default.
    EXPECT_EQ(point.fontShown(), "Arial");
    withSplitCircle();
    point.setsd(item.sd);
    point.chooseType(indexOf(point, "split circle"));
    ASSERT_EQ(shown(point), "split circle");
    // Of the entries chosen here, only "split circle" is checked to switch the colour control off.
    EXPECT_FALSE(point.colourEnabled());
}

TEST_F(SymbolDataTest, TheColourFollowsTheChosenBitmapAndDeletingTheLastRemovesTheFilename) {
    TsymbolDataState point(item.ed, "symbol");
    open(kSymbolSet, 20005);
    addImage("c.bmp");
    addImage("b.bmp");
    // Set before the load, because the load already decides from it whether the colour control is
    // enabled.
    point.isMonochrome = [](const std::string& name) { return name == "b.bmp"; };
    point.setsd(item.sd);
    EXPECT_EQ(point.bitmaps(), (S{"b.bmp", "c.bmp"}));  // sorted
    EXPECT_EQ(point.bitmapSelected(), 0);
    EXPECT_TRUE(point.colourEnabled());
    // Index 1 counts in the sorted list, so it means "c.bmp", although that image was added to the
    // set first.
    point.chooseBitmap(1);
    EXPECT_FALSE(point.colourEnabled());  // a colour bitmap
    EXPECT_EQ(stored("symbol.filename"), "c.bmp");
    set->fBitmaps.erase(set->fBitmaps.begin());  // "c.bmp" deleted
    // The state has to be told after the set's images change. It then moves the selection to the
    // remaining "b.bmp" and stores that name.
    point.bitmapRemoved();
    EXPECT_EQ(point.bitmapSelected(), 0);
    EXPECT_EQ(stored("symbol.filename"), "b.bmp");
    set->fBitmaps.clear();
    // With no image left there is nothing to select, so the key is removed rather than left empty.
    point.bitmapRemoved();
    EXPECT_FALSE(holds("symbol.filename"));
    EXPECT_FALSE(point.bitmapListShown());
    point.bitmapAdded("/home/u/a.png");
    EXPECT_EQ(stored("symbol.filename"), "/home/u/a.png");
}

TEST_F(SymbolDataTest, ColourSizeFontAndFlagsWriteTheirKeys) {
    // The second constructor argument is the prefix of every key written, which lets one editor
    // serve points, labels, fills and lines.
    TsymbolDataState point(item.ed, "line.symbol2");
    point.setsd(open(kSymbolSet, 20004));
    point.setColour("red");
    EXPECT_TRUE(point.setSize("2.5"));
    // Text that is not a number is refused and writes nothing, so the expected list has a single
    // size line.
    EXPECT_FALSE(point.setSize("abc"));
    point.setFont("DejaVu Sans");
    point.setChar("A");
    point.setFlag(".bold", true);
    point.setFlag(".transparent", false);
    EXPECT_EQ(written(), (S{"line.symbol2.colour=red", "line.symbol2.size=2.500000", "line.symbol2.font=DejaVu Sans",
                            "line.symbol2.char=A", "line.symbol2.bold=yes", "line.symbol2.transparent=no"}));
}

}  // namespace
