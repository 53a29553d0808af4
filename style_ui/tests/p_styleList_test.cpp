// The "Style list" tab headless through real input: rows drawn with their previews and the
// number list coloured by kind, a double click opening the "Edit style" tab, a right click
// renumbering the row it leaves selected, and the "Edit style" strip titled by kind.
#include "style_ui/p_styleList.h"

#include <gtest/gtest.h>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "raster/p_styleCtrl.h"
#include "style_ui/p_styleItemEdit.h"
#include "style_ui/p_styleRows.h"
#include "style_ui/p_stylebox.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

const char* kKinds =
    "[styles]\n"
    "1.type=polygon\n1.name=Road\n1.fill.colour=red\n"
    "10001.type=line\n10001.name=Track\n"
    "20001.type=point\n20001.name=Church\n"
    "30001.type=text\n30001.name=Label\n";

class StyleListFormTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        const std::string path = file("kinds.QVstyles");
        os->WriteTextFile(path, kKinds);
        form = std::make_unique<TstyleForm>(path);
        form->show();
        list = form->se->listP;
    }
    void TearDown() override {
        form.reset();
        StyleUiTest::TearDown();
    }
    // The middle of a row as the list shows it.
    plat::Rect rowRect(TlistBox& rows, int row) const { return plat::shownItemRect(rows, row); }
    static int middle(const plat::Rect& r) { return (r.top + r.bottom) / 2; }
    // The control as painted, with its children.
    static plat::Bitmap shot(plat::Control& control) {
        plat::Bitmap bm(control.width(), control.height());
        control.renderTo(bm, true);
        return bm;
    }
    template <typename Test>
    static int pixelsWhere(const plat::Bitmap& bm, const plat::Rect& r, Test test) {
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(bm.height(), r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(bm.width(), r.right); ++x) n += test(bm.pixel(x, y) & 0xFFFFFF);
        return n;
    }
    static int pixelsOf(const plat::Bitmap& bm, const plat::Rect& r, TColor colour) {
        return pixelsWhere(bm, r, [colour](int pixel) { return pixel == colour; });
    }
    // Red, however tinted: the red part high, the others well below it.
    static bool reddish(int pixel) {
        const int red = pixel & 255, green = (pixel >> 8) & 255, blue = (pixel >> 16) & 255;
        return red > 200 && green < red - 80 && blue < red - 80;
    }

    std::unique_ptr<TstyleForm> form;
    Tstylesetedit* list = nullptr;
};

TEST_F(StyleListFormTest, RowsAreDrawnWithTheirPreviewsAndTheNumbersOnTheColoursOfTheirKinds) {
    list->findBox->setchecked(true);
    list->findBox->onClick(list->findBox);  // the search options, and with them the number list
    ASSERT_TRUE(list->numList->visible());
    ASSERT_EQ(list->list->count(), 4);
    // Rows as high as the renderer's items, the number rows beside them as high.
    const plat::Rect first = rowRect(*list->list, 0);
    EXPECT_GE(first.height(), os->gp(40));
    EXPECT_EQ(rowRect(*list->numList, 1).top, rowRect(*list->list, 1).top);
    // Road's preview patch is filled red in its row, and in no other.
    const plat::Bitmap styles = shot(*list->list);
    EXPECT_GT(pixelsWhere(styles, first, reddish), 500);
    EXPECT_EQ(pixelsWhere(styles, rowRect(*list->list, 1), reddish), 0);
    // Each number row on its kind's colour (the current row, Road's, in the selection colour).
    list->state.click(-1);
    list->showState();
    const plat::Bitmap numbers = shot(*list->numList);
    struct {
        int row, obType;
    } rows[] = {{0, 6}, {1, 2}, {2, 1}, {3, 20}};
    for (const auto& r : rows) {
        plat::Rect inside = rowRect(*list->numList, r.row);
        inside.left = inside.right - 8;  // right of the number
        EXPECT_GT(pixelsOf(numbers, inside, numberRowColour(r.obType)), 8 * (inside.height() - 4)) << r.obType;
    }
    EXPECT_NE(numberRowColour(1), numberRowColour(2));
    EXPECT_EQ(numberRowColour(6), static_cast<TColor>(Tos::FadeColour(15386796, 0xFFFFFF, 80)));
}

TEST_F(StyleListFormTest, ADoubleClickOnARowOpensItInTheEditTabAndASingleClickDoesNot) {
    const plat::Rect track = rowRect(*list->list, 1);
    plat::userClick(*list->list, 20, middle(track));
    EXPECT_EQ(form->se->tabs->selected(), form->se->listT);
    EXPECT_EQ(list->state.edited(), list->state.rows()[1].rec);
    const plat::Rect church = rowRect(*list->list, 2);
    plat::userDoubleClick(*list->list, 20, middle(church));
    EXPECT_EQ(form->se->tabs->selected(), form->se->itemT);
    EXPECT_EQ(form->se->itemT->dynaCaption, "Church");
    EXPECT_EQ(list->state.selectedCount(), 1);
}

TEST_F(StyleListFormTest, ARightClickRenumbersTheRowAndLeavesItSelected) {
    whenShown([] {
        auto* dlg = static_cast<TQVdlg*>(dlgs.back().dlg);
        for (plat::Control* page : dlg->controls())
            if (auto* number = dynamic_cast<TstyleNum*>(page)) {
                number->edit->selectAll();
                plat::userTypes(*number->edit, "12");
            }
        plat::userClick(*dlg->okbut, 3, 3);
    });
    const plat::Rect road = rowRect(*list->list, 0);
    plat::userRightClick(*list->list, 20, middle(road));
    plat::Application::processEvents(100);  // the dialog opens from the event loop
    ASSERT_EQ(list->state.rows()[0].number, "12");
    EXPECT_EQ(list->list->item(0), "12");
    EXPECT_TRUE(list->list->selected(0));
    EXPECT_TRUE(list->state.isSelected(0));
    EXPECT_EQ(list->state.edited(), list->state.rows()[0].rec);
    EXPECT_EQ(form->se->styleset()->IndexOf(12), form->se->styleset()->IndexOf(6, "Road"));
}

TEST_F(StyleListFormTest, TheEditStripIsTitledByTheKindOfTheStyleOpen) {
    TstyleItemEdit& item = *form->se->itemP;
    struct {
        const char* number;
        const char* title;
    } cases[] = {{"1", "Polygon style"}, {"10001", "Line style"}, {"20001", "Point style"}, {"30001", "Text object style"}};
    for (const auto& c : cases) {
        list->edit(c.number);
        const plat::Rect right{item.tabs->width() / 2, 0, item.tabs->width(), item.tabs->tabHeight};
        EXPECT_EQ(item.title, c.title) << c.number;
        // Written at the right of the tab row, in navy: drawn without it, the row has far
        // fewer blue pixels there.
        const auto bluish = [](int p) {
            const int red = p & 255, green = (p >> 8) & 255, blue = (p >> 16) & 255;
            return blue > red + 40 && blue > green + 40;
        };
        const int with = pixelsWhere(item.tabs->rowBitmap(), right, bluish);
        const std::string title = item.title;
        item.title.clear();
        item.tabs->redrawtabs();
        EXPECT_GT(with, pixelsWhere(item.tabs->rowBitmap(), right, bluish) + 30) << c.number;
        item.title = title;
    }
    item.setSR(nullptr);  // no kind: the title stays
    EXPECT_EQ(item.title, "Text object style");
}

}  // namespace
