// The interactive spaghetti driven by presses, moves and releases over a view: boundaries
// switched, temporary lines drawn and deleted, gaps closed, slivers absorbed, and the faces
// of the line work checked against shapely's polygonize.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "foundation/i_base_view.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "shapely_cases.h"
#include "vecact_fixture.h"
#include "vector_tools/p_spaghetti.h"

namespace {

// Feeds line work to Tspaghetti and checks the faces, links and texts it keeps. Each test fills a
// TgobArray, passes it to open, and then reads the faces in spag.gb or the lists and texts derived
// from them. Clicks switch links, and shift drags put lines in spag.temp; a switched link or an
// added line is looked for in the faces after rebuild. Mouse positions are pixels of the view,
// whose rows run down while map y runs up. The last test gives the same line work to a Python
// process and compares face areas.
constexpr int kView = 200;

// A view of kView pixels square, one map unit a pixel: pixel (x, y) shows (x, 200 - y).
class SpaghettiTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        view = std::make_unique<Tview>();
        view->box = {0, 0, kView, kView};
        // Centre and scale must fit the box, since click and shiftDrag work out pixels from kView
        // alone: map point (50, 40) has to be pixel (50, 160).
        view->centrex = view->centrey = kView / 2.0;
        view->setmp(1);
    }
    // Type 2 is a line. The bounds are computed here, once the points are in, so that they are
    // current before open sees the object.
    static void line(TgobArray& g, const Txyvalues& xy) { g.getItem(g.add(2, xy))->updateBounds(); }
    // A square of 100 in four lines, halved by a line at x = 50.
    static void halvedSquare(TgobArray& g) {
        // The halving line ends within the bottom and top sides, where these have no vertex, so
        // open must split both sides there to find two faces of 50 x 100 = 5000.
        line(g, {{0, 0}, {0, 100}});
        line(g, {{0, 100}, {100, 100}});
        line(g, {{100, 100}, {100, 0}});
        line(g, {{100, 0}, {0, 0}});
        line(g, {{50, 0}, {50, 100}});
    }
    // A click (press and release without a pan) at the map point.
    void click(double x, double y, plat::ShiftState shift = 0) {
        // The casts drop fractions, so a click is exact only at whole map units. The move goes
        // first so that the pointer is already at the spot when the button goes down.
        const int px = static_cast<int>(x), py = kView - static_cast<int>(y);
        spag.mouseMove(*view, px, py);
        spag.mouseDown(*view, plat::MouseButton::Left, shift, px, py);
        spag.mouseUp(*view, plat::MouseButton::Left, px, py, false);
    }
    // Shift counts at the press only. The ends may lie outside the view: y = -10 becomes pixel row
    // 210 of a view 200 high.
    void shiftDrag(double x1, double y1, double x2, double y2) {
        spag.mouseDown(*view, plat::MouseButton::Left, plat::ssShift, static_cast<int>(x1), kView - static_cast<int>(y1));
        spag.mouseMove(*view, static_cast<int>(x2), kView - static_cast<int>(y2));
        spag.mouseUp(*view, plat::MouseButton::Left, static_cast<int>(x2), kView - static_cast<int>(y2), false);
    }
    // The sign of an area follows the direction of its ring, so absolute values are added. For the
    // square the sum must stay 10000 however it is divided, which shows that a merge loses no
    // ground.
    double areaSum() {
        double sum = 0;
        for (int i = 0; i < spag.gb->getcount(); ++i) sum += std::fabs(spag.gb->getItem(i)->area());
        return sum;
    }
    int enabledLinks() {
        int n = 0;
        for (const auto& link : spag.links().links) n += link->enabled;
        return n;
    }

    std::unique_ptr<Tview> view;
    Tspaghetti spag;
};

TEST_F(SpaghettiTest, ABoundaryClickedTwiceIsOnAgainAndSwitchedOffItMergesItsPolygonsOnRefresh) {
    TgobArray g;
    halvedSquare(g);
    spag.open(g);
    ASSERT_EQ(spag.gb->getcount(), 2);
    EXPECT_FALSE(spag.pending());
    // Taken as a baseline rather than a fixed number, because the count depends on how open splits
    // the sides at the crossings.
    const int links = enabledLinks();
    click(50, 40);
    EXPECT_EQ(enabledLinks(), links - 1);
    EXPECT_TRUE(spag.pending());
    EXPECT_EQ(spag.refreshCaption(), "Refresh preview");
    click(50, 40);
    EXPECT_EQ(enabledLinks(), links);
    // The third click leaves the link off, so the rebuild finds no boundary at x = 50 and joins
    // the two halves into one face.
    click(50, 40);
    spag.rebuild();
    EXPECT_FALSE(spag.pending());
    ASSERT_EQ(spag.gb->getcount(), 1);
    EXPECT_NEAR(areaSum(), 10000, 1e-6);
}

