// The selection panel on the map view, offscreen: the caption and various state of several
// objects, typed captions applied after the pause, multi-line captions, a new object's style
// as its type's default, "Show more" and the bin box, the rotation feedback and deleting;
// the attribute editor under "Show more" writing every selected object.
#include "app/m_selOptions.h"

#include "app/tests/map_view_fixture.h"

#include <chrono>
#include <thread>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_textedit.h"
#include "data_ui/p_entry.h"
#include "data_ui/p_gobEntry.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_File.h"
#include "platform/event_loop.h"
#include "platform/testing/dialog_answers.h"
#include "project/p_preferences.h"
#include "raster/p_styleCtrl.h"
#include "vector/i_Dra_read.h"

namespace {

using Clock = std::chrono::steady_clock;

// Handles events for the milliseconds.
void waitFor(int milliseconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
        plat::handleWaitingEvents(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Handles events until the condition holds; false after three seconds.
template <class Condition>
bool until(Condition holds) {
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (!holds()) {
        if (Clock::now() > end) return false;
        plat::handleWaitingEvents(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

long millisecondsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class SelOptionsTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        prefs = std::make_unique<Tpreferences>(store);
        preferences = prefs.get();
        const std::string text =
            "[styles]\r\n5.type=polygon\r\n5.fill.type=solid\r\n5.fill.colour=0\r\n6.type=polygon\r\n"
            "6.fill.type=solid\r\n6.fill.colour=255\r\n1001.type=point\r\n1002.type=point\r\n";
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        map->ssr->loadFromFile(ini);
        panel = new TselOptions(*view);
    }
    // Live objects of the type with the captions, selected and announced.
    std::vector<Tgob*> select(int obType, const std::vector<std::string>& captions) {
        std::vector<Tgob*> made;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            const double x = 900 + 60.0 * static_cast<double>(i);
            Txyvalues xy = obType == 1 ? Txyvalues{{x, 1000}} : Txyvalues{{x, 980}, {x, 1020}, {x + 40, 1020}, {x + 40, 980}, {x, 980}};
            Tgob& g = *live().getItem(live().add(obType, xy));
            g.setCaption(captions[i]);
            g.styleNumber = obType == 1 ? 1001 : 5;
            g.state = 3;
            view->ui->selection.add(&g);
            made.push_back(&g);
        }
        view->doSelect(nullptr);
        return made;
    }
    void pressBox(TselOptions::Box box) {
        const plat::Rect r = boxRect(box);
        plat::sendMouseButton(*panel, MouseButton::Left, true, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        plat::sendMouseButton(*panel, MouseButton::Left, false, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The box's rectangle, found by probing the title bar.
    plat::Rect boxRect(TselOptions::Box box) const {
        plat::Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < panel->h0 + 20; ++y)
            for (int x = 0; x < panel->width(); ++x)
                if (panel->boxAt(x, y) == box) r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
        return r;
    }

    TQVini store;
    std::unique_ptr<Tpreferences> prefs;
    TscopedValue<Tpreferences*> usePrefs{preferences, nullptr};
    TselOptions* panel = nullptr;  // the view's child
};

TEST_F(SelOptionsTest, ThreePolygonsShowTheirCountAndAVariousCaptionThatTypingFillsAfterAPause) {
    const auto three = select(6, {"north", "south", "east"});
    ASSERT_TRUE(panel->visible());
    EXPECT_EQ(panel->caption, "3 polygons");
    EXPECT_TRUE(panel->capedit->various());
    EXPECT_EQ(panel->boundsRect().left, 0);
    EXPECT_EQ(panel->boundsRect().top, 0);
    auto lastKey = Clock::now();
    for (const char* key : {"w", "e", "s", "t"}) {
        waitFor(100);
        panel->capedit->insertText(key);
        lastKey = Clock::now();
    }
    waitFor(400);
    for (const Tgob* g : three) EXPECT_NE(g->caption(), "west") << "not before a second has passed";
    ASSERT_TRUE(until([&] { return three[0]->caption() == "west"; }));
    EXPECT_GE(millisecondsSince(lastKey), 1000) << "applied a second after the last key";
    for (const Tgob* g : three) EXPECT_EQ(g->caption(), "west");
    EXPECT_EQ(three[1]->styleNumber, 5) << "the style stays";
}

TEST_F(SelOptionsTest, MultiLineCaptionsOfAPointShowTheMemoAndStoreBars) {
    const auto point = select(1, {"one"});
    ASSERT_TRUE(panel->capedit->visible());
    pressBox(TselOptions::multiBox);
    EXPECT_TRUE(panel->multiLine);
    EXPECT_EQ(prefs->read("Multiline captions", ""), "yes");
    EXPECT_TRUE(panel->capMultiEdit->visible());
    EXPECT_TRUE(panel->JustifyBox->visible());
    EXPECT_FALSE(panel->capedit->visible());
    panel->capMultiEdit->selectAll();
    panel->capMultiEdit->insertText("first\nsecond");
    EXPECT_TRUE(until([&] { return point[0]->caption() == "first|second"; })) << point[0]->caption();
}

TEST_F(SelOptionsTest, AStyleChosenForANewObjectAlsoBecomesItsTypesDefault) {
    const auto made = select(6, {"a"});
    const auto choose = [&](int number) {
        TcomboBox& box = *panel->styleBox;
        const std::vector<std::string> keys = box.items();
        const auto at = std::find(keys.begin(), keys.end(), std::to_string(number));
        ASSERT_NE(at, keys.end());
        box.setItemIndex(static_cast<int>(at - keys.begin()));
        ASSERT_TRUE(box.onClick);
        box.onClick(&box);  // the user's choice
    };
    choose(6);
    EXPECT_EQ(made[0]->styleNumber, 6);
    EXPECT_NE(map->ssr->polystyleID, "6") << "an existing object leaves the default";
    view->editObjectInfo(live().getcount() - 1, true);
    ASSERT_TRUE(panel->isNew);
    choose(5);
    EXPECT_EQ(made[0]->styleNumber, 5);
    EXPECT_EQ(map->ssr->polystyleID, "5");
    choose(6);
    EXPECT_EQ(map->ssr->polystyleID, "6");
}

TEST_F(SelOptionsTest, EditStyleHandsOnTheStyleChosenAndIsDisabledOverSeveralStyles) {
    std::vector<std::string> asked;
    panel->onEditStyle = [&](const std::string& id) { asked.push_back(id); };
    const auto two = select(6, {"a", "b"});
    const auto click = [&] {
        TQVbutton& button = *panel->styleBut;
        plat::sendMouseButton(button, MouseButton::Left, true, 5, 5);
        plat::sendMouseButton(button, MouseButton::Left, false, 5, 5);
    };
    ASSERT_TRUE(panel->styleBut->visible());
    click();
    EXPECT_EQ(asked, std::vector<std::string>{"5"});
    two[1]->styleNumber = 6;
    view->doSelect(nullptr);
    EXPECT_FALSE(panel->styleBut->enabled()) << "two styles occur";
}

TEST_F(SelOptionsTest, ShowMoreOffEndsThePanelUnderTheStyleListWithTheBinBox) {
    const auto two = select(6, {"a", "b"});
    const int full = panel->height();
    EXPECT_EQ(boxRect(TselOptions::binBox).right, INT_MIN) << "no bin box while everything shows";
    pressBox(TselOptions::moreBox);
    EXPECT_FALSE(panel->showMore);
    EXPECT_EQ(prefs->read("Show more", ""), "no");
    EXPECT_LT(panel->height(), full);
    EXPECT_EQ(panel->height(), panel->styleBox->boundsRect().bottom + os->gp(4));
    EXPECT_FALSE(panel->delBut->visible());
    ASSERT_NE(boxRect(TselOptions::binBox).right, INT_MIN);
    const int before = live().getcount();
    pressBox(TselOptions::binBox);
    EXPECT_EQ(live().getcount(), before - 2) << "the bin box deletes the selection";
    EXPECT_EQ(view->ui->selection.getcount(), 0);
    EXPECT_FALSE(panel->visible());
    TselOptions next(*view);
    EXPECT_FALSE(next.showMore) << "the preference holds";
}

TEST_F(SelOptionsTest, RotatingOnePointUpdatesTheFieldTwoPointsDoNot) {
    const auto one = select(1, {"p"});
    one[0]->setTextrotation(10);
    view->ui->selection.setRotation(std::numbers::pi / 4);
    view->ui->onUpdateRotation(*one[0]);
    EXPECT_EQ(panel->rotEdit->gettext(), "55");
    view->ui->clearSelection();
    const auto two = select(1, {"p", "q"});
    const std::string shown = panel->rotEdit->gettext();
    view->ui->selection.setRotation(std::numbers::pi / 2);
    view->ui->onUpdateRotation(*two[0]);
    EXPECT_EQ(panel->rotEdit->gettext(), shown);
}

TEST_F(SelOptionsTest, ASelectionWhoseObjectsWentIsNeitherShownNorDeleted) {
    select(6, {"a", "b"});
    ASSERT_TRUE(panel->visible());
    live().clearObjects();  // as a load or an undo copy would
    live().add(6, Txyvalues{{0, 0}, {0, 1}, {1, 1}, {0, 0}});
    panel->deleteSelection();
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(live().getcount(), 1);
    panel->setcnt(2);
    EXPECT_FALSE(panel->visible());
    view->ui->selection.a.clear();  // the list alone: its objects are gone
}

TEST_F(SelOptionsTest, ZAtOnceAndTheIdAndRotationFieldsReachEverySelectedObject) {
    store.writestring("preferences", "Show Z attribute", "yes");
    store.writestring("preferences", "Show QV3 object ID as attribute", "yes");
    const auto points = select(1, {"a", "b"});
    points[1]->setZ(4);
    panel->setcnt(2);
    ASSERT_TRUE(panel->zEdit->visible());
    EXPECT_TRUE(panel->zEdit->various());
    panel->zEdit->selectAll();
    panel->zEdit->insertText("12.5");
    for (const Tgob* g : points) EXPECT_EQ(g->z(), 12.5) << "z applies at once";
    panel->idEdit->selectAll();
    panel->idEdit->insertText("P1");
    for (const Tgob* g : points) EXPECT_EQ(g->id(), "P1");
    panel->rotEdit->selectAll();
    panel->rotEdit->insertText("30");
    ASSERT_TRUE(until([&] { return points[1]->textrotation() == 30; }));
    EXPECT_EQ(points[0]->textrotation(), 30);
    EXPECT_EQ(points[1]->caption(), "b") << "the untouched caption stays";
}

TEST_F(SelOptionsTest, TheAttributeEditorUnderShowMoreWritesEverySelectedObject) {
    live().addColumn("owner", "", 1);
    const auto two = select(6, {"north", "south"});
    two[0]->setcol(0, "Ann");
    two[1]->setcol(0, "Bob");
    panel->setcnt(2);
    ASSERT_TRUE(panel->showMore);
    ASSERT_TRUE(panel->ge->visible());
    ASSERT_EQ(panel->ge->fieldList().size(), 1u);
    TentryField& owner = *panel->ge->fieldList()[0];
    ASSERT_NE(owner.edit, nullptr);
    EXPECT_TRUE(owner.edit->various());
    EXPECT_GE(panel->ge->boundsRect().top, panel->idEdit->boundsRect().top);
    EXPECT_LE(panel->ge->boundsRect().bottom, panel->height());
    owner.edit->selectAll();
    owner.edit->insertText("Cy");
    for (const Tgob* g : two) EXPECT_EQ(g->getcol(0), "Cy");
    pressBox(TselOptions::moreBox);
    EXPECT_FALSE(panel->ge->visible());
}

TEST_F(SelOptionsTest, TheSaveBoxWritesTheSelectionAloneToADrawingFile) {
    live().add(6, Txyvalues{{0, 0}, {0, 10}, {10, 10}, {0, 0}});  // not selected
    select(6, {"kept", "also"});
    const std::string file = (root / "chosen.dra").string();
    TscopedValue<bool> desktopPicker(UseWindowsFilePicker, true);
    DialogAnswer answer({file});
    pressBox(TselOptions::saveBox);
    // The shared picker and the recent files it wrote go while the test's services are there.
    freeFileLinks();
    delete recent;
    recent = nullptr;
    EXPECT_EQ(answer.asked, 1);
    TreadDra read;
    TgobArray saved;
    ASSERT_TRUE(read.read(saved, file));
    ASSERT_EQ(saved.getcount(), 2);
    EXPECT_EQ(saved.getItem(0)->caption(), "kept");
    EXPECT_EQ(saved.getItem(1)->caption(), "also");
}

}  // namespace
