// The saves of cells, the world map, files converted into another system, surfaces, contours
// and shaded relief, and the first start's copy of the world outline, killed part-way: each
// leaves the old file or the new (an image with its world file), read by our own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_forms.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_File.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "geometry/i_LL.h"
#include "geometry/i_LL_ostn.h"
#include "platform/application.h"
#include "platform/testing/build_paths.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_BitMan.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_3Dbitmap.h"
#include "vector_tools/p_llConvert.h"
#include "vector_tools/p_llConvertImage.h"
#include "vector_tools/p_vecGenerate.h"
#include "vector_tools/p_vecSurface.h"
#include "vector_tools/p_vecWorld.h"
#include "vector_tools/p_worldMap.h"

namespace fs = std::filesystem;

namespace generate_kills {  // named: the unity batches join this file with other kill sweeps

// A drawing's objects with their captions and first vertex, and its system; "unreadable"
// when it is not whole.
std::string drawingReading(const fs::path& file) {
    // The reader is itself the drawing it reads into. complete is asked as well as read, so a file
    // that ends early counts as unreadable even if some of its objects came through.
    TreadDra reader;
    if (!reader.read(reader, file.string()) || !reader.complete()) return "unreadable";
    std::ostringstream text;
    // Ten digits, so that coordinates which differ only slightly still give different readings.
    text.precision(10);
    text << reader.getcount() << " " << reader.projectionDef;
    for (int i = 0; i < reader.getcount(); ++i) {
        const Tgob& gob = *reader.getItem(i);
        text << "|" << gob.caption() << " " << gob.styleNumber;
        if (!gob.xy.empty() && !gob.xy[0].empty()) text << " " << gob.xy[0][0].x << " " << gob.xy[0][0].y;
    }
    return text.str();
}

// A terrain grid's size, place and a sum of its heights.
std::string terrainReading(const fs::path& file) {
    TTer ter;
    if (!ter.setFilename(file.string())) return "unreadable";
    std::ostringstream text;
    text.precision(10);
    // The size and place alone would not tell two grids of the same shape apart; the sum brings
    // the heights in. Cells are addressed by column first, then row.
    double sum = 0;
    for (std::uint32_t r = 0; r < ter.rows(); ++r)
        for (std::uint32_t c = 0; c < ter.cols(); ++c) sum += ter.getItem(c, r);
    text << ter.cols() << "x" << ter.rows() << " " << ter.minx() << " " << ter.miny() << " " << ter.cellsize() << " " << sum;
    return text.str();
}

// An image's size and place (by its world file and tags) and a hash of its pixels.
std::string imageReading(const fs::path& file) {
    int w = 0, h = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    // The place is checked before the pixels. An image that has lost its place reads as
    // "unplaced", which is neither the old nor the new reading.
    if (!TrasterCalibration().calibrated(file.string(), w, h, x1, y1, x2, y2, mp)) return "unplaced";
    plat::Bitmap bm;
    if (!sharedBitman().GetAsBmp(bm, file.string())) return "unreadable";
    // Each pixel is mixed in by exclusive or and then a multiplication, so the result depends on
    // the order of the pixels as well as their values. The unsigned arithmetic wraps round on
    // overflow, which is well defined.
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) hash = (hash ^ std::uint32_t(bm.pixel(x, y))) * 1099511628211ull;
    std::ostringstream text;
    text.precision(10);
    text << w << "x" << h << " " << x1 << " " << y1 << " " << mp << " " << hash;
    return text.str();
}

// One reading for each file, in the order given. A missing file gives "absent" and is no failure
// here, because for the outline copy that is the old state.
std::vector<std::string> readings(const std::vector<fs::path>& files) {
    TreportRecorder reports;  // a cut file may report
    std::vector<std::string> read;
    for (const fs::path& f : files) {
        if (!fs::exists(f)) {
            read.push_back("absent");
            continue;
        }
        const std::string ext = f.extension().string();
        // Whatever is neither .dra nor .ter is read as an image.
        read.push_back(ext == ".dra" ? drawingReading(f) : ext == ".ter" ? terrainReading(f) : imageReading(f));
    }
    return read;
}

