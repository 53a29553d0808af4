// The projection chooser panel on a shown form: the choice a record ticks, the manual
// choice's start, hemisphere and zones, EPSG codes chosen, refused and imported from .prj
// files, the datum's description, and projection files exported and imported through the
// buttons; user input through real events.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_filebutton.h"
#include "controls/i_textedit.h"
#include "controls/i_vscroll.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_datum.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_projman.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/dialog_answers.h"
#include "platform/testing/native_probe.h"
#include "raster/p_LatLong_panel.h"
#include "raster/tests/raster_fixture.h"

namespace projPanelTests {

namespace fs = std::filesystem;

// Drives the projection panel on a real form and checks both what it shows and what it writes into
// the record. Each test fills the record, hands it over with setPP, then clicks or picks and reads
// the record back through pp. The panel's callbacks count changes and height changes and collect
// messages, so tests can also tell when nothing fired. The EPSG folder is shared by the suite,
// while form, panel, record and projMan belong to one test.
class ProjPanelTest : public RasterTest {
protected:
    // The EPSG table's user folder, shared by the suite: the first test writes its key files,
    // the others find them up to date.
    static const fs::path& userDir() {
        // Worked out once, at the first call; the process id keeps test programs running at the
        // same time out of each other's folder.
        static const fs::path dir = fs::temp_directory_path() / ("qv-projpanel-" + std::to_string(::getpid()));
        return dir;
    }
    // Named in the outer temporary folder, before a test points the temporary folder into its
    // own root (a test's root goes with the test).
    static void SetUpTestSuite() { userDir(); }
    static void TearDownTestSuite() { fs::remove_all(userDir()); }
    void SetUp() override {
        RasterTest::SetUp();
        fs::create_directories(userDir());
        if (!projMan) projMan = new TprojMan();
        // path::string() gives no closing slash here, so one is added to make the text a folder
        // prefix.
        projMan->epsg = std::make_unique<Tepsg>(plat::testing::dataDir(), userDir().string() + "/");
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 420, 600);
        form->show();
        // The form is the panel's parent, and the fixture keeps just a plain pointer that it does
        // not delete.
        panel = new TprojPanel(form.get());
        panel->setBounds(0, 0, 400, 560);
        panel->onChange = [this](TObject*) { ++changes; };
        panel->onChangeHeight = [this](TObject*) { ++heights; };
        panel->state.onMessage = [this](const std::string& text) { messages.push_back(text); };
        record = std::make_unique<TProjParams>();
        pp = record.get();
    }
    void TearDown() override {
        // The form goes first and takes the panel with it, while the projMan that the panel works
        // with still exists.
        form.reset();
        delete recent;
        recent = nullptr;
        delete projMan;
        projMan = nullptr;
        RasterTest::TearDown();
    }
    static void click(plat::Control& c) { plat::userClick(c, 4, 4); }
    // A file chosen through the button's dialog; without recent files its click browses at once.
    static void choose(plat::Control& button, const std::string& file) {
        delete recent;
        recent = nullptr;
        // The answer must be in place before the click and live until the dialog has closed, so it
        // is a local of this function.
        DialogAnswer answer({file});
        click(button);
        // Gives events that the click left waiting a chance to run before the test looks at the
        // record.
        plat::Application::processEvents(100);
    }
    // Picks an item from the open list, every item of it shown.
    static void pick(TcomboBox& box, int index) {
        box.setDropDownCount(box.count());
        plat::userPick(box, index);
    }
    // The boxes keep a code as the item's object, so the search compares numbers and not the shown
    // text; -1 means that no item has the code.
    int itemOfCode(const TcomboBox& box, int code) const {
        for (int i = 0; i < box.count(); ++i)
            if (box.itemObject(i) == code) return i;
        return -1;
    }
    std::unique_ptr<plat::Form> form;
    TprojPanel* panel = nullptr;
    std::unique_ptr<TProjParams> record;  // reads the settings: made once os is
    TProjParams* pp = nullptr;
    int changes = 0, heights = 0;
    std::vector<std::string> messages;
};

