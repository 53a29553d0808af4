// The selection pages through real clicks over a live layer of three squares (owners Ann,
// Bob, Ann; styles woods, fen, woods): a criterion added on the page replacing the
// placeholder and selecting at once, the summary and the actions tab following, the last
// criterion deleted; "Save as CSV"; the style page's ticks over a re-binding; the record
// panel's tab set with criteria of its own, cleared and "Select all".
#include "data_ui/p_selectPages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "data_ui/p_criterionPage.h"
#include "data_ui/p_dataActionPage.h"
#include "data_ui/p_dataPanels.h"
#include "data_ui/p_selectLive.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "project/p_criteria.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "style/i_styleset.h"

namespace {

// Each test binds a page to the same small layer, drives it with simulated clicks, and reads the
// outcome back from the layer's object states, the criteria and the controls. The helpers below
// turn an item or a tab into mouse coordinates, so a page has to be shown before it is clicked.
class SelectPagesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
        ownProject = std::make_unique<Tproject>();
        project = ownProject.get();
        map = std::make_unique<Tmap>(ownProject.get());
        // Style 1 is woods and style 2 is fen. These numbers are what Styleswanted holds later, as
        // the texts "1" and "2".
        const std::string styles = "[styles]\r\n1.type=polygon\r\n1.name=woods\r\n2.type=polygon\r\n2.name=fen\r\n";
        TQVini ini(std::vector<std::uint8_t>(styles.begin(), styles.end()));
        map->ssr->loadFromFile(ini);
        live = map->liveLayer.get();
        // The owner column goes in first, so square() can fill it as column 0.
        live->addColumn("owner", "", 1);
        live->addColumn("rooms", "", 3);
        // The order fixes the indices the tests expect: 0 and 2 are Ann's woods, 1 is Bob's fen.
        square(1, "Ann");
        square(2, "Bob");
        square(1, "Ann");
    }
    // The map goes before the project it was built on, and the shared project pointer is nulled
    // before its object is destroyed. From the first line on, live points at nothing usable.
    void TearDown() override {
        map.reset();
        project = nullptr;
        ownProject.reset();
        delete recent;  // the file buttons' recent files, made on first need
        recent = nullptr;
        FoundationTest::TearDown();
    }
    void square(int style, const std::string& owner) {
        // The count is read before the new object is added, so the squares start at x = 0, 10 and
        // 20, each 5 wide with a gap of 5. The first point is repeated at the end to close the
        // ring, which makes five points.
        const double at = live->getcount() * 10;
        Tgob& g = *live->getItem(live->add(6, Txyvalues{{at, 0}, {at, 5}, {at + 5, 5}, {at + 5, 0}, {at, 0}}));
        g.styleNumber = style;
        g.setcol(0, owner);
    }
    // State 3 is what counts as selected. The indices come out in ascending order, so a test can
    // compare the result directly with a literal list.
    std::vector<int> selected() const {
        std::vector<int> out;
        for (int i = 0; i < live->getcount(); ++i)
            if (live->getItem(i)->state == 3) out.push_back(i);
        return out;
    }
    static void show(plat::Control& page) {
        page.setBounds(0, 0, 420, 360);
        page.setVisible(true);
    }
    static void press(TQVbutton& b) { plat::userClick(b, 4, 4); }
    // The rectangle is that of the item as displayed, so an item scrolled out of view has to be
    // brought in first, as answerOwnerEquals does with setTopIndex.
    static void clickItem(TlistBox& box, int index) {
        const plat::Rect r = plat::shownItemRect(box, index);
        plat::userClick(box, r.left + 8, r.top + 3);
    }
    // The click lands in the middle of the tab's box: edges 10 and 50 give x = 30. The pointer is
    // moved there before the press, as a real mouse would be.
    static void clickTab(Ttabs& tabs, Ttab* tab) {
        const int x = (tab->tabbox.left + tab->tabbox.right) / 2, y = (tab->tabbox.top + tab->tabbox.bottom) / 2;
        plat::userMouse(tabs, plat::UserMouse::Move, x, y);
        plat::userMouse(tabs, plat::UserMouse::Press, x, y);
        plat::userMouse(tabs, plat::UserMouse::Release, x, y);
    }
    // Answers the criterion page about to show: the column "owner" equals the value, OK.
    static void answerOwnerEquals(const std::string& value, bool& answered) {
        whenShown([value, &answered] {
            auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
            auto* p = host ? dynamic_cast<TcriterionPage*>(host->fwin) : nullptr;
            if (!p) return;
            answered = true;
            // Items 0 to 7 come before the layer's first own column, so "owner" is item 8. It is
            // scrolled to the top so that it has a rectangle to click.
            p->fieldBox->setTopIndex(8);
            const plat::Rect r = plat::shownItemRect(*p->fieldBox, 8);  // "owner"
            plat::userClick(*p->fieldBox, r.left + 30, r.top + 3);
            plat::userFocus(*p->valueEdit);
            plat::userTypes(*p->valueEdit, value);
            // Pending events run before OK, so that the typed text has arrived when the page is
            // confirmed.
            plat::Application::processEvents(0);
            p->dlg->ok();
        });
    }
    static std::string tabCaption(const Ttab* tab) { return tab->tabs()->getname(tab->index); }

    std::unique_ptr<Tproject> ownProject;
    std::unique_ptr<Tmap> map;
    // Not owned: it points to the layer inside map and is valid until map is reset.
    Tlivelayer* live = nullptr;
};