// The companions of an image save: the world file and the save set's marks.
const std::vector<std::string> kImageCompanions = {".tfw", ".tif.saving", ".tfw.saving", ".tif.committing"};

class GenerateKillsTest : public VecActTest {
protected:
    // Sets up what the saves lean on: a showDone that does nothing, as the saves are run again and
    // again, the grid shifts, and an outline of two polygons in the user's data folder for the
    // world map to draw.
    void SetUp() override {
        VecActTest::SetUp();
        vecActor().showDone = [] {};
        // ostn is a global pointer that owns its object, so the old one is deleted before it is
        // replaced.
        delete ostn;  // the British grid's shifts from the program's data
        ostn = new Tostn02();
        ostn->dir = plat::testing::dataDir();
        TgobArray outline;
        add(outline, 6, {{-50, -5}, {-35, -5}, {-35, -30}, {-50, -30}, {-50, -5}}, 7, "Brazil");
        add(outline, 6, {{10, 40}, {20, 40}, {20, 50}, {10, 50}, {10, 40}}, 5, "Middle");
        fs::create_directories(os->appDataDir());
        drawing("world.dra", outline);
        fs::copy_file(path("world.dra"), os->appDataDir() + TworldMap::kOutlineFile, fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        // The list holds the address of each page's dlg field and not its value, so the pointer is
        // read afresh here and one that has become null is passed over.
        for (TqvDialogue** dlg : dialogues)
            if (*dlg) (*dlg)->close();
        plat::Application::processEvents(20);
        delete recent;
        recent = nullptr;
        VecActTest::TearDown();
    }
    // Displays a page and notes its dialog for TearDown. The page comes from new and is not
    // deleted by the test; the reference returned is used by the save callbacks for as long as the
    // sweeps run.
    template <class Page>
    Page& shown(Page* page) {
        page->display();
        dialogues.push_back(&page->dlg);
        return *page;
    }
    // Builds one sweep with a folder of its own under the writer's name, so files left beside one
    // target cannot be taken for another's. The callbacks hold the path and the functions by value
    // because the sweep outlives this call. Only a .tif has companions to look after.
    TkillSweep sweepOf(const std::string& writer, const std::string& name, std::function<void(const std::string&)> putOld,
                       std::function<bool(const std::string&)> save) {
        const fs::path file = root / writer / name;
        fs::create_directories(file.parent_path());
        TkillSweep sweep;
        sweep.writer = writer;
        sweep.target = file;
        sweep.putOld = [file, putOld] { putOld(file.string()); };
        sweep.save = [file, save] { return save(file.string()); };
        if (file.extension() == ".tif") sweep.companions = kImageCompanions;
        return sweep;
    }
    // Old contents: a drawing of three points, a grid of 3 x 2 cells, a grey image placed.
    static void oldDrawing(const std::string& f) {
        // The old contents are small and unlike anything the saves write, so that the old and new
        // readings cannot be the same.
        TgobArray g;
        for (int i = 0; i < 3; ++i) add(g, 1, {{i * 1.0, 5.0}}, 0, "old");
        EXPECT_TRUE(TwriteDra().write(g, f));
    }
    static void oldGrid(const std::string& f) {
        Tgrid grid(3, 2, 0, 0, 10);
        TTer ter;
        EXPECT_TRUE(ter.saveAs(grid, f));
    }
    static void oldImage(const std::string& f) {
        plat::Bitmap image(20, 10);
        image.fill(0x808080);
        EXPECT_TRUE(sharedBitman().savetofile(image, f, 100.0, 200.0, 2.0));
    }
    // A grid of cols x rows cells of 10 m from (400000, 300000), heights rising to the north-east.
    std::string grid(const std::string& name, std::uint32_t cols, std::uint32_t rows) {
        Tgrid g(cols, rows, 400000, 300000, 10);
        // A height is half the column plus a quarter of the row: the cell at column 4, row 2 gets
        // 2.5. A slope gives the cells different values, where a flat grid would tell little.
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c) g.setItem(c, r, 0.5 * c + 0.25 * r);
        TTer ter;
        EXPECT_TRUE(ter.saveAs(g, path(name)));
        return path(name);
    }
    // Points over 1000 x 500 with heights of a smooth hill.
    std::string hill() {
        TgobArray g;
        // 21 by 11 points, 231 in all. Each row is pushed east by y / 20, up to 25 at the top, so
        // the points do not stand in a square grid. The heights stay between 0 and 100.
        for (double x = 0; x <= 1000; x += 50)
            for (double y = 0; y <= 500; y += 50) add(g, 1, {{x + y / 20, y}}).setZ(50 + 50 * std::sin(x / 200) * std::cos(y / 150));
        g.updateBounds();
        return drawing("hill.dra", g);
    }
    // Does what the button does once a file has been chosen: the name is set first, because
    // onResult reads it from the button.
    static void saveVia(TvecSaveFileButton* button, const std::string& f) {
        button->files.fname = f;
        button->onResult(button);
    }

