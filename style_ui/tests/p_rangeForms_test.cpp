// The "Ranges" and "Legends" tabs of the style editor headless: a new range divided and its
// band edge dragged with the mouse, saved with the set; legends and range legends saved as
// images, read back by gdalinfo in one shell, also after a save killed part-way.
#include "style_ui/p_rangeTabs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_tabs.h"
#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "platform/canvas.h"
#include "platform/event_hooks.h"
#include "platform/testing/checker_output.h"
#include "platform/testing/checker_run.h"
#include "style/i_colour_range.h"
#include "style/i_legend.h"
#include "style_ui/p_legendSave.h"
#include "style_ui/p_legendTabs.h"
#include "style_ui/p_rangeEdit.h"
#include "style_ui/p_stylebox.h"
#include "style_ui/tests/style_ui_fixture.h"

namespace {

// The zeros matter: a file that gdalinfo cannot read keeps 0 by 0 with no bands, so the size
// checks in the tests fail on it.
struct Tsize {
    int width = 0, height = 0;
    int bands = 0;  // 3 for the 24-bit images saved
};

// gdalinfo's pixel size of each file, in one shell.
std::vector<Tsize> gdalSizes(const std::vector<std::string>& files) {
    // The leading command keeps the script valid, even with no files, since each file adds its
    // part after a semicolon. The shell itself echoes the ## line, so it comes out even when
    // gdalinfo fails. The result thus has one entry for each file, in the order given, and callers
    // may index it by file.
    std::string script = "true";
    for (const auto& f : files) script += "; echo '##'; gdalinfo '" + f + "' 2>/dev/null";
    std::string out;
    plat::testing::runChecker("sh", {"-c", script}, out);
    std::vector<Tsize> sizes;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "##") sizes.emplace_back();
        // A line such as "Size is 945, 945" gives two numbers and fills the entry opened by the
        // last ##. The test for an empty list keeps back() from being called before the first ##.
        if (const auto n = numbersIn(afterKey(line, "Size is ")); n.size() == 2 && !sizes.empty())
            sizes.back().width = int(n[0]), sizes.back().height = int(n[1]);
        // gdalinfo starts one line with "Band " for each band, so a 24-bit image counts up to 3.
        if (line.rfind("Band ", 0) == 0 && !sizes.empty()) ++sizes.back().bands;
    }
    return sizes;
}

class RangeFormTest : public StyleUiTest {
protected:
    // The image buttons' recent-files list is made on first use; it goes with the test's folders.
    void TearDown() override {
        // The pointer is cleared after the delete so that the next use makes a new list instead of
        // reaching the freed one. A test that never made the list is fine too, as delete accepts
        // null.
        delete recent;
        recent = nullptr;
        StyleUiTest::TearDown();
    }
    std::string styles() {
        const std::string path = file("set.QVstyles");
        os->WriteTextFile(path, "[styles]\n1.type=polygon\n1.name=Woods\n1.fill.colour=green\n");
        return path;
    }
};

TEST_F(RangeFormTest, ANewRangeDividedAndDraggedIsSavedWithTheSet) {
    const std::string path = styles();
    // Declared outside the block because the form must be gone before the file is read back, while
    // the dragged value is still needed for the comparison.
    double dragged = 0;
    {
        TstyleForm form(path);
        TrangeTabs& ranges = *form.se->rangeP;
        EXPECT_TRUE(ranges.editT->grayed);
        EXPECT_FALSE(ranges.dataP->delBut->enabled());
        // The handler is called directly with the button as its sender, so the new range and the
        // switch to the edit tab can be checked on the next lines.
        ranges.dataP->newbut->onClick(ranges.dataP->newbut);
        EXPECT_EQ(ranges.tabs->selected(), ranges.editT);
        EXPECT_EQ(ranges.editT->dynaCaption, "New");
        EXPECT_FALSE(ranges.editT->grayed);
        TrPage& page = *ranges.editP;
        page.setBounds(0, 0, 600, 420);
        EXPECT_FALSE(page.delBut->enabled());
        // A new range has one band, which cannot be deleted; two clicks make it three.
        page.addBut->onClick(page.addBut);
        page.addBut->onClick(page.addBut);
        TcolourRange& cr = *page.state.range();
        ASSERT_EQ(cr.getcount(), 3);
        EXPECT_EQ(page.combo->count(), 3);
        EXPECT_TRUE(page.delBut->enabled());
        const double before = cr.getItem(1).min;
        // Item 1 is the middle band, so its edge has a band above it that the drag must not pass.
        // The range keeps the edge's place on the bar in y.
        const int x = (page.bar.box().left + page.bar.box().right) / 2, y = cr.getItem(1).y;
        plat::sendMouseMove(page, x, y);
        plat::sendMouseButton(page, plat::MouseButton::Left, true, x, y);
        EXPECT_TRUE(page.bar.dragging());
        // Screen y grows downwards, so 40 pixels up means a larger value: the minimum must rise
        // yet stay below that of band 2.
        plat::sendMouseMove(page, x, y - 40, plat::ShiftState{});
        plat::sendMouseButton(page, plat::MouseButton::Left, false, x, y - 40);
        EXPECT_FALSE(page.bar.dragging());
        dragged = cr.getItem(1).min;
        EXPECT_GT(dragged, before);
        EXPECT_LT(dragged, cr.getItem(2).min);
        form.save();
    }
    Tstylesetrec back(path);
    // The new range is looked up by its number in the saved set, 50001, well apart from polygon 1.
    const int at = back.IndexOf(50001);
    ASSERT_GE(at, 0);
    TcolourRange read;
    read.setdef(back.getrec(at)->a.text());
    ASSERT_EQ(read.getcount(), 3);
    // Compared exactly, without a tolerance: the minimum written as text must read back as the
    // same double.
    EXPECT_EQ(read.getItem(1).min, dragged);
    EXPECT_EQ(read.name, "New");
}

