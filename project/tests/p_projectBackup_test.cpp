// Dated back-ups of project files: a name of its own for each copy, copies committed whole
// under kills, and only back-ups of the "geo" kind removed by age.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "project/p_project.h"
#include "project_fixture.h"

namespace fs = std::filesystem;

namespace {

class ProjectBackupTest : public ProjectLogTest {
protected:
    static int filesIn(const std::string& folder) {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
        return n;
    }
    static void setModified(const std::string& file, std::time_t when) {
        fs::last_write_time(file, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
    }
};

// Two saves within one second keep two back-ups; the same bytes again make no third.
TEST_F(ProjectBackupTest, CopiesOfOneModifiedSecondKeepNamesOfTheirOwn) {
    const std::string project = file("Harbour.geo", "first");
    setModified(project, 1700000000);
    ASSERT_TRUE(Tproject::makeBackUp(project));
    writeFileBytes(project, "second");
    setModified(project, 1700000000);
    ASSERT_TRUE(Tproject::makeBackUp(project));
    ASSERT_TRUE(Tproject::makeBackUp(project));  // unchanged since: the copy stands already
    const std::string folder = Tproject::backUpFolder();
    EXPECT_EQ(folder, path("log") + "/project backups/");
    EXPECT_EQ(filesIn(folder), 2);
    EXPECT_EQ(readFileBytes(folder + "2023-11-14 22-13-20 Harbour.geo"), "first");
    EXPECT_EQ(readFileBytes(folder + "2023-11-14 22-13-20 Harbour (2).geo"), "second");
    setModified(project, 1700000002);
    ASSERT_TRUE(Tproject::makeBackUp(project));
    EXPECT_EQ(filesIn(folder), 3);
    EXPECT_FALSE(Tproject::makeBackUp(path("missing.geo")));
}

// Old back-ups of the "geo" kind go; other kinds, and files not named as back-ups, stay.
TEST_F(ProjectBackupTest, OnlyOldGeoBackUpsAreRemoved) {
    const std::string folder = Tproject::backUpFolder();
    fs::create_directories(folder);
    const std::string kept[] = {"2020-01-02 03-04-05 Harbour.mapproject", "2020-01-02 03-04-05 Harbour.QVproject",
                                "notes.geo", "2020-01-02 Harbour.geo"};
    const std::string gone = "2020-01-02 03-04-05 Harbour.geo";
    for (const std::string& name : kept) writeFileBytes(folder + name, "x");
    writeFileBytes(folder + gone, "x");
    // Fresh files are not 30 days old: a save keeps them all.
    const std::string project = file("Harbour.geo", "text");
    ASSERT_TRUE(Tproject::makeBackUp(project));
    EXPECT_TRUE(fs::exists(folder + gone));
    // A day from now every file is older than the moment given.
    Tproject::removeOldBackUps(folder, 25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0 + 1);
    EXPECT_FALSE(fs::exists(folder + gone));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder + name)) << name;
}

}  // namespace
