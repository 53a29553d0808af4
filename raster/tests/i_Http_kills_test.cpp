// Downloads killed part-way: the target holds the earlier copy or the whole body, never a
// part, and the next download leaves no temporary behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/i_wait.h"
#include "foundation/testing/kill_sweep.h"
#include "raster/i_Http.h"
#include "web_fixture.h"

namespace fs = std::filesystem;

namespace {

// Kills downloads at points along their way and checks what is left on disk. Each client gets a
// sweep: a way to put an old file in place, a way to download over it, and the target to look at.
// The sweeps run together after all are built, and their figures must show neither a cut file nor
// a leftover.
class HttpKillsTest : public WebTest {
protected:
    void TearDown() override {
        waitMan()->clear();
        WebTest::TearDown();
    }
};

// Per file: its size and a digest of its bytes.
std::vector<std::string> byteReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    for (const fs::path& file : files) {
        const std::string bytes = readFileBytes(file);
        // The size and hash stand in for the content, keeping failure messages short. The hash is
        // only comparable within one run of the program, so these readings must not be stored.
        readings.push_back(std::to_string(bytes.size()) + " bytes " + std::to_string(std::hash<std::string>{}(bytes)));
    }
    return readings;
}

}  // namespace

TEST_F(HttpKillsTest, KilledDownloadsLeaveTheEarlierCopyOrTheWholeBody) {
    const struct {
        const char* writer;
        std::string url;
        std::function<bool(const std::string& url, const std::string& target)> download;
    } downloads[] = {
        {"downloads (ThttpDownload)", server->http("/bytes/400000"),
         [](const std::string& url, const std::string& target) { return ThttpDownload().getfile(url, target); }},
        {"copies (Thttp)", server->http("/chunked/400000"),
         [](const std::string& url, const std::string& target) { return Thttp().saveimage(url, target); }},
    };
    std::vector<TkillSweep> sweeps;
    for (const auto& d : downloads) {
        // A folder for each client keeps the leftovers of one from being counted against the
        // other.
        const fs::path file = root / d.writer / "tile.bin";
        fs::create_directories(file.parent_path());
        TkillSweep sweep;
        sweep.writer = d.writer;
        sweep.target = file;
        sweep.putOld = [file] { writeFileBytes(file, "the earlier copy"); };
        // Captured by value, because file is gone by the time the sweeps run after this loop.
        sweep.save = [file, url = d.url, download = d.download] { return download(url, file.string()); };
        sweeps.push_back(sweep);
    }
    const std::vector<TkillFigures> figures = runKillSweeps(sweeps, byteReadings);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        // Without this a sweep that never killed anything would pass the two zero checks below.
        EXPECT_GT(figures[i].tried, 0) << sweeps[i].writer;
        EXPECT_EQ(figures[i].cut, 0) << sweeps[i].writer << ": " << testing::PrintToString(figures[i].cutReadings);
        EXPECT_EQ(figures[i].left, 0) << sweeps[i].writer;
    }
}