TEST_F(ProjPanelTest, TheRecordTicksExactlyOneChoice) {
    struct Case {
        int projection, epsg;
        bool national, epsgChoice, manual;
    };
    // A positive EPSG code wins over the projection: 66 with 27700 ticks the EPSG choice, though
    // 66 with -1 is a national grid. Codes 0 and -1 both count as none, and then 0 and 67 tick the
    // national choice and 30 the manual one.
    for (const Case& c : {Case{0, 4326, false, true, false}, Case{0, -1, true, false, false},
                          Case{67, 0, true, false, false}, Case{30, -1, false, false, true},
                          Case{66, 27700, false, true, false}}) {
        pp->projection = c.projection;
        pp->epsgcode = c.epsg;
        panel->setPP(pp);
        EXPECT_EQ(panel->ukBox->checked(), c.national) << c.projection << " " << c.epsg;
        EXPECT_EQ(panel->epsgBox->checked(), c.epsgChoice) << c.projection << " " << c.epsg;
        EXPECT_EQ(panel->customBox->checked(), c.manual) << c.projection << " " << c.epsg;
        EXPECT_EQ(panel->sb->visible(), c.manual);
        EXPECT_EQ(panel->britBox->enabled(), c.national);
        EXPECT_EQ(panel->epsgCodeBox->enabled(), c.epsgChoice);
    }
    // The national grids, their item by code.
    pp->projection = 66;
    pp->epsgcode = -1;
    panel->setPP(pp);
    ASSERT_EQ(panel->britBox->count(), 3);
    EXPECT_EQ(panel->britBox->itemIndex(), 2);
    // Six calls of setPP have run by now; showing a record is not a change by the user.
    EXPECT_EQ(changes, 0);
}

TEST_F(ProjPanelTest, TheManualChoiceStartsAtUtm30NorthAndTheHemisphereGives230) {
    pp->projection = 0;
    pp->epsgcode = -1;
    panel->setPP(pp);
    const int before = panel->naturalHeight();
    // Cleared because setPP may itself have reported a height; the count below is then the click's
    // alone.
    heights = 0;
    click(*panel->customBox);
    EXPECT_EQ(pp->projection, 30);
    EXPECT_EQ(pp->epsgcode, -1);
    EXPECT_TRUE(panel->customBox->checked());
    EXPECT_FALSE(panel->ukBox->checked());
    EXPECT_TRUE(panel->sb->visible());
    // The manual choice opens the scrolled part, which adds 120 to the height and reports it once.
    EXPECT_EQ(panel->naturalHeight(), before + 120);
    EXPECT_EQ(heights, 1);
    EXPECT_EQ(panel->zoneBox->count(), 60);
    // The items start at zone 1, so index 29 is zone 30.
    EXPECT_EQ(panel->zoneBox->itemIndex(), 29);
    click(*panel->southBox);
    // The southern zones lie 200 above the northern ones: 30 becomes 230, and zone 1 picked below
    // gives 201 because the hemisphere is kept.
    EXPECT_EQ(pp->projection, 230);
    pick(*panel->zoneBox, 0);
    EXPECT_EQ(pp->projection, 201);
    // One change each for the manual choice, the hemisphere and the zone.
    EXPECT_EQ(changes, 3);
}

TEST_F(ProjPanelTest, ZonedFamiliesListTheirZones) {
    struct Case {
        int family, first, last, firstCode, lastCode;
    };
    pp->projection = 30;
    panel->setPP(pp);
    // Each family starts at its own zone, and the code rises with it: 542 is zone 42 and 550 zone
    // 50, so the list has 50 - 42 + 1 = 9 items.
    for (const Case& c : {Case{542, 42, 50, 542, 550}, Case{347, 47, 58, 347, 358}, Case{447, 47, 58, 447, 458}}) {
        panel->setCode(c.family);
        ASSERT_EQ(panel->zoneBox->count(), c.last - c.first + 1) << c.family;
        EXPECT_EQ(panel->zoneBox->item(0), "Zone " + std::to_string(c.first));
        // The last zone is picked before the first, so each pick moves the selection and must
        // write a new code.
        pick(*panel->zoneBox, panel->zoneBox->count() - 1);
        EXPECT_EQ(pp->projection, c.lastCode) << c.family;
        pick(*panel->zoneBox, 0);
        EXPECT_EQ(pp->projection, c.firstCode) << c.family;
    }
    // The French family has no datum row; the others have.
    panel->setCode(542);
    EXPECT_FALSE(panel->datumBox->visible());
    panel->setCode(61);
    EXPECT_TRUE(panel->datumBox->visible() && panel->scalingBox->visible());
    EXPECT_FALSE(panel->zoneBox->visible());
}

