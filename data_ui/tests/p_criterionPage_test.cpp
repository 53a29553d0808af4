// The criterion page through real clicks in its dialog: the live layer's fields listed, a
// numeric column offering "equals" as 10, "Style name" growing the page with its style
// list, "Coordinates" keeping OK disabled, and a criterion written on OK and shown again.
#include "data_ui/p_criterionPage.h"

#include <gtest/gtest.h>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/dialog_answers.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/testing/native_probe.h"
#include "project/p_criteria.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "style/i_styleset.h"

namespace {

class CriterionPageTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
        ownProject = std::make_unique<Tproject>();
        // The plain pointer owns nothing: ownProject does, and TearDown sets project to null
        // before the object goes. The live layer is likewise the map's.
        project = ownProject.get();
        map = std::make_unique<Tmap>(ownProject.get());
        const std::string styles = "[styles]\r\n1.type=point\r\n1.name=well\r\n2.type=point\r\n2.name=pump\r\n"
                                   "3.type=point\r\n3.name=tank\r\n";
        TQVini ini(std::vector<std::uint8_t>(styles.begin(), styles.end()));
        map->ssr->loadFromFile(ini);
        live = map->liveLayer.get();
        // The two added columns come last in the page's field list, "owner" at 8 and "rooms" at 9;
        // the tests click them by these positions.
        live->addColumn("owner", "", 1);
        live->addColumn("rooms", "", 3);
        // One point for each style: 1 is well, 2 pump and 3 tank.
        for (int style : {1, 2, 3}) live->getItem(live->addPoint(1, 1))->styleNumber = style;
        owner = std::make_unique<TQVbutton>(nullptr);
        owner->setBounds(10, 10, 80, 20);
        owner->setVisible(true);
    }
    void TearDown() override {
        owner.reset();
        // The map was made with a pointer to the project, so it goes first.
        map.reset();
        project = nullptr;
        ownProject.reset();
        delete recent;  // the file button's recent files, made on first need
        recent = nullptr;
        FoundationTest::TearDown();
    }
    static TcriterionPage* shownPage() {
        // The newest dialog stands at the back of dlgs. The result is null when none is open or
        // when it holds another kind of page.
        auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        return host ? dynamic_cast<TcriterionPage*>(host->fwin) : nullptr;
    }
    static void clickField(TcriterionPage& page, int index) {
        // The row is scrolled into view before its rectangle is asked for, since scrolling moves
        // the rows; the other order would click where the row used to be.
        page.fieldBox->setTopIndex(index);
        const plat::Rect r = plat::shownItemRect(*page.fieldBox, index);
        plat::userClick(*page.fieldBox, r.left + 30, r.top + 3);
    }
    std::unique_ptr<Tproject> ownProject;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TQVbutton> owner;
    Tlivelayer* live = nullptr;
};

TEST_F(CriterionPageTest, FieldsOperationsAndOk) {
    Tcriterion c;
    TcriterionPage page(owner.get());
    page.livelayer = live;
    page.criterion = &c;
    bool shown = false;
    // The steps run while execute below is waiting on the open dialog, and ok() at their end lets
    // it return. The flag shows that they ran with the page found, as a callback that left early
    // would otherwise pass unnoticed.
    whenShown([&] {
        TcriterionPage* p = shownPage();
        if (!p) return;
        shown = true;
        // Eight fields of the page's own and the two added columns.
        EXPECT_EQ(p->fieldBox->count(), 10);
        clickField(*p, 9);  // "rooms", an integer
        EXPECT_EQ(p->state.fieldname, "rooms");
        EXPECT_EQ(p->state.opCode, 10);
        EXPECT_EQ(p->opBox->itemIndex(), 0);
        EXPECT_TRUE(p->valueEdit->visible());
        clickField(*p, 6);  // "Style name"
        EXPECT_EQ(p->height(), os->gp(410));
        EXPECT_TRUE(p->styleBox->visible());
        EXPECT_FALSE(p->valueEdit->visible());
        clickField(*p, 1);  // "Coordinates"
        EXPECT_EQ(p->height(), os->gp(310));
        EXPECT_TRUE(p->pickBut->visible());
        EXPECT_FALSE(p->dlg->okbut->enabled());
        // Going back to a text column must enable OK again after "Coordinates" had disabled it.
        clickField(*p, 8);  // "owner"
        EXPECT_TRUE(p->dlg->okbut->enabled());
        // The position in the list is not the stored code: the entry at 4 is written to the
        // criterion as opcode 1.
        plat::userPick(*p->opBox, 4);  // contains
        plat::userFocus(*p->valueEdit);
        plat::userTypes(*p->valueEdit, "Ann");
        // The typed text is checked in the page's state only after the waiting events have been
        // handled.
        plat::Application::processEvents(0);
        EXPECT_EQ(p->state.valueStr, "Ann");
        p->dlg->ok();
    });
    ASSERT_TRUE(page.execute(*owner));
    EXPECT_TRUE(shown);
    EXPECT_EQ(c.field, "owner");
    EXPECT_EQ(c.dataType, 0);
    EXPECT_EQ(c.opcode, 1);
    EXPECT_EQ(c.value, "Ann");
}

