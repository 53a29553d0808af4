// The selection pages over a real live layer: the criterion page's fields and styles, a
// criterion built on the page selecting objects, the style page's counts, the actions tab's
// inputs for two polygons of which one has two parts, and the selection's CSV summary read
// by Python's csv.
#include "data_ui/p_selectLive.h"

#include <gtest/gtest.h>

#include "foundation/i_base_os.h"
#include "platform/testing/checker_run.h"
#include "project/p_criteria.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "style/i_styleset.h"

namespace {

// Fixture that builds a project, a map with two polygon styles and the map's live layer with two
// columns. The tests add squares to that layer and follow one chain: the page state is filled from
// the layer, its result goes into the layer's criteria, and selectByCriteria marks the objects.
// Counts, actions and the CSV summary are then read from those marks.
class SelectLiveTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        setSeparators(u'.', u',');
        ownProject = std::make_unique<Tproject>();
        // The global is set before the map is built, so code that looks up the current project
        // finds this one.
        project = ownProject.get();
        map = std::make_unique<Tmap>(ownProject.get());
        const std::string styles = "[styles]\r\n1.type=polygon\r\n1.name=woods\r\n2.type=polygon\r\n2.name=fen\r\n";
        // The styles are loaded from bytes in memory, so no style file is needed on disk.
        TQVini ini(std::vector<std::uint8_t>(styles.begin(), styles.end()));
        map->ssr->loadFromFile(ini);
        live = map->liveLayer.get();
        // The last argument is the column's type; the criterion page hands it on, which is why 1
        // and 3 turn up beside the names in the first test.
        live->addColumn("owner", "", 1);
        live->addColumn("rooms", "", 3);
    }
    // Adds a closed square as one polygon and returns the object inside the layer, so a test can
    // go on to set its state or add parts.
    Tgob& square(double side, int style, const std::string& owner) {
        Tgob& g = *live->getItem(live->add(6, Txyvalues{{0, 0}, {0, side}, {side, side}, {side, 0}, {0, 0}}));
        g.styleNumber = style;
        g.setcol(0, owner);
        return g;
    }
    // Indexes of the objects whose state is 3, the mark of a selected object, in layer order.
    std::vector<int> selected() const {
        std::vector<int> out;
        for (int i = 0; i < live->getcount(); ++i)
            if (live->getItem(i)->state == 3) out.push_back(i);
        return out;
    }
    void TearDown() override {
        // The map was built on the project and goes first; the global is cleared before the
        // project is destroyed, so it does not point at freed memory.
        map.reset();
        project = nullptr;
        ownProject.reset();
        FoundationTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    std::unique_ptr<Tproject> ownProject;  // the global project while the test runs
    std::unique_ptr<Tmap> map;
    Tlivelayer* live = nullptr;
};

TEST_F(SelectLiveTest, TheCriterionPageOffersTheLiveLayersFieldsAndStyles) {
    square(1, 1, "Ann");
    square(2, 2, "Bob");
    const TcriterionSource s = criterionSourceOf(live, nullptr);
    EXPECT_TRUE(s.present);
    EXPECT_EQ(s.columns, (std::vector<TcriterionItem>{{"owner", 1}, {"rooms", 3}}));
    EXPECT_TRUE(s.external.empty());
    EXPECT_EQ(s.styles, (std::vector<TcriterionItem>{{"woods", 1}, {"fen", 2}}));
    EXPECT_FALSE(criterionSourceOf(nullptr, nullptr).present);
}