TEST_F(ProjPanelTest, AnUnsupportedEpsgCodeFallsBackTo27700AfterAMessage) {
    pp->projection = 30;
    pp->epsgcode = 27700;
    panel->setPP(pp);
    ASSERT_GT(panel->epsgCodeBox->count(), 100);
    EXPECT_EQ(panel->epsgCodeBox->itemObject(panel->epsgCodeBox->itemIndex()), 27700);
    const int mercator = itemOfCode(*panel->epsgCodeBox, 3857);
    ASSERT_GE(mercator, 0);
    // More items than an open list shows: the pick as the box reports it.
    panel->epsgCodeBox->setItemIndex(mercator);
    // Setting the index alone does not stand for a user's choice, so the handler is called as the
    // box would call it.
    panel->epsgCodeBox->onClick(panel->epsgCodeBox);
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 looks at the start alone, so it tests for a prefix.
    EXPECT_EQ(messages[0].rfind("EPSG codes using \"", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("\" are not supported"), std::string::npos) << messages[0];
    EXPECT_EQ(pp->epsgcode, 27700);
    EXPECT_EQ(panel->epsgCodeBox->itemObject(panel->epsgCodeBox->itemIndex()), 27700);
    // The refused code still reports one change, although the record ends with the code it began
    // with.
    EXPECT_EQ(changes, 1);
}

TEST_F(ProjPanelTest, APrjFileNamedAfterItsCodeSetsThatCodeAndAnyOtherNameIsRefused) {
    pp->projection = 30;
    panel->setPP(pp);
    const std::string wkt = projMan->epsg->getWKT("27700");
    ASSERT_FALSE(wkt.empty());
    // Both files hold the same text, so the name alone decides between them.
    const std::string good = save("27700.prj", wkt), bad = save("british grid.prj", wkt);
    choose(*panel->epsgBut, bad);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("british grid.prj"), std::string::npos);
    // The refusal leaves the record without a code.
    EXPECT_EQ(pp->epsgcode, -1);
    choose(*panel->epsgBut, good);
    // Still the one message from the refused file: a successful import says nothing.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(pp->epsgcode, 27700);
    EXPECT_TRUE(panel->epsgBox->checked());
    EXPECT_EQ(panel->epsgCodeBox->itemObject(panel->epsgCodeBox->itemIndex()), 27700);
}

TEST_F(ProjPanelTest, TheDatumDescriptionShowsTheEllipsoidAndTheShiftsThatAreNotZero) {
    pp->projection = 61;
    panel->setPP(pp);
    const TStringList& table = datumMan->datums;
    int plain = -1, shifted = -1;
    for (int i = 0; i < table.count(); ++i) {
        // An entry reads name=ellipsoid,shifts. The search looks for one datum whose shifts begin
        // with five zeros and one with other values, so the test does not depend on the table's
        // order.
        const std::string def = table[i].substr(table[i].find('=') + 1);
        if (plain < 0 && def.find(",0,0,0,0,0") != std::string::npos) plain = i;
        if (shifted < 0 && def.find(",0,0,0,0,0") == std::string::npos && def.find(',') != std::string::npos)
            shifted = i;
    }
    ASSERT_GE(plain, 0);
    ASSERT_GE(shifted, 0);
    pick(*panel->datumBox, plain);
    // The ellipsoid, its semi-axis and its flattening take three lines; a datum with shifts adds
    // more.
    ASSERT_EQ(panel->state.desc.size(), 3u);
    EXPECT_EQ(panel->state.desc[0].rfind("Ellipsoid: ", 0), 0u);
    EXPECT_EQ(panel->state.desc[1].rfind("   Semi-axis major: ", 0), 0u);
    EXPECT_EQ(panel->state.desc[1].back(), 'm');
    EXPECT_EQ(panel->state.desc[2].rfind("   Flattening: 1/", 0), 0u);
    EXPECT_EQ(pp->datumName, panel->datumBox->item(plain));
    pick(*panel->datumBox, shifted);
    EXPECT_GT(panel->state.desc.size(), 3u);
    EXPECT_EQ(pp->datumName, panel->datumBox->item(shifted));
    // A name that is no datum shows the first.
    pp->datumName = "no such datum";
    panel->setPP(pp);
    EXPECT_EQ(panel->datumBox->itemIndex(), 0);
}

TEST_F(ProjPanelTest, ExportingFiresNothingAndImportingRestoresTheRecord) {
    pp->projection = 61;
    pp->epsgcode = -1;
    pp->refeasting = 400000;
    pp->scaling = 0.9996;
    panel->setPP(pp);
    const std::string file = path("mine.QVprojection");
    choose(*panel->exportBut, file);
    // Writing the file reads the record and leaves it alone, so no change is reported.
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(os->ReadTextFile(file), pp->getdef());
    // The record is overwritten and shown again, so the old values can come back from the file
    // alone.
    pp->refeasting = 0;
    pp->scaling = 1;
    panel->setPP(pp);
    choose(*panel->importBut, file);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(pp->refeasting, 400000);
    EXPECT_DOUBLE_EQ(pp->scaling, 0.9996);
    // Text that is no number leaves the record as it is.
    panel->state.setEasting("12a");
    EXPECT_DOUBLE_EQ(pp->refeasting, 400000);
    // A text that is a number goes straight into the record, which shows that the refusal above
    // was due to the letter.
    panel->state.setEasting("12.5");
    EXPECT_DOUBLE_EQ(pp->refeasting, 12.5);
}

}  // namespace projPanelTests
