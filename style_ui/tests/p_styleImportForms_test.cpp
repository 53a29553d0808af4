// The dialogs between style sets and of the version-3 import headless: items clicked across
// and confirmed, a deletion cancelled, and an older style file imported into a set and saved
// as a new file named after it.
#include "style_ui/p_styleImport.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_menu.h"
#include "foundation/i_File.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "project/testing/stl_file.h"
#include "style_ui/p_stl3import.h"
#include "style_ui/p_styleList.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// Woods and Marsh share the symbol Tree, which shows whether a copy brings it along once or twice.
// The records sit at positions 0 to 3 in this order, and the style lists show three rows, since
// the symbol is not listed among styles.
const char* kSource =
    "[styles]\n"
    "5.type=polygon\n5.name=Woods\n5.fill.symbol.type=40001\n"
    "7.type=polygon\n7.name=Marsh\n7.fill.symbol.type=40001\n"
    "10003.type=line\n10003.name=Road\n"
    "40001.type=symbol\n40001.name=Tree\n";

class StyleImportFormTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 700, 400);
        form->show();
        source = setOf(kSource);
    }
    // The form goes before the base fixture is torn down, and recent is reset after its deletion
    // so that no stale pointer stays behind for the next test.
    void TearDown() override {
        form.reset();
        delete recent;  // the pickers' folders, saved while os lives
        recent = nullptr;
        StyleUiTest::TearDown();
    }
    // Aims at the middle of the row: with rows 20 high, row 1 is clicked at y = 30. Rows are
    // counted from the top of the visible area, so the list must not be scrolled.
    static void clickRow(TlistBox& list, int row) {
        plat::userClick(list, 10, row * list.itemHeight() + list.itemHeight() / 2);
    }
    static std::vector<std::string> names(Tstylesetrec& set) {
        std::vector<std::string> out;
        for (int i = 0; i < set.getcount(); ++i) out.push_back(nameAt(set, i));
        return out;
    }

    std::unique_ptr<plat::Form> form;
    std::unique_ptr<Tstylesetrec> source;
    using S = std::vector<std::string>;
};

TEST_F(StyleImportFormTest, ItemsClickedAcrossAreHandedOverOnConfirmation) {
    Tstylesetrec chosen;
    TstyleImport page(form.get(), 10);
    // In mode 10 ssr is the set copied from, shown in listbox2, and ssr2 receives the copies,
    // shown in listbox1.
    page.state.ssr = source.get();
    page.state.ssr2 = &chosen;
    struct Seen {
        bool overShown, copyEnabled;
        std::string ok, all, copy;
        int right;
    } before{}, after{};
    // Queued before execute, which runs it while the dialog is open; the click on okbut at its end
    // closes the dialog. The readings are kept in before and after and compared once execute has
    // returned.
    whenShown([&] {
        before = {page.overBox->visible(), page.copyBut->enabled(), page.dlg->okbut->caption(),
                  page.allBut->caption(), page.copyBut->caption(), page.listbox1->count()};
        clickRow(*page.listbox2, 0);
        // The second click adds to the selection instead of replacing it, so two styles are
        // copied.
        clickRow(*page.listbox2, 1);
        EXPECT_TRUE(page.copyBut->enabled());
        EXPECT_EQ(page.allBut->caption(), "De-select all");
        plat::userClick(*page.copyBut, 3, 3);
        after = {page.overBox->visible(), page.copyBut->enabled(), page.dlg->okbut->caption(),
                 page.allBut->caption(), page.copyBut->caption(), page.listbox1->count()};
        plat::userClick(*page.dlg->okbut, 3, 3);
    });
    ASSERT_TRUE(page.execute(nullptr));
    EXPECT_FALSE(before.overShown);  // an empty destination
    EXPECT_FALSE(before.copyEnabled);
    EXPECT_EQ(before.ok, "Confirm selection");
    EXPECT_EQ(before.copy, ">> Export selected styles >>");
    EXPECT_EQ(before.right, 0);
    EXPECT_FALSE(after.copyEnabled);
    EXPECT_EQ(after.all, "Select all");
    // Two rows although three records were copied: the symbol is in the set but not in the list of
    // styles.
    EXPECT_EQ(after.right, 2);
    // Tree comes first because a style's symbol is copied ahead of the style; Marsh then uses the
    // same copy.
    EXPECT_EQ(names(chosen), (S{"Tree", "Woods", "Marsh"}));  // one symbol for both
    EXPECT_EQ(page.listbox2->count(), 3);
}

