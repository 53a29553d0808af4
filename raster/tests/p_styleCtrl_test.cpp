// The style-picking controls: renumbering through the dialog, the chooser's filters, its
// unclassified entry, options box and clicks, moving and deleting in style lists, the entries
// of style combo boxes and the current entry of style menus; driven through real events on a
// shown form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_textedit.h"
#include "platform/testing/dialog_answers.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/testing/native_probe.h"
#include "raster/i_Render.h"
#include "raster/p_styleCtrl.h"
#include "raster/tests/draw_fixture.h"
#include "style/i_styleset.h"

namespace styleCtrlTests {

// Points, lines, a text, and ranges for points, lines and polygons, in set order.
const char* const kStyles =
    "[styles]\r\n"
    "20005.type=point\r\n20005.name=Well\r\n"
    "20050.type=point\r\n20050.name=Spring well\r\n"
    "20105.type=point\r\n20105.name=Mast\r\n"
    "21000.type=point\r\n21000.name=Tower\r\n21000.hide in legends=yes\r\n"
    "10012.type=line\r\n10012.name=Border\r\n"
    "10013.type=line\r\n10013.name=Fence\r\n"
    "30001.type=text\r\n30001.name=Label\r\n"
    "50001.type=range\r\n50001.name=Sizes\r\n50001.range type=point\r\n"
    "50002.type=range\r\n50002.name=Widths\r\n50002.range type=line\r\n"
    "50003.type=range\r\n50003.name=Heights\r\n";

// Works the style choosers, lists, combo boxes and menus against one small style set and checks
// both the entries shown and the set behind them. Each test puts a control on the shown form,
// gives it the set and an object type, has it fill itself, then acts through mouse and keyboard
// events or direct calls. Moves, deletions and renumbering act on the shared set itself, so tests
// compare its key order as well as the control's items. Modal dialogs need their answers
// registered with whenShown before the call that opens them.
class StyleCtrlTest : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        makeRenderMan();
        set = std::make_unique<Tstylesetrec>();
        loadSet(*set, kStyles);
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 500, 400);
        form->show();
    }
    void TearDown() override {
        // Controls go before the set, because they hold plain pointers to it and its records; the
        // set goes before the render manager that was made ahead of it.
        form.reset();
        set.reset();
        freeRenderMan();
        finalizeEdit();
        RasterTest::TearDown();
    }
    // The key must be in the set: indexOf gives -1 for an absent one, which is no index for
    // getrec.
    Tstylerec& rec(const std::string& key) { return *set->getrec(set->list.indexOf(key)); }
    static std::vector<std::string> keys(const TStringList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i) out.push_back(list[i]);
        return out;
    }
    std::vector<std::string> setKeys() const { return keys(set->list); }
    static void clickRow(TlistBox& list, int row) {
        // The row must be in view, since the click goes to the place where it is drawn, 5 pixels
        // in and halfway down.
        const plat::Rect r = plat::shownItemRect(list, row);
        plat::userClick(list, r.left + 5, (r.top + r.bottom) / 2);
    }
    std::unique_ptr<Tstylesetrec> set;
    std::unique_ptr<plat::Form> form;
};

// --- renumbering ---

