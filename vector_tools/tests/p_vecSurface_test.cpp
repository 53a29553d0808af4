// The surface pages headless: from points, the grid's node heights against scipy's linear
// griddata over the same points, contours at the default interval saved as a drawing, equal
// heights leaving the results disabled; from contours, the cell of a fortieth of the extent
// and the terrain file saved; and codes 4004 and 4007 opening once the page is registered.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "foundation/i_File.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/testing/report_recorder.h"
#include "platform/application.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "raster/p_3d_points.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_utility.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecSurface.h"

namespace {

class SurfacePageTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        // Counts the notices of a finished save instead of showing them.
        vecActor().showDone = [this] { ++dones; };
    }
    void TearDown() override {
        // The dialog is closed first and pending events are run, so that the page is done before
        // the shared state goes. The base class is torn down last.
        if (page && page->dlg) page->dlg->close();
        plat::Application::processEvents(20);
        delete recent;
        recent = nullptr;
        VecActTest::TearDown();
    }
    // The file name is set and the button's result handler called directly, so no file dialog
    // appears. The page must be displayed first. The pointer is overwritten by each call, so a
    // test that opens a second page has to close the first itself.
    TvecSurface& open(int option, const std::string& file) {
        page = new TvecSurface(option);
        page->display();
        page->openBut->files.fname = file;
        page->openBut->onResult(page->openBut);
        return *page;
    }
    void saveAs(const std::string& name) {
        page->saveBut->files.fname = name;
        page->saveBut->onResult(page->saveBut);
    }
    // Points over 1000 x 500 with heights 0..100 of a smooth hill: the edges every 25, then
    // 200 at random inside.
    std::string hill() {
        TgobArray g;
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, 1);
        const auto z = [](double x, double y) { return 50 + 50 * std::sin(x / 200) * std::cos(y / 150); };
        // The loops run so that each corner appears once: the bottom starts at (0, 0), the top
        // ends at (1000, 500), and the next pair of loops adds (0, 500) and (1000, 0). A point
        // given twice would be a duplicate in the triangulation.
        for (double x = 0; x < 1000; x += 25)
            for (const xyrec c : {xyrec{x, 0}, xyrec{x + 25, 500}}) add(g, 1, {c}).setZ(z(c.x, c.y));
        for (double y = 0; y < 500; y += 25)
            for (const xyrec c : {xyrec{0, y + 25}, xyrec{1000, y}}) add(g, 1, {c}).setZ(z(c.x, c.y));
        for (int i = 0; i < 200; ++i) {
            const double x = 1000 * u(rng), y = 500 * u(rng);
            add(g, 1, {{x, y}}).setZ(z(x, y));
        }
        // These two points fix the range at exactly 0 to 100, whatever the random points reach,
        // and so the default interval at 5.
        add(g, 1, {{500, 250}}).setZ(0);
        add(g, 1, {{250, 125}}).setZ(100);
        g.updateBounds();
        return drawing("hill.dra", g);
    }
    TvecSurface* page = nullptr;
    int dones = 0;
};

}  // namespace

// scipy's griddata(method="linear") at every node of the saved grid inside the points' hull.
TEST_F(SurfacePageTest, FromPointsTheGridMatchesScipysLinearInterpolation) {
    const std::string python = plat::testing::pythonWith("scipy.interpolate");
    if (python.empty()) GTEST_SKIP() << "no scipy";
    open(0, hill());
    ASSERT_TRUE(page->built);
    EXPECT_EQ(page->cellEdit->gettext(), "25");
    EXPECT_EQ(page->stepEdit->gettext(), "5");
    EXPECT_TRUE(page->surfaceBox->enabled());
    ASSERT_TRUE(page->saveBut->enabled());
    // A surface can only go to a file; once contours are chosen, the live layer is offered too.
    EXPECT_FALSE(page->saveBut->files.withlive);
    saveAs(path("hill.ter"));
    EXPECT_EQ(dones, 1);
    TTer ter;
    ASSERT_TRUE(ter.setFilename(path("hill.ter")));
    ASSERT_GT(ter.cols(), 10u);
    const std::filesystem::path input = root / "griddata.txt", script = root / "griddata.py";
    {
        // The block closes the stream, so the file is complete before the script reads it.
        std::ofstream out(input);
        // 17 digits bring each double back unchanged, so the script works on the same points and
        // nodes as the page.
        out.precision(17);
        const Txyzvalues& xyz = page->pts->xyz();
        out << xyz.size() << '\n';
        for (const xyzrec& p : xyz) out << p.x << ' ' << p.y << ' ' << p.z << '\n';
        for (std::uint32_t r = 0; r < ter.rows(); ++r)
            for (std::uint32_t c = 0; c < ter.cols(); ++c)
                out << ter.minx() + c * ter.cellsize() << ' ' << ter.miny() + r * ter.cellsize() << '\n';
    }
    // The unnamed stream is closed at the end of this statement, before the script is run.
    std::ofstream(script) << R"(import sys
import numpy as np
from scipy.interpolate import griddata
rows = [list(map(float, l.split())) for l in open(sys.argv[1])]
n = int(rows[0][0])
pts = np.array(rows[1:n + 1])
nodes = np.array(rows[n + 1:])
for v in griddata(pts[:, :2], pts[:, 2], nodes, method='linear'):
    print('nan' if np.isnan(v) else repr(float(v)))
)";
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker(python, {script.string(), input.string()}, output)) << output;
    std::istringstream lines(output);
    int compared = 0;
    for (std::uint32_t r = 0; r < ter.rows(); ++r)
        for (std::uint32_t c = 0; c < ter.cols(); ++c) {
            std::string v;
            ASSERT_TRUE(lines >> v) << output;
            // Nodes outside the hull have no reference value. Their word has been read already, so
            // the following values still meet their own nodes.
            if (v == "nan") continue;
            EXPECT_NEAR(page->pts->grid()->getItem(c, r), std::stod(v), 1e-6) << c << " " << r;
            EXPECT_NEAR(ter.getItem(c, r), std::stod(v), 1e-4) << c << " " << r;  // saved as 32-bit floats
            ++compared;
        }
    // If every node were outside the hull, the loop would compare nothing and pass.
    EXPECT_GT(compared, 100);
}

