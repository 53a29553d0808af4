// The files a project uses and its archive, whose entries Python's zipfile lists (one run
// for every archive of a test): a top folder only when a file lies in the parent folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_zip.h"
#include "foundation/testing/kill_sweep.h"
#include "foundation/testing/report_recorder.h"
#include "map_fixture.h"
#include "project/p_layer.h"
#include "project/p_pageItem.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace fs = std::filesystem;

namespace {

// Each archive's entries as "unzip -l" lists them, sorted, joined by "|".
const char* const kZipEntries = R"(
import subprocess, sys
for name in sys.argv[1:]:
    run = subprocess.run(["unzip", "-l", name], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    dashes = [i for i, line in enumerate(lines) if line.startswith("---------")]
    if run.returncode != 0 or len(dashes) < 2:
        print("unreadable:", run.returncode)
        continue
    entries = [line.split(None, 3)[3] for line in lines[dashes[0] + 1:dashes[1]]]
    print("|".join(sorted(entries)))
)";

class ProjectArchiveTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        root = std::make_unique<TpageItem>(ownProject.get());
        root->widthmm = 297;
        root->heightmm = 210;
        fs::create_directories(path("maps/site"));
        ASSERT_TRUE(ownProject->loadFromFile(root.get(), ""));
    }
    void TearDown() override {
        root.reset();
        MapTest::TearDown();
    }
    std::string drawing(const std::string& name) const {
        TgobArray g;
        g.addPoint(1, 2);
        EXPECT_TRUE(TwriteDra().write(g, path(name)));
        return path(name);
    }
    // The temporary folder's project copies.
    static int geoFilesInTemp() {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(os->getTempDir()))
            n += entry.path().extension() == ".geo";
        return n;
    }
    std::unique_ptr<TpageItem> root;
};

TEST_F(ProjectArchiveTest, FileListIsSortedAndHoldsEachFileOnce) {
    map->addLayer("b", drawing("maps/site/b.dra"));
    map->addLayer("a", drawing("maps/site/a.dra"));
    map->addLayer("b again", path("maps/site/b.dra"));
    TStringList list;
    list.add("stale");
    ownProject->getFileList(list);
    EXPECT_EQ(list.text(), path("maps/site/a.dra") + "\r\n" + path("maps/site/b.dra") + "\r\n");
}

TEST_F(ProjectArchiveTest, ATopFolderOnlyForFilesOfTheParentFolder) {
    map->addLayer("roads", drawing("maps/site/roads.dra"));
    ASSERT_TRUE(ownProject->saveToFile(path("maps/site/harbour.geo")));
    const std::vector<fs::path> archives = {path("own.zip"), path("parent.zip"), path("flat.zip"), path("unnamed.zip")};
    ASSERT_TRUE(ownProject->saveToZip(archives[0].string(), true));
    map->addLayer("rivers", drawing("maps/rivers.dra"));
    ASSERT_TRUE(ownProject->saveToZip(archives[1].string(), true));
    map->setChanged(true);
    ASSERT_TRUE(ownProject->saveToZip(archives[2].string(), false));
    EXPECT_TRUE(map->lastingChanged);  // a copy in an archive saves nothing of the work
    EXPECT_EQ(ownProject->fname, path("maps/site/harbour.geo"));
    EXPECT_EQ(ownProject->fdir, path("maps/site/"));
    EXPECT_EQ(geoFilesInTemp(), 0);

    // The copy takes its own name, not the project's id or metadata; an archive that cannot
    // be written leaves the one before it whole.
    const int id = ownProject->id;
    ownProject->metadata.clear();
    ownProject->metadata.add("creator=me");
    ASSERT_TRUE(ownProject->saveToZip(archives[2].string(), false));
    EXPECT_EQ(ownProject->id, id);
    EXPECT_EQ(ownProject->metadata.count(), 1);
    const std::string before = readFileBytes(archives[2].string());
    fs::create_directory(path("blocked.zip"));  // a folder: the rename over it fails
    {
        TreportRecorder recorder;
        EXPECT_FALSE(ownProject->saveToZip(path("blocked.zip"), false));
        EXPECT_EQ(recorder.reports.size(), 1U);
    }
    EXPECT_TRUE(fs::is_directory(path("blocked.zip")));
    EXPECT_EQ(readFileBytes(archives[2].string()), before);
    int blocked = 0;  // the folder, and no temporary of the failed archive
    for (const auto& entry : fs::directory_iterator(path("")))
        blocked += entry.path().filename().string().find("blocked") != std::string::npos;
    EXPECT_EQ(blocked, 1);

    ASSERT_TRUE(ownProject->loadFromFile(root.get(), ""));
    map->addLayer("roads", path("maps/site/roads.dra"));
    ASSERT_TRUE(ownProject->saveToZip(archives[3].string(), true));  // no name: no paths
    const std::vector<std::string> entries = pythonReadings(kZipEntries, archives);
    if (entries.size() < archives.size()) GTEST_SKIP() << "no Python or no unzip";
    EXPECT_EQ(entries[0], "harbour.geo|roads.dra");
    EXPECT_EQ(entries[1], "rivers.dra|site/harbour.geo|site/roads.dra");
    EXPECT_EQ(entries[2], "harbour.geo|rivers.dra|roads.dra");
    EXPECT_EQ(entries[3], "roads.dra|unnamed.geo");
}

// The copy in the archive has its paths fitted to the archive's entries.
TEST_F(ProjectArchiveTest, TheCopysPathsFitTheArchive) {
    map->addLayer("roads", drawing("maps/site/roads.dra"));
    map->addLayer("far", drawing("far.dra"));
    ASSERT_TRUE(ownProject->saveToFile(path("maps/site/harbour.geo")));
    ASSERT_TRUE(ownProject->saveToZip(path("paths.zip"), true));
    fs::create_directories(path("out"));
    Tzip().unzip(path("paths.zip"), path("out"));
    const std::string text = readFileBytes(path("out/harbour.geo"));
    EXPECT_NE(text.find("directory=<root>\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("directory=<root>other/"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(path("out/other/far.dra")));
}

}  // namespace