TEST_F(SpaghettiTest, ATemporaryLineRelabelsTheRefreshAndItsRebuildSwitchesEveryLinkOnAgain) {
    TgobArray g;
    halvedSquare(g);
    spag.open(g);
    click(50, 40);  // off
    // Runs down through the left half and 10 beyond the square at both ends, so it cuts that half
    // fully and leaves overhangs that can be clicked on their own.
    shiftDrag(25, 110, 25, -10);
    EXPECT_EQ(spag.temp.getcount(), 1);
    EXPECT_TRUE(spag.clearEnabled());
    EXPECT_EQ(spag.refreshCaption(), "Refresh structure and preview");
    spag.rebuild();
    EXPECT_EQ(enabledLinks(), static_cast<int>(spag.links().links.size()));
    // The strips are 0 to 25, 25 to 50 and 50 to 100. Had the link at x = 50 stayed off, there
    // would be two faces.
    EXPECT_EQ(spag.gb->getcount(), 3);
    EXPECT_EQ(spag.refreshCaption(), "Refresh preview");
    // Created after the rebuild, so that the single report expected below can come only from the
    // click.
    TreportRecorder recorder;
    click(25, 105);  // on the temporary line, outside the square
    EXPECT_EQ(spag.temp.getcount(), 0);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0], (Treport{TreportKind::sound, "delete"}));
    shiftDrag(25, 110, 25, -10);
    spag.clearLastTemporary();
    EXPECT_EQ(spag.temp.getcount(), 0);
    EXPECT_FALSE(spag.clearEnabled());
    // No rebuild is called here after the line is cleared, yet the faces must be the two halves
    // again.
    EXPECT_EQ(spag.gb->getcount(), 2);
}

TEST_F(SpaghettiTest, AreasReadInSquareMetresBelowOneThousandAndInHectaresFrom) {
    // 1000 / 10000 = 0.10, so the limit itself already reads in hectares.
    EXPECT_EQ(spaghettiAreaText(1000), "0.10 ha");
    const std::string small = spaghettiAreaText(999);
    EXPECT_EQ(small.substr(0, 3), "999");
    // Four bytes are compared, not three: the superscript two takes two bytes in UTF-8.
    EXPECT_EQ(small.substr(small.size() - 4), " m²");
    TgobArray g;
    halvedSquare(g);
    spag.open(g);
    // A move without a press is enough to set areaStr. The point (20, 20) lies in the left half,
    // 5000 square metres or 0.50 ha.
    spag.mouseMove(*view, 20, kView - 20);
    EXPECT_EQ(spag.areaStr, "0.50 ha");
}

TEST_F(SpaghettiTest, WithSliverAreaZeroNothingIsASliverAndSliversBelowItAreAbsorbed) {
    TgobArray g;
    halvedSquare(g);
    // Cuts a strip of 1 x 100 = 100 from the left half, leaving faces of 100, 4900 and 5000.
    line(g, {{1, 0}, {1, 100}});
    spag.open(g);
    ASSERT_EQ(spag.gb->getcount(), 3);
    EXPECT_EQ(spag.sliverCount(), 0);
    // Text that is no number is refused and leaves the former limit in place.
    EXPECT_FALSE(spag.setSliverText("many"));
    EXPECT_EQ(spag.sliverArea, 0);
    ASSERT_TRUE(spag.setSliverText("200"));
    EXPECT_EQ(spag.sliverCount(), 1);
    spag.absorbSlivers();
    // The strip of 100 is below the limit of 200 and joins another face; the total checked below
    // shows that it was not simply dropped.
    EXPECT_EQ(spag.gb->getcount(), 2);
    EXPECT_EQ(spag.sliverCount(), 0);
    EXPECT_NEAR(areaSum(), 10000, 1e-6);
}

TEST_F(SpaghettiTest, AClickOnADanglingEndClosesTheGapWithATemporaryLine) {
    TgobArray g;
    line(g, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}});
    line(g, {{50, 100}, {50, 10}});  // ends 10 short of the bottom
    spag.open(g);
    // A line with a free end encloses nothing, so the square is still one face.
    EXPECT_EQ(spag.gb->getcount(), 1);
    TreportRecorder recorder;
    click(50, 10);
    EXPECT_EQ(recorder.reports, (std::vector<Treport>{{TreportKind::sound, ""}}));  // the snap sound
    ASSERT_EQ(spag.temp.getcount(), 1);
    EXPECT_TRUE(spag.tempchanged);
    spag.rebuild();
    // Two faces are possible only if the temporary line really reaches from the free end to the
    // boundary.
    EXPECT_EQ(spag.gb->getcount(), 2);
}

TEST_F(SpaghettiTest, ARightPressShowsThePolygonsValues) {
    TgobArray g;
    halvedSquare(g);
    spag.open(g);
    // Emptied first, so that the message can hold nothing but the two values added next.
    spag.gb->getItem(0)->dataList.clear();
    spag.gb->getItem(0)->dataList.add("first");
    spag.gb->getItem(0)->dataList.add("second");
    // Measured from the left bound of face 0, so the test works whichever half comes first in gb.
    double x = spag.gb->getItem(0)->x1 + 10, y = 50;
    spag.mouseMove(*view, static_cast<int>(x), kView - static_cast<int>(y));
    TreportRecorder recorder;
    spag.mouseDown(*view, plat::MouseButton::Right, 0, static_cast<int>(x), kView - static_cast<int>(y));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "first\nsecond");
}