TEST_F(SurfacePageTest, ContoursFromPointsSaveAsADrawingAndEqualHeightsGiveNoResult) {
    open(0, hill());
    page->doClick(page->contourBox);
    EXPECT_TRUE(page->contourBox->checked());
    EXPECT_FALSE(page->surfaceBox->checked());
    EXPECT_TRUE(page->stepEdit->enabled());
    EXPECT_FALSE(page->cellEdit->enabled());
    ASSERT_GT(page->g1.getcount(), 0);
    for (int i = 0; i < page->g1.getcount(); ++i) {
        const double z = page->g1.getItem(i)->z();
        // The default interval is 5, so every contour has to lie on a multiple of it.
        EXPECT_DOUBLE_EQ(std::fmod(z, 5), 0) << z;
    }
    ASSERT_TRUE(page->saveBut->enabled());
    EXPECT_TRUE(page->saveBut->files.withlive);
    {
        TreportRecorder recorder;  // a million levels are refused, the contours kept
        const int lines = page->g1.getcount();
        // A range of 100 in steps of 0.0001 would be a million levels. The typed step is acted on
        // when the timer fires, which the test does by hand instead of waiting.
        page->stepEdit->settext("0.0001");
        page->doClick(page->stepEdit);
        page->doClick(page->timer.get());
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_NE(recorder.reports[0].text.find("levels"), std::string::npos) << recorder.reports[0].text;
        EXPECT_EQ(page->g1.getcount(), lines);
    }
    saveAs(path("contours.dra"));
    TgobArray saved;
    ASSERT_TRUE(readDra(saved, path("contours.dra")));
    EXPECT_EQ(saved.getcount(), page->g1.getcount());

    TgobArray flat;
    add(flat, 1, {{0, 0}}).setZ(7);
    add(flat, 1, {{100, 0}}).setZ(7);
    add(flat, 1, {{0, 100}}).setZ(7);
    // TearDown closes only the page opened last, so this one must go before the pointer is
    // replaced.
    page->dlg->close();
    plat::Application::processEvents(20);
    open(0, drawing("flat.dra", flat));
    EXPECT_FALSE(page->surfaceBox->enabled());
    EXPECT_FALSE(page->contourBox->enabled());
    EXPECT_FALSE(page->saveBut->enabled());
}

TEST_F(SurfacePageTest, FromContoursTheCellIsAFortiethAndATerrainFileIsSaved) {
    TgobArray g;
    // Five slanted lines at heights 0, 10, 20, 30 and 40, each rising by 100 across the width of
    // 4000.
    for (int k = 0; k <= 4; ++k) add(g, 2, {{0, 500.0 * k}, {4000, 500.0 * k + 100}}).setZ(10.0 * k);
    g.updateBounds();
    open(1, drawing("contours.dra", g));
    ASSERT_TRUE(page->built);
    EXPECT_EQ(page->cellEdit->gettext(), "100");
    const Txyzvalues first = page->pts->xyz();
    // The cell of 100 gives steps of 50, so each line has about 80 points and the five together
    // more than 400.
    EXPECT_GT(first.size(), 5u * 4000 / 50);
    page->doClick(page->zbox);  // a rebuild gives the same jittered points
    EXPECT_EQ(page->pts->xyz(), first);
    ASSERT_TRUE(page->saveBut->enabled());
    saveAs(path("from contours.ter"));
    TTer ter;
    ASSERT_TRUE(ter.setFilename(path("from contours.ter")));
    EXPECT_DOUBLE_EQ(ter.cellsize(), 100);
    // The surface reaches the height of the highest contour. The tolerance allows for the file's
    // 32-bit values.
    EXPECT_NEAR(ter.maxz(), 40, 1e-3);
}

TEST_F(SurfacePageTest, TheCodesOpenOnceThePageIsRegistered) {
    TutilityMan man;
    // Holds only while nothing has registered the page in this process.
    EXPECT_FALSE(man.opens(4004));
    registerVecSurfaceDialog();
    EXPECT_TRUE(man.opens(4004));
    EXPECT_TRUE(man.opens(4007));
    EXPECT_FALSE(man.opens(4005));
    // Takes the registration back, since it outlasts this test and a repeated run would fail at
    // its first check.
    registerVecDialog("TvecSurface", nullptr);
}
