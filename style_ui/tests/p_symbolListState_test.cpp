// The custom symbols list: rows and buttons, new, copy and delete, the "Edit" tab, and
// imports from style-set files, drawings and older symbol sets, and exports.
#include "style_ui/p_symbolListState.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "project/testing/stl_file.h"
#include "project/testing/syb_file.h"
#include "style/i_styleset.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

const char* kPlainSet = "[styles]\n1.type=polygon\n1.name=Woods\n";

class SymbolListTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        list.onEdit = [this](Tstylerec* sr) { edited = sr; };
        list.onOpenEdit = [this] { ++opened; };
        list.onChanged = [this] { ++changes; };
        // Stands in for the modal dialog: it records the mode and how many symbols were offered,
        // and returns the answer preset in confirm. Tests can thus tell a dialog that was
        // cancelled from one that never opened.
        list.runImportDialog = [this](Tstylesetrec& target, Tstylesetrec& source, int mode) {
            ++dialogs;
            lastMode = mode;
            offered = 0;
            // The comparison adds 0 or 1, so offered counts the records of type 17, the custom
            // symbols, and leaves other styles out.
            for (int i = 0; i < source.getcount(); ++i) offered += source.getrec(i)->obType == 17;
            if (confirm)
                for (int i = 0; i < source.getcount(); ++i)
                    if (source.getrec(i)->obType == 17) {
                        // The record is created for the target set and filled by assign, so the
                        // source keeps its own record.
                        Tstylerec* copy = new Tstylerec(&target);
                        copy->assign(*source.getrec(i));
                        target.add(copy, false);
                    }
            return confirm;
        };
    }
    // Replacing the set frees the one bound before, so the list must be given the new pointer
    // straight away.
    void bind(const std::string& text) {
        set = setOf(text);
        list.setSsr(set.get());
    }
    // Returns -1 for a name that isn't listed, which lets a test assert absence as well as
    // position.
    int rowNamed(const std::string& name) const {
        for (int i = 0; i < int(list.rows().size()); ++i)
            if (list.rowName(i) == name) return i;
        return -1;
    }
    // Binary mode keeps the bytes of the older formats unchanged on platforms that translate line
    // ends. The temporary stream closes at the end of the statement, so the file is complete when
    // its path is returned.
    std::string writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }
    // Declared before the list, so it is destroyed after it and the list's pointer stays valid to
    // the end.
    std::unique_ptr<Tstylesetrec> set;
    TsymbolListState list;
    Tstylerec* edited = nullptr;
    int opened = 0, changes = 0, dialogs = 0, lastMode = 0, offered = 0;
    bool confirm = false;
};

TEST_F(SymbolListTest, ASetWithoutCustomSymbolsListsTheBuiltInOnes) {
    bind(kPlainSet);
    ASSERT_GT(list.rows().size(), 5u);
    EXPECT_FALSE(list.isCustom(0));
    EXPECT_EQ(rowNamed("none"), -1);
    EXPECT_GE(rowNamed("solid star"), 0);
    EXPECT_FALSE(list.exportEnabled());
    EXPECT_FALSE(list.deleteEnabled());
    EXPECT_FALSE(list.copyEnabled());
    // A built-in row can only serve as a model: copying becomes possible, while deleting and
    // editing stay off and no record reaches onEdit.
    list.select(rowNamed("solid star"));
    EXPECT_TRUE(list.copyEnabled());
    EXPECT_FALSE(list.deleteEnabled());
    EXPECT_FALSE(list.editEnabled());
    EXPECT_EQ(edited, nullptr);
}

TEST_F(SymbolListTest, CopyingABuiltInSymbolMakesACustomOneAndOpensEdit) {
    bind(kPlainSet);
    list.select(rowNamed("solid star"));
    list.copySymbol();
    ASSERT_TRUE(list.isCustom(0));
    // The copy moves to the top of the list and becomes the selection, so the "Edit" tab opens on
    // the new record and not on the built-in row.
    EXPECT_EQ(list.selected(), 0);
    EXPECT_EQ(opened, 1);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->obType, 17);
    EXPECT_TRUE(list.editEnabled());
    EXPECT_EQ(list.editCaption(), list.rowName(0));
    // A nonzero element count shows that the built-in drawing was turned into elements, not just
    // its name copied.
    EXPECT_NE(Tos::ReadS(&edited->a, "count", "0"), "0");
    EXPECT_TRUE(list.exportEnabled());
    EXPECT_TRUE(list.deleteEnabled());
}

TEST_F(SymbolListTest, DeletingTheOnlyCustomSymbolGreysEditAndExport) {
    bind(kPlainSet);
    list.newSymbol();
    ASSERT_TRUE(list.isCustom(0));
    EXPECT_EQ(list.rowName(0), "New");
    list.deleteSelected();
    EXPECT_FALSE(list.isCustom(0));
    EXPECT_FALSE(list.deleteEnabled());
    EXPECT_FALSE(list.exportEnabled());
    EXPECT_FALSE(list.editEnabled());
    // The polygon style remains: deleting removes the symbol's record and nothing else from the
    // set.
    EXPECT_EQ(set->getcount(), 1);
}