TEST_F(StyleImportFormTest, ADeletionCancelledLeavesTheSetAsItWas) {
    TstyleImport page(form.get(), 0);
    Tstylesetrec other;
    // In mode 0 the roles are the other way round from mode 10: ssr is the set being edited, and
    // listbox1 shows it.
    page.state.ssr = source.get();
    page.state.ssr2 = &other;
    // The value -1 cannot be a row count, so a callback that did not run fails the check below.
    int rightAfter = -1;
    whenShown([&] {
        clickRow(*page.listbox1, 0);
        EXPECT_TRUE(page.delBut->enabled());
        plat::userClick(*page.delBut, 3, 3);
        rightAfter = page.listbox1->count();
        page.dlg->cancel();
    });
    EXPECT_FALSE(page.execute(nullptr));
    EXPECT_EQ(rightAfter, 2);
    // The list had already dropped to two rows, but the deletion was made in the dialog's working
    // data, so cancelling leaves all four records in the set.
    EXPECT_EQ(names(*source), (S{"Woods", "Marsh", "Road", "Tree"}));
}

TEST_F(StyleImportFormTest, RowsAreDrawnWithTheirPreviewsUnderTheirNumbers) {
    // Counts the clearly red pixels in a rectangle, clipped to the bitmap. Red is in the lowest
    // byte, and green and blue must each be more than 80 below it: 0x0000FF counts, as 255 > 200
    // and 0 < 175, while white does not, as 255 is not below 175.
    const auto red = [](const plat::Bitmap& bm, const plat::Rect& r) {
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(bm.height(), r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(bm.width(), r.right); ++x) {
                const int p = bm.pixel(x, y) & 0xFFFFFF, r8 = p & 255;
                n += r8 > 200 && ((p >> 8) & 255) < r8 - 80 && ((p >> 16) & 255) < r8 - 80;
            }
        return n;
    };
    // Woods keeps no colour of its own and serves as the counterpart: its row must show no red at
    // all.
    Tos::WriteS(&source->getrec(1)->a, "fill.colour", "red");  // Marsh
    struct {
        int mode;
        std::vector<std::string> left;
    } cases[] = {{10, {"5", "7", "10003"}}, {11, {"40001"}}};
    // Mode 10 lists the styles by number and mode 11 the symbols; pixels are measured for the
    // styles alone.
    for (const auto& c : cases) {
        Tstylesetrec chosen;
        TstyleImport page(form.get(), c.mode);
        page.state.ssr = source.get();
        page.state.ssr2 = &chosen;
        std::vector<std::string> left;
        int marsh = -1, woods = -1;
        bool drawn = false;
        whenShown([&] {
            left = page.listbox2->items();
            drawn = page.listbox2->onDrawItem && page.listbox2->itemObject(0) != 0;
            if (c.mode == 10) {
                // Drawn inside the callback, while the list is laid out in the open dialog. The
                // row rectangles are taken at the same moment, so they match the picture.
                plat::Bitmap shot(page.listbox2->width(), page.listbox2->height());
                page.listbox2->renderTo(shot, true);
                woods = red(shot, plat::shownItemRect(*page.listbox2, 0));
                marsh = red(shot, plat::shownItemRect(*page.listbox2, 1));
            }
            page.dlg->cancel();
        });
        EXPECT_FALSE(page.execute(nullptr));
        EXPECT_EQ(left, c.left) << c.mode;
        EXPECT_TRUE(drawn) << c.mode;
        if (c.mode != 10) continue;
        EXPECT_GT(marsh, 300);  // its patch, filled red
        EXPECT_EQ(woods, 0);
        EXPECT_GE(plat::shownItemRect(*page.listbox2, 0).height(), os->gp(40));
    }
    source->changed = false;
}

TEST_F(StyleImportFormTest, AnOlderStyleFileGoesIntoTheSetOrANewFileNamedAfterIt) {
    // No kind is set in the records; the boxes in the dialog decide which kinds of style are made
    // from them.
    std::vector<TstlRecord> records(2);
    records[0].text(stl::name, "Motorway");
    records[1].text(stl::name, "Lane");
    const std::string roads = file("roads.stl");
    writeFileBytes(roads, stlFile(records));
    {
        Tstl3import page(form.get());
        // With a target the button reads "OK" and the import goes into that set; the second page
        // below has none and offers "Save as".
        page.state.target = source.get();
        std::string ok;
        whenShown([&] {
            ok = page.dlg->okbut->caption();
            EXPECT_TRUE(page.polyBox->checked());
            // Polygons are ticked from the start, so this adds lines to them and each record is
            // imported twice.
            plat::userClick(*page.lineBox, 3, 3);
            plat::userClick(*page.dlg->okbut, 3, 3);
        });
        ASSERT_TRUE(page.display(roads));
        EXPECT_EQ(ok, "OK");
        // The four earlier records are replaced, not added to. The polygons come first, then the
        // lines, and the names are repeated without a suffix; index 2 is therefore the first line
        // style.
        EXPECT_EQ(names(*source), (S{"Motorway", "Lane", "Motorway", "Lane"}));
        EXPECT_EQ(source->getrec(2)->obType, 2);
    }
    const TscopedValue<bool> desktopPicker(UseWindowsFilePicker, true);
    // Answers the file picker and keeps the request, so that the proposed file name can be
    // compared: roads.stl gives roads.QVstyles.
    DialogAnswer answer({file("roads.QVstyles")});
    Tstl3import page(form.get());
    std::string ok;
    whenShown([&] {
        ok = page.dlg->okbut->caption();
        plat::userClick(*page.dlg->okbut, 3, 3);
    });
    ASSERT_TRUE(page.display(roads));
    EXPECT_EQ(ok, "Save as");
    EXPECT_EQ(answer.request.fileName, file("roads.QVstyles"));
    EXPECT_EQ(page.written(), file("roads.QVstyles"));
    // Read from disk again, to check the written file and not the page's own data. This new page
    // had the line box left alone, hence one style per record.
    Tstylesetrec back(file("roads.QVstyles"));
    EXPECT_EQ(names(back), (S{"Motorway", "Lane"}));
    source->changed = false;
}