TEST_F(SelectPagesTest, LiveLayerPageReplacesThePlaceholderSelectsAndDeletes) {
    // A single criterion of type 99 is the placeholder. The list shows it as "No objects
    // selected", yet it is an entry, which is why Clear is enabled below while nothing is
    // selected.
    live->styleLink->criteria.add().dataType = 99;
    Ttabs strip(nullptr);
    // The strip is declared before the page, so it is destroyed after the page that keeps a
    // pointer to its tab.
    Ttab* actions = strip.add("Actions");
    TselectPage2 page(nullptr);
    show(page);
    page.actT = actions;
    int changes = 0;
    page.onChange = [&](TObject*) { ++changes; };
    // Binding comes after actT and onChange are set, so the page already has both when it first
    // looks at the layer.
    page.setLive(live);
    EXPECT_EQ(page.critBox->items(), std::vector<std::string>{"No objects selected"});
    EXPECT_TRUE(page.clearBut->enabled());
    EXPECT_FALSE(page.editBut->enabled());
    EXPECT_EQ(page.summaryBox->text(), "No objects selected\n");
    EXPECT_FALSE(page.csvBut->enabled());

    bool answered = false;
    answerOwnerEquals("Ann", answered);
    press(*page.addBut);
    ASSERT_TRUE(answered);
    Tcriteria& crit = live->styleLink->criteria;
    ASSERT_EQ(crit.count(), 1);  // the placeholder was reused
    EXPECT_EQ(crit.getitem(0).dataType, 0);
    EXPECT_EQ(crit.getitem(0).field, "owner");
    EXPECT_EQ(crit.getitem(0).value, "Ann");
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    // One added criterion gives one change. As the counter started before setLive, this also shows
    // that binding raised none.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(page.critBox->items(), std::vector<std::string>{"Internal data: owner = Ann"});
    EXPECT_NE(page.summaryBox->text().find("2 polygons"), std::string::npos);
    EXPECT_TRUE(page.csvBut->enabled());
    EXPECT_EQ(tabCaption(actions), "Actions on selection");

    // Edit and Delete act on the picked entry, so they stay disabled until an entry is clicked.
    clickItem(*page.critBox, 0);
    EXPECT_TRUE(page.editBut->enabled());
    EXPECT_TRUE(page.delBut->enabled());
    press(*page.delBut);
    EXPECT_EQ(crit.count(), 0);
    // The list is really empty now: the placeholder is not put back after the last criterion goes.
    EXPECT_EQ(page.critBox->count(), 0);
    EXPECT_FALSE(page.clearBut->enabled());
    EXPECT_FALSE(page.delBut->enabled());
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(tabCaption(actions), "Actions");
}