    std::vector<TqvDialogue**> dialogues;
};

TEST_F(GenerateKillsTest, KilledSavesLeaveTheOldFileOrTheNew) {
    // Lives for the whole test, so messages from the dialogs and converters are recorded.
    TreportRecorder reports;
    std::vector<TkillSweep> sweeps;

    auto& cells = shown(new TvecGenerate());
    cells.edgeedit->settext("10");
    cells.doClick(cells.edgeedit);
    // Guards the time before the first drawing exists, when getitem(0) would have nothing to give.
    const auto made = [&cells] { return cells.frame.g.getcount() ? cells.frame.g.getitem(0)->getcount() : 0; };
    // The cells are made while events are processed, so the test waits for them, in at most 150
    // rounds, and goes on as soon as there are 1000.
    for (int i = 0; i < 150 && made() < 1000; ++i) plat::Application::processEvents(20);
    ASSERT_GE(made(), 1000);
    sweeps.push_back(sweepOf("cells", "cells.dra", oldDrawing, [&cells](const std::string& f) {
        cells.saveBut->files.fname = f;
        cells.doClick(cells.saveBut);
        // The click returns no result, so success is claimed here and judged later by reading the
        // file.
        return true;
    }));

    auto& world = shown(new TvecWorld());
    world.gridBox->setchecked(true);
    world.doClick(world.gridBox);
    // The save button is enabled by now; the check that follows would catch a page that found no
    // outline to draw.
    world.chooseRow(1);  // Mercator
    ASSERT_TRUE(world.saveBut->enabled());
    sweeps.push_back(sweepOf("world map", "mercator.dra", oldDrawing, [&world](const std::string& f) {
        world.saveBut->files.fname = f;
        world.doClick(world.saveBut);
        return true;
    }));

    TgobArray lines;
    // 2000 short lines, each 0.001 degrees east of the last, give a file long enough to be cut in
    // many places.
    for (int i = 0; i < 2000; ++i) add(lines, 2, {{-3.0 + i * 1e-3, 52.0}, {-2.9 + i * 1e-3, 52.1}}, 0, "road");
    TllConvert vectors;  // latitude and longitude into the default, the British grid
    TgobArrays converted;
    ASSERT_TRUE(vectors.open(drawing("ll.dra", lines), converted));
    vectors.convert(converted);
    ASSERT_EQ(converted.getitem(0)->getcount(), 2000);
    sweeps.push_back(sweepOf("converted drawing", "bng.dra", oldDrawing,
                             [&](const std::string& f) { return vectors.save(converted, f); }));

    TllConvert terrain;
    TgobArrays none;
    // A grid is held by the converter itself, not in the list of drawings, so the list passed
    // along stays empty and the result is looked for in targetGrid.
    ASSERT_TRUE(terrain.open(grid("g.ter", 200, 150), none));
    TlatLong ll;
    ll.setcode(101);
    // The target has to be set before convert. The same latitude and longitude system serves the
    // image further down.
    terrain.setTarget(ll.getP());
    terrain.convert(none);
    ASSERT_NE(terrain.targetGrid(), nullptr);
    sweeps.push_back(sweepOf("converted grid", "ll.ter", oldGrid, [&](const std::string& f) { return terrain.save(none, f); }));

    TllConvert imageState;
    // The image converter works on the state it is given by reference, so the target is set on
    // imageState and imageState has to live as long as the converter.
    TllImageConvert image(imageState);
    {
        plat::Bitmap source(300, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) source.setPixel(x, y, (x & 255) | (y & 255) << 8);
        ASSERT_TRUE(sharedBitman().savetofile(source, path("src.tif"), 400000.0, 300000.0, 10.0));
    }
    ASSERT_TRUE(image.open(path("src.tif")));
    imageState.setTarget(ll.getP());
    ASSERT_TRUE(image.convert());
    sweeps.push_back(sweepOf("converted image", "ll.tif", oldImage, [&](const std::string& f) { return image.save(f); }));

    auto& surface = shown(new TvecSurface(0));
    // hill writes hill.dra, which the contours page below opens again by its path, so this step
    // has to come first.
    surface.openBut->files.fname = hill();
    surface.openBut->onResult(surface.openBut);
    ASSERT_TRUE(surface.saveBut->enabled());
    sweeps.push_back(sweepOf("surface", "hill.ter", oldGrid, [&surface](const std::string& f) {
        saveVia(surface.saveBut, f);
        return true;
    }));
    auto& contours = shown(new TvecSurface(0));
    contours.openBut->files.fname = path("hill.dra");
    contours.openBut->onResult(contours.openBut);
    // The click on the box makes the contours, in g1; the same page without it saves a surface, as
    // in the sweep before.
    contours.doClick(contours.contourBox);
    ASSERT_GT(contours.g1.getcount(), 0);
    sweeps.push_back(sweepOf("contours", "contours.dra", oldDrawing, [&contours](const std::string& f) {
        saveVia(contours.saveBut, f);
        return true;
    }));

    auto& relief = shown(new T3Dbitmap(0));
    ASSERT_TRUE(relief.openSurface(grid("relief.ter", 120, 90)));
    sweeps.push_back(sweepOf("shaded relief", "relief.tif", oldImage, [&relief](const std::string& f) { return relief.saveTo(f); }));

    // The first start: no outline of the user's own until the shipped one is copied.
    const std::string own = os->appDataDir() + TworldMap::kOutlineFile;
    // The program's folder gets an outline too, as the source that the first start copies from.
    fs::create_directories(os->basedir());
    fs::copy_file(path("world.dra"), os->basedir() + TworldMap::kOutlineFile, fs::copy_options::overwrite_existing);
    TkillSweep first;
    first.writer = "outline copy";
    first.target = own;
    // The old state here is no file at all, so a killed copy must leave either nothing or the
    // whole outline.
    first.putOld = [own] { fs::remove(own); };
    first.save = [own] {
        // Removed again before each copy, since an outline already in place would leave nothing to
        // write. outlineFile then makes the copy and returns the path of the user's own file.
        fs::remove(own);
        return TworldMap::outlineFile() == own;
    };
    sweeps.push_back(first);

    // A run of each save without a kill. It shows that the save works and that its result reads
    // differently from the old file; without that difference a sweep could not tell which of the
    // two a kill had left.
    for (const TkillSweep& sweep : sweeps) {  // each save writes a whole new file over the old
        sweep.putOld();
        const std::string old = readings({sweep.target})[0];
        ASSERT_TRUE(sweep.save()) << sweep.writer;
        const std::string now = readings({sweep.target})[0];
        EXPECT_NE(now, old) << sweep.writer;
        EXPECT_TRUE(now.find("unread") == std::string::npos && now != "absent") << sweep.writer << ": " << now;
    }
    // The callbacks refer to the pages, converters and drawings above by reference, so the sweeps
    // must run while those locals are still in scope.
    const std::vector<TkillFigures> figures = runKillSweeps(sweeps, readings);
    ASSERT_EQ(figures.size(), sweeps.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        // A sweep that killed nothing would pass the other checks without having tested anything.
        EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
        // Not one reading may be other than the old or the new one; those that were are printed
        // with the writer's name.
        EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
    }
}

}  // namespace generate_kills