TEST_F(CriterionPageTest, TwoTickedStylesAreTickedAgain) {
    Tcriterion c;
    c.dataType = 18;
    c.field = "Style name";
    c.opcode = 4;
    // The value holds style names joined by "|". Well and tank are rows 0 and 2 of the style list,
    // so row 1, pump, must come up unticked.
    c.value = "well|tank";
    TcriterionPage page(owner.get());
    page.livelayer = live;
    page.criterion = &c;
    bool shown = false;
    whenShown([&] {
        TcriterionPage* p = shownPage();
        if (!p) return;
        shown = true;
        ASSERT_EQ(p->styleBox->count(), 3);
        EXPECT_TRUE(p->styleBox->visible());
        EXPECT_EQ(p->height(), os->gp(410));
        EXPECT_TRUE(p->styleBox->selected(0));
        EXPECT_FALSE(p->styleBox->selected(1));
        EXPECT_TRUE(p->styleBox->selected(2));
        const plat::Rect r = plat::shownItemRect(*p->styleBox, 1);
        // The click near the left edge ticks pump as a third style, leaving the other two as they
        // were.
        plat::userClick(*p->styleBox, r.left + 8, r.top + 3);
        p->dlg->ok();
    });
    ASSERT_TRUE(page.execute(*owner));
    EXPECT_TRUE(shown);
    // The names are written in list order, not in the order of ticking: pump, ticked last, stands
    // in the middle.
    EXPECT_EQ(c.value, "well|pump|tank");
}

// The field list as drawn: the chosen row filled in the selection colour, each row's text
// inside its own row (a click on the text picks that field).
TEST_F(CriterionPageTest, FieldRowsAreDrawnWithinTheirRows) {
    TcriterionPage page(owner.get());
    page.livelayer = live;
    bool shown = false;
    whenShown([&] {
        TcriterionPage* p = shownPage();
        if (!p) return;
        shown = true;
        // A failed ASSERT returns from the lambda at once. The destructor still cancels the dialog
        // then; without that, execute would go on waiting and the test would hang.
        struct Closer {
            TQVdlg* dlg;
            ~Closer() { dlg->cancel(); }  // also when a check below gives up
        } closer{p->dlg};
        clickField(*p, 8);  // "owner"
        ASSERT_EQ(p->state.fieldname, "owner");
        plat::Application::processEvents(0);
        TlistBox& list = *p->fieldBox;
        plat::Bitmap shot(list.width(), list.height());
        list.renderTo(shot, true);
        const plat::Rect chosen = plat::shownItemRect(list, 8);
        // The scan goes down a column of pixels 3 from the row's left edge, clear of the text, to
        // the first one in the selection colour. Its distance from the row's nominal top is the
        // frame's offset, which is added to each row below.
        int fillTop = -1;  // the rows stand below the list's frame
        for (int y = 0; y < shot.height() && fillTop < 0; ++y)
            if (shot.pixel(chosen.left + 3, y) == os->selColour) fillTop = y;
        ASSERT_GE(fillTop, chosen.top) << "the chosen row is filled in the selection colour";
        const int frame = fillTop - chosen.top;
        ASSERT_LE(frame, 3);
        // No text stands across the line between two rows.
        for (int row = 1; row <= 8; ++row) {
            // This is the first pixel line of the row, where a text drawn too low in the row above
            // or too high in this one would show. A pixel of 0 is black, the colour of the text.
            const int y = plat::shownItemRect(list, row).top + frame;
            for (int x = chosen.left + 30; x < chosen.right - 4; ++x)
                ASSERT_NE(shot.pixel(x, y), 0) << "text across the top of row " << row;
        }
    });
    // The result is not checked, since the dialog is closed by cancelling.
    page.execute(*owner);
    EXPECT_TRUE(shown);
}

}  // namespace