TEST_F(SelectPagesTest, CancelLeavesCriteriaAndClearAllSelectsNothing) {
    Tcriterion& c = live->styleLink->criteria.add();
    // setdef takes the criterion as text, with the field in backquotes and the value in single
    // quotes.
    c.setdef("`owner` = 'Bob'");
    TselectPage2 page(nullptr);
    show(page);
    page.setLive(live);
    EXPECT_EQ(selected(), std::vector<int>{1});  // binding applies the criteria
    bool shown = false;
    // The callback is set before the press because the dialog has to be cancelled while the press
    // is still running. Cancelling must leave both the one criterion and Bob's selection as they
    // were.
    whenShown([&] {
        auto* host = dynamic_cast<TQVdlg*>(dlgs.empty() ? nullptr : dlgs.back().dlg);
        if (!host) return;
        shown = true;
        host->cancel();
    });
    press(*page.addBut);
    EXPECT_TRUE(shown);
    EXPECT_EQ(live->styleLink->criteria.count(), 1);
    EXPECT_EQ(selected(), std::vector<int>{1});
    press(*page.clearBut);
    EXPECT_EQ(live->styleLink->criteria.count(), 0);
    // No criteria means no objects selected, not all of them.
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(page.clearBut->enabled());
}

TEST_F(SelectPagesTest, SaveAsCsvWritesTheSelectionsSummary) {
    // The criterion is there before the binding, so the page opens with two objects selected and
    // the CSV button enabled.
    live->styleLink->criteria.add().setdef("`owner` = 'Ann'");
    TselectPage2 page(nullptr);
    show(page);
    page.setLive(live);
    ASSERT_TRUE(page.csvBut->enabled());
    const std::string file = (root / "summary.csv").string();
    // Answers the coming file dialog with this name; asked then counts how often a name was
    // requested.
    DialogAnswer answer({file});
    press(*page.csvBut);
    EXPECT_EQ(answer.asked, 1);
    TStringList expected;
    // The expected bytes come from the layer's own summary of the same selection. The search for
    // "woods",2 below makes sure that two empty texts are not being compared.
    live->GenerateSummary(expected, true, true);
    EXPECT_EQ(readFileBytes(file), expected.text());
    EXPECT_NE(expected.text().find("\"woods\",2,"), std::string::npos);
}

TEST_F(SelectPagesTest, StylePageKeepsItsTicksOverARebinding) {
    Tcriteria own;
    TselectPage page(nullptr, TselectPage::byStyle);
    show(page);
    Ttabs strip(nullptr);
    page.tab = strip.add("Filter by Style");
    // The tab and the criteria are attached before setLive, since binding already uses them. own
    // is declared before the page because the page keeps its address.
    page.crit2 = &own;
    int changes = 0;
    page.onChange = [&](TObject*) { ++changes; };
    page.setLive(live);
    ASSERT_EQ(page.styleBox->count(), 2);
    // The order of the styles in the list is not assumed: fen is 0 or 1, and 1 - fen is then
    // woods.
    const int fen = page.styleBox->item(0) == "fen" ? 0 : 1;
    EXPECT_TRUE(page.styleBox->selected(0) && page.styleBox->selected(1));
    EXPECT_EQ(own.Styleswanted.count(), 0);  // first binding: no style filter
    EXPECT_EQ(page.styleBox->suffix[static_cast<std::size_t>(fen)], "  (1)");
    EXPECT_FALSE(page.allBut->enabled());

    clickItem(*page.styleBox, fen);
    EXPECT_FALSE(page.styleBox->selected(fen));
    // Unticking fen leaves woods, so the filter holds style number 1, not a list position.
    EXPECT_EQ(own.Styleswanted.text(), "1\r\n");
    EXPECT_EQ(tabCaption(page.tab), "Filter by Style (Filtered)");
    EXPECT_TRUE(page.allBut->enabled());
    EXPECT_EQ(changes, 1);

    // Binding the same layer again must not fall back to all ticks, as the first binding did.
    page.setLive(live);
    EXPECT_FALSE(page.styleBox->selected(fen));
    EXPECT_TRUE(page.styleBox->selected(1 - fen));
    EXPECT_EQ(own.Styleswanted.text(), "1\r\n");
    EXPECT_FALSE(page.allBut->enabled());  // a binding disables it
    clickItem(*page.styleBox, 1 - fen);
    EXPECT_EQ(tabCaption(page.tab), "Filter by Style (None)");
    // With nothing ticked the wanted list is empty, just as it was after the first binding with
    // everything ticked. The caption tells the two apart: None here, All there.
    EXPECT_EQ(own.Styleswanted.count(), 0);
    EXPECT_TRUE(page.allBut->enabled());

    press(*page.allBut);
    EXPECT_TRUE(page.styleBox->selected(fen));
    // Select all writes both style numbers out, whereas the first binding showed the same ticks
    // with an empty list.
    EXPECT_EQ(own.Styleswanted.count(), 2);
    EXPECT_EQ(tabCaption(page.tab), "Filter by Style (All)");
    EXPECT_FALSE(page.allBut->enabled());
}