TEST_F(StyleCtrlTest, ANewNumberIsTakenIntoTheBandOfItsKind) {
    struct Case {
        const char* text;
        bool valid;
        int number;
    };
    TstyleNumber n;
    ASSERT_TRUE(n.start(rec("20005")));
    EXPECT_EQ(n.oldNumber, 20005);
    // The last four digits count and the band comes from the record: for a point, 12 gives 20012
    // and 31234 gives 21234. 50 is refused because 20050 is taken, while 5 is the record's own
    // number and stays valid. Signs, letters, exponents and empty text are no numbers.
    for (const Case& c : {Case{"12", true, 20012}, Case{"31234", true, 21234}, Case{"abc", false, 0},
                          Case{"50", false, 0}, Case{"-5", false, 0}, Case{"", false, 0}, Case{"1e2", false, 0},
                          Case{"5", true, 20005}}) {
        EXPECT_EQ(n.check(c.text), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(n.newNumber, c.number) << c.text;
        }
    }
    // The old number again renumbers nothing.
    EXPECT_FALSE(n.apply());
    EXPECT_EQ(setKeys()[0], "20005");
    // Other bands.
    ASSERT_TRUE(n.start(rec("10012")));
    // A number typed with another kind's band is moved into the line band: 20077 becomes 10077.
    EXPECT_TRUE(n.check("20077"));
    EXPECT_EQ(n.newNumber, 10077);
    ASSERT_TRUE(n.start(rec("30001")));
    EXPECT_TRUE(n.check("7"));
    EXPECT_EQ(n.newNumber, 30007);
    // A record without a set.
    Tstylerec loose(nullptr);
    EXPECT_FALSE(n.start(loose));
    TstyleNum dialog(form.get());
    EXPECT_FALSE(dialog.change(loose));
}