TEST_F(SelectLiveTest, ACriterionFromThePageSelects) {
    square(1, 1, "Ann");
    square(2, 2, "Bob");
    square(3, 1, "Ann");
    TcriterionState page;
    page.fill(criterionSourceOf(live, nullptr));
    // The page's list has fixed entries ahead of the layer's columns: "Style name" is at 6 and
    // "owner" at 8.
    page.chooseField(8);  // "owner"
    ASSERT_EQ(page.fieldname, "owner");
    page.setValueText("Ann");
    Tcriteria& crit = live->styleLink->criteria;
    // An empty placeholder is put in first. The page's result has to take its place, which is why
    // the count is 1 and not 2.
    crit.add().dataType = catPlaceholder;
    addCriterionResult(crit, page);
    ASSERT_EQ(crit.count(), 1);
    live->selectByCriteria(crit);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    EXPECT_EQ(criterionListText(crit.getitem(0)), "Internal data: owner = Ann");

    // Style names ticked on the page.
    TcriterionState styles;
    styles.fill(criterionSourceOf(live, nullptr));
    styles.chooseField(6);  // "Style name"
    // The number is a position in the style list, not a style number: 0 is "woods" and 1 is "fen",
    // so the second square is selected.
    styles.setStyleTicked(1, true);
    // Removes the owner criterion, so the style alone decides. The new selection replaces the old
    // one: objects 0 and 2 are no longer marked.
    crit.clear();
    addCriterionResult(crit, styles);
    live->selectByCriteria(crit);
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    const std::vector<TstyleCount> counts = styleCountsOf(*live->styleLink, true);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].name, "fen");
    EXPECT_EQ(counts[0].count, 1);
}

TEST_F(SelectLiveTest, ActionInputsCountTheSelection) {
    Tgob& a = square(1, 1, "");
    Tgob& b = square(2, 1, "");
    // A second ring gives b two parts, so two polygons are selected but one of them counts as a
    // multi-polygon.
    b.xy.push_back(Txyvalues{{5, 5}, {5, 6}, {6, 6}, {6, 5}, {5, 5}});
    square(3, 1, "");
    a.state = 3;
    b.state = 3;
    // The object passed in is the current one; a is the first of the two selected, hence isFirst
    // without isLast.
    const TactionInputs in = actionInputsOf(*live, true, &a);
    EXPECT_EQ(in.cnt, 2);
    EXPECT_EQ(in.total, 3);
    EXPECT_EQ(in.polycnt, 2);
    EXPECT_EQ(in.multiPolyCnt, 1);
    EXPECT_TRUE(in.isFirst);
    EXPECT_FALSE(in.isLast);
    std::vector<std::string> tail;
    for (const TcriterionItem& i : dataActions(in)) tail.push_back(i.text);
    // Just the last three actions are compared, so entries offered ahead of them do not matter
    // here.
    tail.erase(tail.begin(), tail.end() - 3);
    EXPECT_EQ(tail, (std::vector<std::string>{"Convert polygons to lines", "Convert polygons to points",
                                              "Disaggregate multi-polygon"}));
    // With b deselected, one single-part polygon remains, and neither action 12 nor action 10 may
    // be offered for it.
    b.state = 0;
    const std::vector<TcriterionItem> one = dataActions(actionInputsOf(*live, true, &a));
    for (const TcriterionItem& i : one) EXPECT_NE(i.id, 12) << i.text;
    for (const TcriterionItem& i : one) EXPECT_NE(i.id, 10) << i.text;
}

// Two squares of different styles are selected and a third is not. Both style names must be found
// in the file once Python's csv module has read it, which shows that the rows parse.
TEST_F(SelectLiveTest, TheSelectionsSummaryIsSavedAsCsv) {
    square(1, 1, "").state = 3;
    square(2, 2, "").state = 3;
    square(3, 2, "");
    const std::string csv = path("summary.csv");
    ASSERT_TRUE(saveSelectionCsv(*live, csv));
    std::string rows;
    ASSERT_TRUE(plat::testing::runChecker(
        "python3", {"-c", "import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline='')): print('|'.join(r))", csv},
        rows))
        << rows;
    EXPECT_NE(rows.find("woods"), std::string::npos) << rows;
    EXPECT_NE(rows.find("fen"), std::string::npos) << rows;
    // A folder that cannot be written keeps the old file.
    EXPECT_FALSE(saveSelectionCsv(*live, path("no/such/folder/s.csv")));
}

}  // namespace