TEST_F(SelectPagesTest, RecordPanelTabsSelectClearAndSelectAll) {
    Tcriteria own;
    TselectTabs tabs(nullptr);
    show(tabs);
    tabs.setCriteria(&own);
    int selections = 0;
    // The handler applies the panel's criteria to the layer, so the selections checked below exist
    // because the panel raised onSelection at the right moments.
    tabs.onSelection = [&](TObject*) {
        ++selections;
        selectByChoice(*live, own);
    };
    tabs.setLive(live);
    EXPECT_EQ(tabCaption(tabs.styleT), "Select by Style (All)");
    EXPECT_FALSE(tabs.clearBut->enabled());
    EXPECT_TRUE(tabs.allBut->visible());
    // Pending events are run before the first tab click, which reads the tab's box.
    plat::Application::processEvents(0);

    clickTab(*tabs.tabs, tabs.attT);
    ASSERT_EQ(tabs.tabs->selected(), tabs.attT);
    bool answered = false;
    answerOwnerEquals("Ann", answered);
    press(*tabs.attP->addBut);
    ASSERT_TRUE(answered);
    EXPECT_EQ(own.count(), 1);
    EXPECT_EQ(live->styleLink->criteria.count(), 0);  // the panel's own criteria, not the link's
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(tabs.clearBut->enabled());
    EXPECT_EQ(tabCaption(tabs.attT), "Select by Criteria (1 Criteria)");

    // Clear empties the criteria and the wanted styles together, raises onSelection and goes back
    // to the style tab.
    press(*tabs.clearBut);
    EXPECT_EQ(own.count(), 0);
    EXPECT_EQ(own.Styleswanted.count(), 0);
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(tabs.clearBut->enabled());
    EXPECT_EQ(tabs.tabs->selected(), tabs.styleT);
    EXPECT_EQ(tabCaption(tabs.styleT), "Filter by Style (None)");
    EXPECT_FALSE(tabs.styleP->styleBox->selected(0));

    press(*tabs.allBut);
    EXPECT_EQ(own.Styleswanted.count(), 2);
    // Both styles are wanted now, and each square has one of them, so all three are selected.
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tabCaption(tabs.styleT), "Filter by Style (All)");
    // One each for the added criterion, Clear and Select all; switching tabs raised none.
    EXPECT_EQ(selections, 3);
}

TEST_F(SelectPagesTest, SelectionByCriteriaAndStyles) {
    struct Case {
        const char* criterion;  // empty: none
        std::vector<std::string> wanted;
        std::vector<int> expected;
    };
    // Ann alone gives 0 and 2, and style 2 alone gives 1; together they share no object, so the
    // fourth case is empty. An empty style list does not restrict a criterion, as the third case
    // shows.
    const Case cases[] = {
        {"", {}, {}},                          // nothing filters: nothing selected
        {"", {"2"}, {1}},                      // the style alone
        {"`owner` = 'Ann'", {}, {0, 2}},       // the criterion alone
        {"`owner` = 'Ann'", {"2"}, {}},        // both must hold
        {"`owner` = 'Ann'", {"1", "2"}, {0, 2}},
    };
    for (const Case& c : cases) {
        Tcriteria criteria;
        // The first character is tested, so an empty text adds no criterion at all; the pointer
        // itself must not be null.
        if (*c.criterion) criteria.add().setdef(c.criterion);
        for (const std::string& s : c.wanted) criteria.Styleswanted.add(s);
        // Bob's square is selected before every case, so those that expect it unselected fail if
        // old states are kept.
        live->getItem(1)->state = 3;  // an earlier selection is replaced
        selectByChoice(*live, criteria);
        EXPECT_EQ(selected(), c.expected) << c.criterion << " " << c.wanted.size();
    }
}