TEST_F(StyleCtrlTest, TheDialogEnablesOkOnlyForAFreeNumberAndRenumbersInPlace) {
    TstyleNum dialog(form.get());
    EXPECT_EQ(dialog.edit->boundsRect(), (plat::Rect{180, 40, 240, 60}));
    Tstylerec& well = rec("20005");
    std::vector<bool> okShown;
    // change is modal and returns after the dialog closes, so the typing is set up first and runs
    // once the dialog is shown.
    whenShown([&] {
        okShown.push_back(dialog.dlg->okbut->enabled());
        plat::userFocus(*dialog.edit);
        // Selecting everything makes the typed text replace the old number instead of joining it.
        dialog.edit->selectAll();
        plat::userTypes(*dialog.edit, "abc");
        okShown.push_back(dialog.dlg->okbut->enabled());
        dialog.edit->selectAll();
        plat::userTypes(*dialog.edit, "50");
        okShown.push_back(dialog.dlg->okbut->enabled());
        dialog.edit->selectAll();
        plat::userTypes(*dialog.edit, "12");
        okShown.push_back(dialog.dlg->okbut->enabled());
        plat::userClick(*dialog.dlg->okbut, 3, 3);
    });
    EXPECT_TRUE(dialog.change(well));
    // OK starts enabled for the record's own number, goes off for letters and for the taken 20050,
    // and comes back for the free 20012.
    EXPECT_EQ(okShown, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(setKeys()[0], "20012");
    // The set keeps the record's address as the entry's object; renumbering changes key and uid
    // but neither the record nor its place.
    EXPECT_EQ(set->list.object(0), reinterpret_cast<std::intptr_t>(&well));
    EXPECT_EQ(well.uid, "20012");
    // The same number again: OK stays enabled, nothing changes.
    whenShown([&] {
        dialog.edit->selectAll();
        // 12 now means 20012, the number the style already has, so OK closes the dialog and change
        // still returns false.
        plat::userTypes(*dialog.edit, "12");
        okShown.push_back(dialog.dlg->okbut->enabled());
        plat::userClick(*dialog.dlg->okbut, 3, 3);
    });
    EXPECT_FALSE(dialog.change(well));
    EXPECT_TRUE(okShown.back());
}

// --- the chooser ---

TEST_F(StyleCtrlTest, FiltersPassKeysAndNamesByTheirBeginningsOrContents) {
    struct Case {
        const char* number;
        const char* name;
        std::vector<std::string> keys;
    };
    TstyleChoice choice;
    choice.ssr = set.get();
    choice.obType = 1;
    // Text matches from the beginning, and a leading star lets it match anywhere: "50" finds
    // nothing, but "*50" finds 20050. Case is ignored in names, and both filters must pass. A star
    // alone passes everything listed; 21000, which is hidden in legends, does not appear.
    for (const Case& c : {Case{"20", "", {"20005", "20050", "20105"}}, Case{"*50", "", {"20050"}}, Case{"50", "", {}},
                          Case{"*", "", {"20005", "20050", "20105"}}, Case{"", "*WELL", {"20005", "20050"}},
                          Case{"", "sp", {"20050"}}, Case{"", "*", {"20005", "20050", "20105"}},
                          Case{"201", "*a", {"20105"}}, Case{"9", "", {}}}) {
        choice.numberFilter = c.number;
        choice.nameFilter = c.name;
        choice.refill();
        EXPECT_EQ(keys(choice.entries), c.keys) << c.number << " " << c.name;
        // The number column runs in step with the entries, so one index serves both lists.
        EXPECT_EQ(choice.numbers, c.keys);
    }
}

TEST_F(StyleCtrlTest, TheUnclassifiedEntryLeadsUntilAFilterHoldsText) {
    TpickStyle pick(form.get());
    pick.setBounds(0, 0, 400, 300);
    pick.withNone = true;
    pick.setSsr(set.get());
    pick.setObType(2);
    ASSERT_EQ(pick.list->count(), 3);
    EXPECT_EQ(pick.list->item(0), "10000");
    EXPECT_EQ(pick.state.nameOf(0), "unclassified line");
    EXPECT_EQ(pick.numList->items(), (std::vector<std::string>{"10000", "10012", "10013"}));
    int changes = 0;
    pick.onChange = [&](TObject*) { ++changes; };
    plat::userFocus(*pick.nameEdit);
    plat::userTypes(*pick.nameEdit, "f");
    EXPECT_EQ(pick.list->items(), (std::vector<std::string>{"10013"}));
    EXPECT_GT(changes, 0);
    // A set with the number of its own shows no stand-in.
    Tstylesetrec own;
    loadSet(own, "[styles]\r\n10000.type=line\r\n10000.name=Plain\r\n");
    pick.setSsr(&own);
    pick.nameEdit->settext("");
    pick.refill();
    EXPECT_EQ(pick.list->count(), 1);
    EXPECT_EQ(pick.getName(), "");
}

TEST_F(StyleCtrlTest, SwitchingTheOptionsOffHidesTheFiltersAndWritesThePreference) {
    // The preference is written ahead of setSsr, which takes it over.
    settings()->writestring("preferences", "palette with style search", "yes");
    TpickStyle pick(form.get());
    pick.setBounds(0, 0, 400, 300);
    pick.setSsr(set.get());
    pick.setObType(1);
    ASSERT_TRUE(pick.optbox->checked());
    EXPECT_TRUE(pick.edit->visible() && pick.nameEdit->visible() && pick.numList->visible());
    EXPECT_EQ(pick.list->boundsRect().left, os->gp(40));
    int heights = 0, changes = 0;
    pick.onChangeheight = [&](TObject*) { ++heights; };
    pick.onChange = [&](TObject*) { ++changes; };
    plat::userClick(*pick.optbox, 3, 3);
    EXPECT_FALSE(pick.optbox->checked());
    EXPECT_FALSE(pick.edit->visible() || pick.nameEdit->visible() || pick.numList->visible());
    // With the filters gone the list fills the 400 by 300 panel below the options box, with a
    // margin of 3 on each side.
    EXPECT_EQ(pick.list->boundsRect(), (plat::Rect{3, os->gp(18) + 3, 397, 297}));
    EXPECT_EQ(settings()->readString("preferences", "palette with style search", ""), "no");
    EXPECT_EQ(heights, 1);
    // Hiding the filters changes the height, not the chosen style.
    EXPECT_EQ(changes, 0);
    // A new set takes the preference.
    pick.setSsr(set.get());
    EXPECT_FALSE(pick.state.withOptions);
}

TEST_F(StyleCtrlTest, AClickOnAStyleSelectsItsNumberAndChoosesInTheDialog) {
    settings()->writestring("preferences", "palette with style search", "yes");
    TpickStyle pick(form.get());
    pick.setBounds(0, 0, 400, 300);
    pick.setSsr(set.get());
    pick.setObType(1);
    int selects = 0, changes = 0;
    pick.onSelect = [&](TObject*) { ++selects; };
    pick.onChange = [&](TObject*) { ++changes; };
    clickRow(*pick.list, 1);
    // Both lists follow a click in either one; here row 1 of the style list moves the number list
    // along.
    EXPECT_EQ(pick.getNum(), 20050);
    EXPECT_EQ(pick.getName(), "Spring well");
    EXPECT_EQ(pick.numList->itemIndex(), 1);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(changes, 1);
    clickRow(*pick.numList, 2);
    EXPECT_EQ(pick.list->itemIndex(), 2);
    // A click on a number moves the style list and counts as a change, but does not fire onSelect.
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(changes, 2);
    pick.setNum(20005);
    EXPECT_EQ(pick.getNum(), 20005);
    // No style has the number 4, so the selection is cleared and getNum gives 0.
    pick.setNum(4);
    EXPECT_EQ(pick.getNum(), 0);
    pick.setName("Mast");
    EXPECT_EQ(pick.getNum(), 20105);
    // The two setNum calls and setName together add a single onSelect.
    EXPECT_EQ(selects, 2);
    // The modal chooser closes with OK on a click.
    whenShown([&] { clickRow(*pick.list, 0); });
    EXPECT_TRUE(pick.execute({10, 10, 20, 20}));
    EXPECT_EQ(pick.getName(), "Well");
    // Three styles pass the empty filters, so the height holds three rows of gp(40) besides the
    // fixed parts.
    EXPECT_EQ(pick.naturalHeight(), os->gp(20) + 3 * os->gp(40) + 4 + 24);
}

TEST_F(StyleCtrlTest, ARightClickOnANumberRenumbersThatStyleInBothLists) {
    TpickStyle pick(form.get());
    pick.setBounds(0, 0, 400, 300);
    pick.setSsr(set.get());
    // Switched on before setObType, so that the number list is there for the right click.
    pick.state.withOptions = true;
    pick.setObType(1);
    ASSERT_TRUE(pick.numList->visible());
    // The renumbering dialog is the page dialog shown last.
    whenShown([] {
        // The number page is made inside the chooser and can't be reached from here, so it is
        // looked up among the pages of the dialog opened last.
        auto* dlg = static_cast<TQVdlg*>(dlgs.back().dlg);
        for (plat::Control* page : dlg->controls())
            if (auto* number = dynamic_cast<TstyleNum*>(page)) {
                number->edit->selectAll();
                plat::userTypes(*number->edit, "77");
            }
        plat::userClick(*dlg->okbut, 3, 3);
    });
    const plat::Rect r = plat::shownItemRect(*pick.numList, 1);
    plat::userRightClick(*pick.numList, r.left + 5, (r.top + r.bottom) / 2);
    EXPECT_EQ(pick.numList->item(1), "20077");
    // The style list, the number list and the set must all carry the new key, or a later choice
    // would look for a number that is gone.
    EXPECT_EQ(pick.list->item(1), "20077");
    EXPECT_EQ(setKeys()[1], "20077");
    EXPECT_EQ(pick.getNum(), 20077);
}

TEST_F(StyleCtrlTest, AChooserWithoutStylesSaysWhy) {
    TpickStyle pick(form.get());
    pick.setBounds(0, 0, 400, 300);
    pick.setSsr(set.get());
    // Two ways to an empty list: the set has no style of kind 6, and for kind 1 the number filter
    // 9 drops every style. filtersOutOfSight must differ between them.
    pick.setObType(6);
    EXPECT_FALSE(pick.list->visible());
    EXPECT_TRUE(pick.state.filtersOutOfSight());
    pick.setObType(1);
    pick.edit->settext("9");
    pick.refill();
    EXPECT_FALSE(pick.list->visible());
    EXPECT_FALSE(pick.state.filtersOutOfSight());
}

// --- lists ---

TEST_F(StyleCtrlTest, ListsMoveAndDeleteInTheSetAndFireAfterEach) {
    TlistStyle list(form.get());
    list.setBounds(0, 0, 300, 200);
    list.model.ssr = set.get();
    // The order of kinds given here leads: lines come before points, although the set holds the
    // points first.
    list.model.obTypes = {2, 1};
    list.model.sortByType = true;
    int changes = 0;
    list.onChange = [&](TObject*) { ++changes; };
    list.setUid("20050");
    EXPECT_EQ(list.items(), (std::vector<std::string>{"10012", "10013", "20005", "20050", "20105"}));
    EXPECT_EQ(list.itemIndex(), 3);
    // The first row can't go up nor the last one down, and a move that does nothing fires nothing.
    list.moveup(0);
    list.moveDown(list.count() - 1);
    EXPECT_EQ(changes, 0);
    list.moveDown(0);
    EXPECT_EQ(list.items(), (std::vector<std::string>{"10013", "10012", "20005", "20050", "20105"}));
    // Four points precede the lines in the set, so rows 0 and 1 of the list are entries 4 and 5
    // there, and the move swaps those two.
    EXPECT_EQ(setKeys()[4], "10013");
    EXPECT_EQ(setKeys()[5], "10012");
    EXPECT_EQ(changes, 1);
    for (int i = 0; i < list.count(); ++i) list.setSelected(i, false);
    // Deleting an empty selection removes nothing but still fires onChange.
    list.deleteSelection();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list.count(), 5);
    // Rows 1 and 4 are 10012 and 20105. Both are marked before the deletion, so removing one must
    // not shift the other's row.
    list.setSelected(1, true);
    list.setSelected(4, true);
    list.deleteSelection();
    EXPECT_EQ(list.items(), (std::vector<std::string>{"10013", "20005", "20050"}));
    EXPECT_EQ(set->list.indexOf("10012"), -1);
    EXPECT_EQ(set->list.indexOf("20105"), -1);
    list.deleteItem(0);
    EXPECT_EQ(set->list.indexOf("10013"), -1);
    // One move, two calls of deleteSelection and one of deleteItem.
    EXPECT_EQ(changes, 4);
    // Items as high as their wrapped descriptions.
    rec("20050").a.add("description=A spring that rises beside the road and never dries, walled in stone, "
                       "with a trough below it for the animals of the farm");
    // The narrow width makes the long description wrap; a style without one keeps the basic height
    // of gp(40).
    list.setBounds(0, 0, os->gp(72) + 80, 400);
    list.setUid("20050");
    ASSERT_EQ(list.items(), (std::vector<std::string>{"20005", "20050"}));
    EXPECT_EQ(plat::shownItemRect(list, 0).height(), os->gp(40));
    EXPECT_GT(plat::shownItemRect(list, 1).height(), os->gp(40));
    // Selected keys and a key that is absent.
    list.selList = {"20050"};
    // No style has the key 99, so the current row falls back to the first, while the key in
    // selList is still marked.
    list.setUid("99");
    EXPECT_EQ(list.itemIndex(), 0);
    EXPECT_TRUE(list.selected(1));
}