// The style list's "Import styles": a file of the older kind opens the version-3 page with
// the list's set as its target; "Import selected styles from a style set" the two-list
// dialog. The set keeps its file name and the list shows the new styles.
TEST_F(StyleImportFormTest, TheStyleListImportsOlderFilesAndChosenStyles) {
    std::vector<TstlRecord> records(1);
    records[0].text(stl::name, "Motorway");
    const std::string roads = file("roads.stl"), other = file("other.QVstyles"), own = file("own.QVstyles");
    writeFileBytes(roads, stlFile(records));
    writeFileBytes(other, kSource);
    writeFileBytes(own, "[styles]\n1.type=polygon\n1.name=Mine\n");
    Tstylesetrec set(own);
    Tstylesetedit list(form.get());
    list.setBounds(0, 0, 600, 400);
    list.setSSR(&set);
    const TscopedValue<bool> desktopPicker(UseWindowsFilePicker, true);
    // The page dialog being shown: the last of dlgs that hosts a page.
    const auto shownDialog = []() -> TQVdlg& {
        // Searched from the end because the newest dialog is last; entries without a page, such as
        // the menu, are passed over.
        for (auto e = dlgs.rbegin(); e != dlgs.rend(); ++e)
            if (auto* d = dynamic_cast<TQVdlg*>(e->dlg); d && d->fwin) return *d;
        throw std::runtime_error("no page dialog shown");
    };
    // "Import styles" pressed, the menu's row clicked, the file given to the picker, and the
    // dialog that follows answered; the menu's captions.
    const auto import = [&](int row, const std::string& file, std::function<void(TQVdlg&)> answer) {
        // Has to live until the click on importBut returns, since the picker is opened during that
        // click.
        DialogAnswer picked({file});
        std::vector<std::string> menu;
        whenShown([&] {
            TQVmenu* m = nullptr;
            for (const TdlgEntry& e : dlgs)
                if (auto* shown = dynamic_cast<TQVmenu*>(e.dlg)) m = shown;
            // On failure this leaves the callback at once, before m is used.
            ASSERT_NE(m, nullptr);
            for (int i = 0; i < m->items.count(); ++i) menu.push_back(m->items[i]);
            // The middle of the row, moved down one pixel: with items 20 high, row 1 is hit at y =
            // 31.
            const int y = m->itemheight * row + m->itemheight / 2 + 1;
            for (const auto what : {plat::UserMouse::Move, plat::UserMouse::Press, plat::UserMouse::Release})
                plat::userMouse(*m, what, 20, y);
            // Queued from within the menu's callback, so it is meant for the dialog that follows
            // the menu and not for the menu itself.
            whenShown([&] { answer(shownDialog()); });
        });
        // Everything queued above runs inside this click, so the captions are complete when it
        // returns.
        plat::userClick(*list.importBut, 3, 3);
        return menu;
    };
    // Confirmed with the boxes as they stand, so the single record gives a single polygon style.
    const S menu = import(0, roads, [](TQVdlg& d) { plat::userClick(*d.okbut, 3, 3); });
    EXPECT_EQ(menu, (S{"Import styles from a file", "Import selected styles from a style set",
                       "Import selected styles from the default style set", "Import the default style set"}));
    // Mine, which the set was loaded with, has been replaced, as in the import into a target
    // above.
    EXPECT_EQ(names(set), (S{"Motorway"}));
    EXPECT_EQ(set.fileName(), own);
    ASSERT_EQ(list.state.rows().size(), 1u);

    import(1, other, [](TQVdlg& d) {
        // The cast to a reference throws if another kind of page was opened, so a wrong menu row
        // cannot pass unnoticed.
        auto& page = dynamic_cast<TstyleImport&>(*d.fwin);
        clickRow(*page.listbox2, 0);
        plat::userClick(*page.copyBut, 3, 3);
        plat::userClick(*d.okbut, 3, 3);
    });
    // Unlike the older file, the two-list dialog adds to the set: Motorway stays, and Woods
    // follows the symbol it needs.
    EXPECT_EQ(names(set), (S{"Motorway", "Tree", "Woods"}));
    // The list shows Motorway and Woods; the symbol Tree has no row.
    EXPECT_EQ(list.state.rows().size(), 2u);
    set.changed = false;
}

}  // namespace