TEST_F(SelectPagesTest, RecordPanelSelectsByItsOwnCriteriaAndActsOnTheSelection) {
    TdataEntry entry(nullptr);
    show(entry);
    entry.setg(live);
    entry.setSelectTarget(live, nullptr);
    int changes = 0;
    std::vector<int> handedOn;
    int actions = 0;
    // Three ways out of the panel: a changed selection, an action it carried out itself, and the
    // code of an action it leaves to its owner.
    entry.onSelectionChanged = [&](TObject*) { ++changes; };
    entry.onActionDone = [&](TObject*) { ++actions; };
    entry.onAction = [&](int code) { handedOn.push_back(code); };
    plat::Application::processEvents(0);
    clickTab(*entry.tabs, entry.selectT);
    ASSERT_EQ(entry.tabs->selected(), entry.selectT);
    clickTab(*entry.selectTabs->tabs, entry.selectTabs->attT);
    bool answered = false;
    answerOwnerEquals("Ann", answered);
    press(*entry.selectTabs->attP->addBut);
    ASSERT_TRUE(answered);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    EXPECT_EQ(live->styleLink->criteria.count(), 0);
    EXPECT_EQ(changes, 1);

    clickTab(*entry.tabs, entry.actionT);
    TlistBox& list = *entry.actionP->listBox;
    ASSERT_GT(list.count(), 0);
    EXPECT_EQ(list.item(0), "Delete selection");
    // The pointer identifies Bob's square while its index changes from 1 to 0.
    const Tgob* bob = live->getItem(1);
    // The text is looked up afresh for each click, so the position in the list does not matter. A
    // failed ASSERT leaves this lambda only, not the whole test.
    const auto clickAction = [&](const std::string& text) {
        const std::vector<std::string> items = list.items();
        const auto at = std::find(items.begin(), items.end(), text);
        ASSERT_NE(at, items.end()) << text;
        clickItem(list, static_cast<int>(at - items.begin()));
    };
    clickAction("Bring selection to front");
    EXPECT_EQ(live->getItem(0), bob);  // the two of Ann drawn last now, in their order
    EXPECT_EQ(actions, 1);
    clickAction("Convert polygons to lines");
    // The conversion is handed on as code 21 and not done here, so actions stays at 1 and both of
    // Ann's squares are still there to delete.
    EXPECT_EQ(handedOn, std::vector<int>{21});
    clickAction("Delete selection");
    ASSERT_EQ(live->getcount(), 1);
    EXPECT_EQ(live->getItem(0), bob);
    EXPECT_EQ(actions, 2);
    // Deleting the selected objects counts as an action and does not raise onSelectionChanged.
    EXPECT_EQ(changes, 1);
}

TEST_F(SelectPagesTest, OrderActionsMoveTheSelectionKeepingItsOrder) {
    struct Case {
        int code;
        std::vector<int> chosen;
        std::vector<int> order;  // the original positions in the new order
    };
    // Code 10 moves the chosen objects to the start and 11 to the end, both keeping their relative
    // order: 1 and 3 of five give 1, 3, 0, 2, 4. Codes 12 and 13 move one place down or up, and at
    // the end of the list nothing moves.
    const Case cases[] = {
        {10, {1, 3}, {1, 3, 0, 2, 4}}, {11, {0, 2}, {1, 3, 4, 0, 2}},
        {12, {2}, {0, 2, 1, 3, 4}},    {13, {2}, {0, 1, 3, 2, 4}},
        {12, {0}, {0, 1, 2, 3, 4}},    {13, {4}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        TgobArray objects;
        std::vector<const Tgob*> made;
        // The pointers are noted before the move; finding each object among them afterwards gives
        // its original position.
        for (int i = 0; i < 5; ++i) made.push_back(objects.getItem(objects.addPoint(i, 0)));
        for (int i : c.chosen) objects.getItem(i)->state = 3;
        // True means the code is an order action, even when the object already stood at the end
        // and nothing moved.
        EXPECT_TRUE(orderSelection(objects, c.code));
        std::vector<int> order;
        for (int i = 0; i < objects.getcount(); ++i)
            order.push_back(static_cast<int>(std::find(made.begin(), made.end(), objects.getItem(i)) - made.begin()));
        EXPECT_EQ(order, c.order) << c.code;
    }
    TgobArray objects;
    EXPECT_FALSE(orderSelection(objects, 21));
}

}  // namespace