// --- combo boxes ---

TEST_F(StyleCtrlTest, ComboEntriesAreTheSuitableRangesOrTheStylesOfTheKind) {
    struct Case {
        int obType;
        bool asrange;
        const char* noneStr;
        std::vector<std::string> texts;
    };
    // Ranges are chosen by their range type: point for 1, line for 2, and 50003, which names none,
    // for 6. A kind without ranges gets one entry that says so. For plain styles the none text
    // leads the list, and where it is empty and no style fits, "none" stands alone.
    for (const Case& c : {Case{1, true, "", {"50001"}}, Case{2, true, "", {"50002"}}, Case{6, true, "", {"50003"}},
                          Case{20, true, "", {"No suitable ranges found in this style set"}},
                          Case{2, false, "any", {"any", "10012", "10013"}}, Case{6, false, "", {"none"}}}) {
        EXPECT_EQ(keys(comboStyleEntries(*set, c.obType, c.asrange, c.noneStr)), c.texts) << c.obType;
    }
    EXPECT_EQ(numberInBand("10012"), "12");
    // The first number of a band gives "0" and not an empty text.
    EXPECT_EQ(numberInBand("20000"), "0");
}

TEST_F(StyleCtrlTest, AComboChoosesByKeyOrNameAndReportsTheRecordPicked) {
    TcomboStyle combo(form.get());
    combo.placeAt(10, 10, 250, 30);
    EXPECT_EQ(combo.itemHeight(), 30);
    combo.ssr = set.get();
    combo.obType = 1;
    combo.setUid("20105");
    EXPECT_EQ(combo.selected(), &rec("20105"));
    combo.setUid("99");
    // An unknown key falls back to the first entry.
    EXPECT_EQ(combo.itemIndex(), 0);
    combo.setStyleName("Mast");
    EXPECT_EQ(combo.selected(), &rec("20105"));
    combo.setStyleName("no such name");
    // An unknown name, unlike an unknown key, leaves the choice as it was.
    EXPECT_EQ(combo.gettext(), "20105");
    Tstylerec* picked = nullptr;
    combo.onClick = [&](TObject*) { picked = combo.selected(); };
    // The index is already set when onClick runs, so the handler can read the picked record
    // through selected().
    plat::userPick(combo, 1);
    EXPECT_EQ(picked, &rec("20050"));
    // Ranges raise the item height.
    combo.asrange = true;
    combo.setUid("50001");
    EXPECT_EQ(combo.itemHeight(), os->gp(50));
    EXPECT_EQ(combo.selected(), &rec("50001"));
}

