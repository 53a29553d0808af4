// The extracts and a WMS site's "Save as" killed part-way: contours (.dra), a merged grid
// (.ter), a merged image with its world file, made whole or written in bands, and a site copy
// each read as the old save or the new, and the next save leaves no temporary.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "database/i_sqlite_ini.h"
#include "foundation/testing/kill_sweep.h"
#include "raster/p_3d_files.h"
#include "raster_tools/p_extractImage.h"
#include "raster_tools/p_wmsSite.h"
#include "raster_tools_fixture.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace fs = std::filesystem;

namespace {

// Kills saves of several kinds of output part-way and asks that what is on disk then reads as the
// old content or the new. A small grid and a picture are made first as sources, and three lambdas
// turn them, or a site's url, into saves whose content depends on a flag. Each save becomes a
// sweep, runKillSweeps runs them, and extractReadings turns the files it is handed into short
// texts. The old and new content must differ in that text, or a mixture could pass for either.
class ExtractKillsTest : public RasterToolsTest {
protected:
    // An 21 x 21 grid of a plane, 10 m cells, from (0, 0).
    std::string grid() {
        std::ostringstream s;
        s << "ncols 21\nnrows 21\nxllcenter 0\nyllcenter 0\ncellsize 10\n";
        // The format lists the north row first, so r runs down from 20. Heights go from 21.5 in
        // the south-west to 161.5 in the north-east.
        for (int r = 20; r >= 0; --r) {
            for (int c = 0; c < 21; ++c) s << (c ? " " : "") << 21.5 + 4 * c + 3 * r;
            s << "\n";
        }
        writeFileBytes(root / "tile.asc", s.str());
        return path("tile.asc");
    }
};

// What a kept state reads as by our own readers, by its kind.
std::vector<std::string> extractReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const fs::path& file : files) {
        const std::string name = file.string(), ext = file.extension().string();
        // Stays as it is when the reader for the file's kind refuses it, and so matches neither
        // save.
        std::string text = "unread";
        if (ext == ".dra") {
            TgobArray g;
            if (readDra(g, name)) {
                // The count and the sum of the heights together tell a full set of contours from
                // one cut short.
                double levels = 0;
                for (int i = 0; i < g.getcount(); ++i) levels += g.getItem(i)->z();
                text = std::to_string(g.getcount()) + " " + std::to_string(levels);
            }
        } else if (ext == ".ter") {
            TTer ter;
            if (ter.setFilename(name)) text = std::to_string(ter.cols()) + "x" + std::to_string(ter.rows());
        } else if (ext == ".tif") {
            plat::Bitmap bm;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
            // The width comes from the image and the corner from its calibration, so a new image
            // beside the old world file gives a pair that neither save gives.
            if (sharedBitman().GetAsBmp(bm, name) && sharedBitman().calibrated(name, x1, y1, x2, y2, mp))
                text = std::to_string(bm.width()) + " " + std::to_string(x1) + " " + std::to_string(y1);
        } else {
            TliteIni ini(name, "ini");
            text = ini.readIni("url", "?");
        }
        out.push_back(text);
    }
    return out;
}

TEST_F(ExtractKillsTest, KilledExtractsAndSiteCopiesAreOldOrNewWhole) {
    const std::string tile = grid();
    const plat::Bitmap picture = colourImage(100, 80);
    const std::string image = saved(picture, "photo.tif", 1000, 2000, 1);
    auto terrain = [tile](const fs::path& target, double x2, bool contours) {
        Tmerge mg;
        mg.fileclass = mergeClass::terrain;
        mg.format = 154;
        mg.filelist.add(tile);
        mg.RefreshTiles();
        // Set after RefreshTiles, which may narrow the rectangle. It starts at x = 0, so with 10 m
        // cells an x2 of 100 gives 11 columns and 200 gives 21.
        mg.centrex = x2 / 2, mg.centrey = 100, mg.extentx = x2, mg.extenty = 200;
        mg.asContours = contours;
        mg.target = target.string();
        return mg.makeExtract();
    };
    // limit: the raster manager's for the save, below which the extract is written in bands
    auto raster = [image](const fs::path& target, double x1, double limit = 104857600) {
        TbitMan& man = sharedBitman();
        // The manager is shared, so its limit is put back below whether or not the extract was
        // made.
        const double former = man.maxSize;
        man.maxSize = limit;
        TmergeImage mg;
        mg.fileclass = mergeClass::raster;
        mg.format = 4;
        mg.filelist.add(image);
        mg.RefreshTiles();
        // The right edge stays at 1100 and x1 moves the left one: 1020 gives a centre of 1060 and
        // a width of 80, 1050 a width of 50.
        mg.centrex = (x1 + 1100) / 2, mg.centrey = 2040, mg.extentx = 1100 - x1, mg.extenty = 80;
        mg.target = target.string();
        const bool made = mg.makeExtract();
        man.maxSize = former;
        return made;
    };
    auto site = [](const fs::path& target, const std::string& url) {
        TwmsSite s;
        s.write("url", url);
        return s.saveAs(target.string());
    };
    // The save lambdas hold terrain, raster and site by reference, so the sweeps have to run
    // before this test returns. The limit for bands.tif is 8 * 80 * 3 = 1920 bytes; images of 80 x
    // 80 and 50 x 80 at three bytes a pixel are both above it, so the old and the new save both go
    // in bands.
    struct Kind {
        std::string name;
        std::vector<std::string> companions;
        std::function<bool(const fs::path&, bool)> save;  // false: the old content
    } kinds[] = {
        {"contours.dra", {"_new"}, [&](const fs::path& f, bool fresh) { return terrain(f, fresh ? 200 : 100, true); }},
        {"grid.ter", {".ter.saving"}, [&](const fs::path& f, bool fresh) { return terrain(f, fresh ? 200 : 100, false); }},
        {"cut.tif", {".tfw", ".tfw.saving", ".tif.saving", ".tif.committing"},
         [&](const fs::path& f, bool fresh) { return raster(f, fresh ? 1020 : 1050); }},
        {"bands.tif", {".tfw", ".tfw.saving", ".tif.saving", ".tif.committing"},
         [&](const fs::path& f, bool fresh) { return raster(f, fresh ? 1020 : 1050, 8 * 80 * 3); }},
        {"site.QVwms", {".QVwms.saving"},
         [&](const fs::path& f, bool fresh) { return site(f, fresh ? "http://new.example/wms" : "http://old.example/wms"); }},
    };
    std::vector<TkillSweep> sweeps;
    for (const Kind& k : kinds) {
        // A directory for each kind keeps its temporaries apart from the sources and from the
        // other kinds.
        const fs::path file = root / (k.name + ".d") / k.name;
        fs::create_directories(file.parent_path());
        TkillSweep sweep;
        sweep.writer = k.name;
        sweep.target = file;
        sweep.companions = k.companions;
        // The sweeps run after this loop has ended, so the lambdas take copies of file and save.
        sweep.putOld = [file, save = k.save] { EXPECT_TRUE(save(file, false)); };
        sweep.save = [file, save = k.save] { return save(file, true); };
        sweeps.push_back(sweep);
    }
    const std::vector<TkillFigures> figures = runKillSweeps(sweeps, extractReadings);
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        // If no kill had been tried, the two zero counts below would prove nothing.
        EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
        EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
    }
}

}  // namespace