TEST_F(RangeFormTest, LegendsAndRangeLegendsSaveAt300DotsAnInch) {
    TstyleForm form(styles());
    TrangeTabs& ranges = *form.se->rangeP;
    ranges.dataP->newbut->onClick(ranges.dataP->newbut);
    ranges.tabs->setSel(ranges.legendT);
    ASSERT_NE(ranges.legP, nullptr);
    TrLegPage& rangeLegend = *ranges.legP;
    // 80 mm at 300 dots an inch is 80 * 300 / 25.4 = 944.9, which rounds to the 945 pixels
    // expected below.
    rangeLegend.state.range()->legWidth = rangeLegend.state.range()->legHeight = 80;
    TstyleLegends& legends = *form.se->legendP;
    ASSERT_NE(legends.lp, nullptr);
    legends.lp->newBut->onClick(legends.lp->newBut);
    EXPECT_EQ(legends.tabs->selected(), legends.editTab);
    ASSERT_NE(legends.ep, nullptr);
    // The item refers to style 1, the polygon that styles() writes; 6 is the polygon type.
    legends.ep->state.addItem(6, "1");
    legends.ep->state.setTitle("Key");
    legends.tabs->setSel(legends.PreviewTab);
    ASSERT_NE(legends.pp, nullptr);
    const std::vector<std::string> files = {file("range.bmp"), file("legend.tif"), file("legend.jpg")};
    ASSERT_TRUE(rangeLegend.saveImage(files[0]));
    ASSERT_TRUE(legends.pp->saveImage(files[1]));
    ASSERT_TRUE(legends.pp->saveImage(files[2]));
    const double w = legends.pp->w, h = legends.pp->h;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const std::vector<Tsize> sizes = gdalSizes(files);
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].width, 945);
    EXPECT_EQ(sizes[0].height, 945);
    for (const Tsize& size : sizes) EXPECT_EQ(size.bands, 3);
    // The test sets no size for the legend, so the pixels expected are worked out from the preview
    // page's own millimetres: a width of 50.8 would give 600.
    for (int i : {1, 2}) {
        EXPECT_EQ(sizes[i].width, std::lround(w * 300 / 25.4)) << files[i];
        EXPECT_EQ(sizes[i].height, std::lround(h * 300 / 25.4)) << files[i];
    }
}

TEST_F(RangeFormTest, AnImageBeyondTheLimitIsRefusedAndTheOldFileStays) {
    TstyleForm form(styles());
    TrangeTabs& ranges = *form.se->rangeP;
    ranges.dataP->newbut->onClick(ranges.dataP->newbut);
    ranges.tabs->setSel(ranges.legendT);
    ASSERT_NE(ranges.legP, nullptr);
    const std::string path = file("old.bmp");
    os->WriteTextFile(path, "old");
    // At 300 dots an inch 5000 mm would be about 59,055 pixels a side, which the save must refuse
    // before it touches the old file.
    ranges.legP->state.range()->legWidth = ranges.legP->state.range()->legHeight = 5000;
    TreportRecorder recorder;
    EXPECT_FALSE(ranges.legP->saveImage(path));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::error);
    EXPECT_EQ(readFileBytes(path), "old");
}

// A suite of its own, so that its forked writers start from a process without forms.
class LegendImageKillTest : public StyleUiTest {};

TEST_F(LegendImageKillTest, AKilledImageSaveLeavesTheOldImageOrTheNew) {
    const std::filesystem::path folder = root / "images";
    std::filesystem::create_directories(folder);
    // The painter runs after the call that made it has returned, so mm is captured by value. It
    // fills half the width and half the height.
    const auto painted = [](double mm) {
        return [mm](plat::Canvas& canvas, double ppmm) {
            canvas.setBrushColour(0x00FF00);
            canvas.fillRect({0, 0, int(mm * ppmm / 2), int(mm * ppmm / 2)});
        };
    };
    TkillSweep image;
    image.writer = "legend image (saveLegendImage)";
    image.target = folder / "legend.bmp";
    // The old image is 30 mm a side and the new one 60 mm, so the pixel size alone tells them
    // apart. Both functions refer to image and painted, which must outlive the sweep.
    image.putOld = [&] { saveLegendImage(legendImageSize(30, 30), painted(30), image.target.string()); };
    image.save = [&] { return saveLegendImage(legendImageSize(60, 60), painted(60), image.target.string()); };
    // An image that gdalinfo cannot read still gets an entry, "0x0", which matches neither the old
    // nor the new size.
    const TstateReader read = [](const std::vector<std::filesystem::path>& files) {
        std::vector<std::string> names;
        for (const auto& f : files) names.push_back(f.string());
        std::vector<std::string> out;
        for (const Tsize& s : gdalSizes(names)) out.push_back(std::to_string(s.width) + "x" + std::to_string(s.height));
        return out;
    };
    const TkillFigures figures = runKillSweep(image, read);
    // Without this check a sweep that never tried a kill would pass the two checks below.
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}

}  // namespace