TEST_F(SymbolListTest, AnOlderSymbolSetIsOfferedAndCancelLeavesTheList) {
    bind(kPlainSet);
    const std::size_t before = list.rows().size();
    const std::string syb = writeFile("old.syb", sybFile({{"Church", emfSymbol(120, 'a')}, {"Mill", emfSymbol(130, 'b')}}));
    EXPECT_FALSE(list.importFrom(syb));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(lastMode, TsymbolListState::kImportSymbols);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(list.rows().size(), before);
    // Converting the old file already counts as a change, so onChanged has fired once although the
    // dialog was cancelled and no row was added.
    EXPECT_EQ(changes, 1);
    confirm = true;
    EXPECT_TRUE(list.importFrom(syb));
    EXPECT_EQ(list.rows().size(), before + 2);
    // Both imported symbols stand ahead of the built-in rows, so row 1 is custom too.
    EXPECT_TRUE(list.isCustom(1));
}

TEST_F(SymbolListTest, AnOlderStyleFileIsConvertedAndHoldsNoCustomSymbols) {
    // Older style files name built-in symbols only: converted, they offer none, the list
    // stays as it was, and onChanged fires only once the file was converted.
    bind(kPlainSet);
    const std::size_t before = list.rows().size();
    std::vector<TstlRecord> records(2);
    records[0].text(stl::name, "Church");
    records[1].text(stl::name, "Mill");
    const std::string styles = writeFile("old.stl", stlFile(records));
    const std::string broken = writeFile("broken.stl", "not a style file");
    struct Case {
        std::string file, text;
        int changes;
    };
    for (const Case& c : {Case{styles, "There are no custom symbols in this style set", 1},
                          Case{broken, "This file does not contain a style set", 0}}) {
        // Reset for each case, since the converted file expects one change and the broken one
        // none.
        changes = 0;
        TreportRecorder rec;
        EXPECT_FALSE(list.importFrom(c.file)) << c.file;
        ASSERT_FALSE(rec.reports.empty()) << c.file;
        // Only the last report is compared, because other messages may come before the final
        // refusal.
        EXPECT_EQ(rec.reports.back().text, c.text);
        EXPECT_EQ(changes, c.changes) << c.file;
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(list.rows().size(), before);
    EXPECT_EQ(set->getcount(), 1);
}

TEST_F(SymbolListTest, SourcesThatCannotBeImported) {
    const std::string own = file("own.QVstyles");
    {
        TQVini ini(own);
        ini.writestring("styles", "1.type", "polygon");
        ASSERT_TRUE(ini.save());
    }
    // Loaded from the file itself, so the set knows its path and the list can recognise the same
    // file as import source or export target.
    set = std::make_unique<Tstylesetrec>(own);
    list.setSsr(set.get());
    const std::string plain = file("plain.QVstyles");
    {
        TQVini ini(plain);
        ini.writestring("styles", "1.type", "polygon");
        ASSERT_TRUE(ini.save());
    }
    const std::string noStyles = writeFile("other.geo", "[project]\nname=x\n");
    struct Case {
        std::string file, text;
    };
    // Three different refusals: the bound file, a readable file without a styles section, and a
    // style set holding only a polygon. Each gives exactly one report and stops before the dialog.
    for (const Case& c : {Case{own, "You cannot import a file into itself"},
                          Case{noStyles, "This file does not contain a style set"},
                          Case{plain, "There are no custom symbols in this style set"}}) {
        TreportRecorder rec;
        EXPECT_FALSE(list.importFrom(c.file)) << c.file;
        ASSERT_EQ(rec.reports.size(), 1u) << c.file;
        EXPECT_EQ(rec.reports[0].text, c.text);
    }
    EXPECT_EQ(dialogs, 0);
    TreportRecorder rec;
    EXPECT_FALSE(list.exportTo(own));
    ASSERT_EQ(rec.reports.size(), 1u);
    EXPECT_EQ(rec.reports[0].text, "You cannot export a file to itself");
}

TEST_F(SymbolListTest, AConfirmedExportWritesTheTargetFile) {
    bind(kPlainSet);
    list.newSymbol();
    // Exports go through the same dialog hook, which copies nothing unless confirmed.
    confirm = true;
    const std::string target = file("export.QVstyles");
    ASSERT_TRUE(list.exportTo(target));
    EXPECT_EQ(lastMode, TsymbolListState::kExportSymbols);
    TQVini back(target, true);
    Tstylesetrec read(back, true);
    read.setFileName("");
    // The set held a polygon and a symbol, but one record arrives: styles of other types are left
    // behind.
    ASSERT_EQ(read.getcount(), 1);
    EXPECT_EQ(read.getrec(0)->obType, 17);
    EXPECT_EQ(nameAt(read, 0), "New");
}

}  // namespace
