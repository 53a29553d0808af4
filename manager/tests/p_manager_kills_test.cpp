// The Project manager's writers killed part-way: "Export metadata", the back-up browser's
// "Save as", "Save the live layer" and "Save project to zip file" leave the old file or the
// new one whole, and nothing beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "manager/p_metaRows.h"
#include "project/p_backup.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace fs = std::filesystem;

namespace {

// Runs writers through kill sweeps: putOld lays down an old file, save writes the new one over it,
// and a reading function turns each file found afterwards into a short text. A reading has to
// differ between the old file, the new one and a cut one, so each test makes old and new content
// plainly unlike. The fixture owns the project and its map, and points the global ::project at
// that project for as long as a test runs.
class ManagerKillsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        ownProject = std::make_unique<Tproject>();
        ::project = ownProject.get();
        map = std::make_unique<Tmap>(ownProject.get());
    }
    void TearDown() override {
        // The map was built on the project, so it goes first. The global is cleared before the
        // project is destroyed, so it never points at a dead object.
        map.reset();
        ::project = nullptr;
        ownProject.reset();
        FoundationTest::TearDown();
    }
    // n squares of side 10 in a row.
    static void squares(TgobArray& g, int n) {
        // Each ring has five points because the first is repeated to close it. Squares start 20
        // apart, so the one with i = 2 runs from x = 40 to x = 50 and none touch.
        for (int i = 0; i < n; ++i) {
            const double x = i * 20;
            g.add(6, Txyvalues{{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}, {x, 0}});
        }
    }
    // A drawing is read as its object count: 1 for the old file and 3000 or 2000 for the new ones,
    // so a shortened drawing that still opens would show up as another number.
    static std::vector<std::string> drawingReadings(const std::vector<fs::path>& files) {
        std::vector<std::string> readings;
        TreportRecorder recorder;  // a cut drawing may report
        for (const fs::path& f : files) {
            TgobArray g;
            readings.push_back(TreadDra().read(g, f.string()) ? std::to_string(g.getcount()) : "unreadable");
        }
        return readings;
    }
    static std::vector<std::string> textReadings(const std::vector<fs::path>& files) {
        std::vector<std::string> readings;
        for (const fs::path& f : files) {
            TStringList lines;
            readings.push_back(lines.loadFromFile(f.string()) ? lines.text() : "unreadable");
        }
        return readings;
    }
    void expectWhole(const TkillFigures& f) {
        // Without this a sweep that killed nothing would pass, since the other two figures would
        // be 0 as well.
        EXPECT_GT(f.tried, 0);
        EXPECT_EQ(f.cut, 0) << testing::PrintToString(f.cutReadings);
        EXPECT_EQ(f.left, 0);
    }
    // Ends in a slash because callers append the file name directly. Each target gets a folder of
    // its own, apart from the other files a test makes.
    std::string folder(const std::string& name) {
        const fs::path d = root / name;
        fs::create_directories(d);
        return d.string() + "/";
    }

    std::unique_ptr<Tproject> ownProject;
    std::unique_ptr<Tmap> map;
};

TEST_F(ManagerKillsTest, AKilledMetadataExportLeavesTheOldFileOrTheNew) {
    TStringList metadata;
    // The new text runs to hundreds of kilobytes against 11 bytes for the old one, so a file cut
    // anywhere in between reads as neither.
    for (int i = 0; i < 20000; ++i) metadata.add("key " + std::to_string(i) + "=value " + std::to_string(i));
    TkillSweep sweep;
    sweep.writer = "Export metadata";
    sweep.target = folder("meta") + "metadata.txt";
    sweep.putOld = [&] { writeFileBytes(sweep.target, "author=Old\n"); };
    sweep.save = [&] { return TmetaRows::exportFile(sweep.target.string(), metadata); };
    expectWhole(runKillSweep(sweep, textReadings));
}

TEST_F(ManagerKillsTest, KilledDrawingSavesLeaveTheOldFileOrTheNew) {
    Tlivelayer& live = *map->liveLayer;
    squares(live, 3000);
    TgobArray backUp;
    squares(backUp, 2000);
    TkillSweep liveSweep;
    liveSweep.writer = "Save the live layer";
    liveSweep.target = folder("live") + "live.dra";
    TkillSweep browserSweep;
    browserSweep.writer = "the back-up browser's Save as";
    browserSweep.target = folder("browser") + "older.dra";
    // The lambda copies the pointer s, as the loop variable is gone by the time putOld runs. The
    // sweeps it points to live until the end of the test.
    for (TkillSweep* s : {&liveSweep, &browserSweep})
        s->putOld = [s] {
            TgobArray old;
            squares(old, 1);
            TwriteDra().write(old, s->target.string());
        };
    liveSweep.save = [&] {
        live.saveToFile(liveSweep.target.string(), false);
        // The sweep expects a bool, so this answers true by itself and the outcome is judged from
        // the files read back.
        return true;
    };
    browserSweep.save = [&] { return TwriteDra().write(backUp, browserSweep.target.string()); };
    for (const TkillFigures& f : runKillSweeps({liveSweep, browserSweep}, drawingReadings)) expectWhole(f);
}

TEST_F(ManagerKillsTest, AKilledZipOfTheProjectLeavesTheOldArchiveOrTheNew) {
    const std::string maps = folder("maps");
    TgobArray g;
    squares(g, 4000);
    // The drawing has to be on disk before addLayer can load it, and the project is saved with
    // that layer before any zip is made.
    ASSERT_TRUE(TwriteDra().write(g, maps + "a.dra"));
    TStringList files;
    files.add(maps + "a.dra");
    ASSERT_NE(map->addLayer("", files), nullptr);
    ASSERT_TRUE(ownProject->saveToFile(maps + "p.geo"));
    TkillSweep sweep;
    sweep.writer = "Save project to zip file";
    sweep.target = folder("zip") + "p.zip";
    sweep.putOld = [&] {
        const std::string script = "import zipfile,sys\nwith zipfile.ZipFile(sys.argv[1],'w') as z: z.writestr('old.txt','old')\n";
        writeFileBytes(root / "old_zip.py", script);
        // A failed ASSERT inside the lambda leaves only the lambda, not the test.
        ASSERT_EQ(std::system(("python3 '" + (root / "old_zip.py").string() + "' '" + sweep.target.string() + "'").c_str()), 0);
    };
    sweep.save = [&] { return ownProject->saveToZip(sweep.target.string(), true); };
    // Prints one line per archive, in the order given. testzip names the first damaged entry or
    // gives None, so a whole archive prints its sorted entry names, which is just old.txt for the
    // old one, and anything else prints bad.
    const std::string reader =
        "import sys,zipfile\n"
        "for f in sys.argv[1:]:\n"
        "  try:\n"
        "    z=zipfile.ZipFile(f)\n"
        "    print('bad' if z.testzip() else ','.join(sorted(z.namelist())))\n"
        "  except Exception:\n"
        "    print('bad')\n";
    expectWhole(runKillSweep(sweep, [&](const std::vector<fs::path>& states) { return pythonReadings(reader, states); }));
}

}  // namespace
