// The symbol import dialog's choices: the insertion point dragged on the drawing, names,
// and the symbol added to the project's set in memory, to the project's own file, or to
// another file.
#include "style_ui/p_symbolImportState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/i_base_ini.h"
#include "foundation/testing/report_recorder.h"
#include "style/i_symbol.h"
#include "style/i_styleset.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// Drives the import dialog's state object without a window. A fixed rectangle stands in for traced
// figures, and the project is a one-style set in memory beside a small project file on disk. Tests
// turn pixels into an insertion point, then add the symbol and read it back from the set or file
// it went to. The state reaches the project through two callbacks, so they are installed before a
// test adds anything.
class SymbolImportTest : public StyleUiTest {
protected:
    void SetUp() override {
        StyleUiTest::SetUp();
        st = std::make_unique<TsymbolImportState>(TsymbolImportState::kFromFont);
        // A 40 x 10 outline in bitmap pixels (y down), all ink.
        st->ms.loadFigures({{{100, 100}, {140, 100}, {140, 110}, {100, 110}}}, [](int, int) { return true; });
        project = setOf("[styles]\n1.type=polygon\n");
        st->projectSet = [this] { return project.get(); };
        st->projectFile = [this] { return file("map.geo"); };
        std::ofstream(file("map.geo")) << "[project]\nname=map\n";
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::unique_ptr<TsymbolImportState> st;
    std::unique_ptr<Tstylesetrec> project;
};

TEST_F(SymbolImportTest, TheInsertionPointDraggedToTheLeftEndStoresXFromZeroToAHundred) {
    st->setDrawingSize(420, 420);
    double mx, my, lx, ly;
    st->toPixel(st->ms.x0, st->ms.y0, mx, my);
    EXPECT_DOUBLE_EQ(mx, 210);
    EXPECT_DOUBLE_EQ(my, 210);
    // The 40 wide outline is drawn 400 pixels wide, 10 per bitmap pixel, so x = 100 lies 20 * 10 =
    // 200 left of the centre at 210.
    st->toPixel(100, st->ms.y0, lx, ly);  // the left end, 200 pixels left of the centre
    EXPECT_DOUBLE_EQ(lx, 10);
    EXPECT_FALSE(st->dragTo(int(lx), int(ly)));  // not grabbed yet
    // Hovering within 3 pixels of the point is what grabs it; the same drag was refused before.
    EXPECT_TRUE(st->hover(int(mx) + 3, int(my) - 3));
    EXPECT_TRUE(st->dragTo(int(lx), int(ly)));
    EXPECT_NEAR(st->ms.x0, 100, 1e-9);
    EXPECT_NEAR(st->previewUnitsPerPixel(200), 0.4, 1e-9);
    ASSERT_TRUE(st->addTo(TsymbolImportState::kProjectEntry));
    Tsymbol sy;
    sy.setdef(project->getrec(1)->a.text());
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    sy.element(0).getboundingbox(x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(x2, 100);
}

TEST_F(SymbolImportTest, AnEmptyNameKeepsTheOneBefore) {
    st->setName(" Mill ");
    st->setName("  ");
    EXPECT_EQ(st->ms.name, "Mill");
}

TEST_F(SymbolImportTest, TheProjectsSetChangesInMemoryOnly) {
    const std::string before = contents(file("map.geo"));
    ASSERT_TRUE(st->addTo(TsymbolImportState::kProjectEntry));
    // Naming the project's own file adds to the set in memory as well, hence 1 + 2 = 3 records and
    // an untouched file.
    ASSERT_TRUE(st->addToFile(file("map.geo")));
    EXPECT_EQ(project->getcount(), 3);
    EXPECT_TRUE(project->changed);
    EXPECT_EQ(contents(file("map.geo")), before);
}

TEST_F(SymbolImportTest, TargetsThatCannotTakeTheSymbolAreReported) {
    TreportRecorder rec;
    EXPECT_FALSE(st->addTo(TsymbolImportState::kLiveEntry));  // no live layer
    EXPECT_FALSE(st->addToFile(file("list.csv")));
    EXPECT_EQ(rec.reports.size(), 2u);
    // A style-set file is accepted where the .csv was refused, and the symbol takes the first
    // number, 40001.
    ASSERT_TRUE(st->addToFile(file("new.QVstyles")));
    TQVini back(file("new.QVstyles"), true);
    EXPECT_EQ(back.readString("styles", "40001.name", ""), "New");
}

}  // namespace