TEST_F(SpaghettiTest, OuterPolygonsArePolygonsAndOuterBoundariesLines) {
    TgobArray g;
    halvedSquare(g);
    spag.open(g);
    TgobArray outer, lines, inner, all;
    spag.outerPolygons(outer);
    spag.outerBoundaries(lines);
    spag.innerBoundaries(inner);
    spag.allBoundaries(all);
    ASSERT_EQ(outer.getcount(), 1);
    EXPECT_EQ(outer.getItem(0)->obType(), 6);
    EXPECT_NEAR(std::fabs(outer.getItem(0)->area()), 10000, 1e-6);
    // The outline may come back in several pieces, so its total length is tested instead of a
    // count: 4 x 100 = 400.
    double length = 0;
    for (int i = 0; i < lines.getcount(); ++i) {
        EXPECT_EQ(lines.getItem(i)->obType(), 2);
        length += lines.getItem(i)->lineLength();
    }
    EXPECT_NEAR(length, 400, 1e-9);
    EXPECT_EQ(inner.getcount(), 1);
    // The one inner boundary is the halving line; outer and inner together must make up the whole
    // list, with none counted twice.
    EXPECT_EQ(all.getcount(), lines.getcount() + 1);
}

TEST_F(SpaghettiTest, FacesWithEveryLinkOnMatchShapelysPolygonizeOfTheNodedLines) {
    // Line work per case: crossing lines, a star, overlapping polygons.
    const std::vector<std::vector<std::pair<int, Txyvalues>>> cases = {
        {{2, {{0, 0}, {100, 100}}}, {2, {{0, 100}, {100, 0}}}, {2, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}}},
        {{6, {{0, 0}, {0, 60}, {60, 60}, {60, 0}, {0, 0}}}, {6, {{30, 30}, {30, 90}, {90, 90}, {90, 30}, {30, 30}}}},
        {{2, {{10, 0}, {10, 100}}}, {2, {{30, 0}, {30, 100}}}, {2, {{0, 10}, {100, 10}}}, {2, {{0, 70}, {100, 70}}},
         {2, {{0, 0}, {100, 100}}}},
    };
    // One text line per case, its geometries joined by a bar, in the same order as the area lists
    // in ours.
    std::vector<std::string> lines;
    std::vector<std::vector<double>> ours;
    for (const auto& c : cases) {
        TgobArray g;
        std::string line;
        for (const auto& [type, xy] : c) {
            g.getItem(g.add(type, xy))->updateBounds();
            // Polygons are written as type 2, lines, as well. As areas the two overlapping squares
            // would be dissolved into one by unary_union; as lines they give faces of 2700, 900
            // and 2700.
            line += (line.empty() ? "" : "|") + wktOf(2, {xy});
        }
        lines.push_back(line);
        Tspaghetti s;
        s.open(g);
        std::vector<double> areas;
        for (int i = 0; i < s.gb->getcount(); ++i) areas.push_back(std::fabs(s.gb->getItem(i)->area()));
        // The two sides may list faces in different orders, so both are sorted by area before they
        // are paired.
        std::sort(areas.begin(), areas.end());
        ours.push_back(areas);
    }
    const std::string python = plat::testing::pythonWith("shapely.ops");
    if (python.empty()) GTEST_SKIP() << "no shapely";
    // The unnamed stream closes at the end of this statement, so the script is on disk before it
    // runs. Polygonize needs lines that meet at their ends, hence the unary_union, which splits
    // them at crossings.
    std::ofstream(root / "polygonize.py")
        << "import sys\nfrom shapely import wkt\nfrom shapely.ops import unary_union, polygonize\n"
           "for line in open(sys.argv[1]):\n"
           "    noded = unary_union([wkt.loads(w) for w in line.rstrip('\\n').split('|')])\n"
           "    faces = list(polygonize(noded))\n"
           "    print(' '.join(repr(a) for a in sorted(f.area for f in faces)))\n";
    {
        // The inner block closes the file, and so flushes it, before Python reads it.
        std::ofstream out(root / "polygonize.txt");
        for (const std::string& line : lines) out << line << '\n';
    }
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {(root / "polygonize.py").string(), (root / "polygonize.txt").string()},
                                          output));
    std::istringstream answers(output);
    for (const std::vector<double>& areas : ours) {
        std::string text;
        ASSERT_TRUE(std::getline(answers, text)) << output;
        std::istringstream values(text);
        std::vector<double> theirs;
        for (double a = 0; values >> a;) theirs.push_back(a);
        ASSERT_EQ(areas.size(), theirs.size()) << text;
        // The tolerance is relative to the area, and the size check above keeps the index within
        // both lists.
        for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], theirs[i], 1e-9 * theirs[i]);
    }
}

}  // namespace