TEST_F(StyleCtrlTest, AComboWithNumbersShowsTheNumberInItsBandInSilver) {
    TcomboStyle combo(form.get());
    combo.setBounds(0, 0, 300, 30);
    combo.ssr = set.get();
    combo.obType = 2;
    combo.withNumbers = true;
    combo.load();
    Tscreen screen(300, os->gp(40), 0, 0, 1);
    // The background is white, so each pixel of another colour must have been drawn.
    screen.canvas->setBrushColour(0xFFFFFF);
    // The drawing handler is called directly for row 0, onto a bitmap whose pixels can be read,
    // without opening the list.
    combo.onDrawItem(combo, *screen.canvas, 0, {0, 0, 300, os->gp(40)}, false);
    int silver = 0;
    // The first 24 columns are kept for the number, so drawing found there is the number and not
    // the style.
    for (int y = 0; y < os->gp(40); ++y)
        for (int x = 0; x < 24; ++x) silver += screen.pixel(x, y) != 0xFFFFFF;
    EXPECT_GT(silver, 0);
    // The item itself starts at 24.
    EXPECT_EQ(screen.pixel(24 + os->gp(12), 1), 0xFFFFFF);
}

// --- menus ---

TEST_F(StyleCtrlTest, TheMenuListsNoneAndTheStylesAndMarksTheCurrentOne) {
    TmenuStyle menu(form.get());
    menu.ssr = set.get();
    menu.obType = 2;
    // The set's linestyleID decides which entry is current, so "none" is marked even though setUid
    // names 10012.
    set->linestyleID = "none";
    menu.setUid("10012");
    EXPECT_EQ(menu.caption(), "Choose line style");
    ASSERT_EQ(menu.items.count(), 3);
    EXPECT_EQ(menu.items[0], "none");
    EXPECT_EQ(menu.items[2], "Fence");
    EXPECT_TRUE(menu.isCurrent(0));
    EXPECT_FALSE(menu.isCurrent(1));
    // The menu is not filled again: isCurrent looks at the set on each call, and the mark moves to
    // Fence at once.
    set->linestyleID = "10013";
    EXPECT_FALSE(menu.isCurrent(0));
    EXPECT_TRUE(menu.isCurrent(2));
    // Filling the menu with setUid picks nothing, so there is no record yet.
    EXPECT_EQ(menu.styleRec(), nullptr);
}

}  // namespace styleCtrlTests
