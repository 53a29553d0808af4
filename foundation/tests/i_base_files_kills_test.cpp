// File copies killed part-way: the target holds its old bytes or the whole copy, as Python
// reads them, and the next copy leaves no temporary behind.
#include <gtest/gtest.h>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/kill_sweep.h"

namespace fs = std::filesystem;

namespace {

// Lines of a text, numbered, so that any cut shows.
std::string numberedText(const std::string& word, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += word + " " + std::to_string(i) + "\n";
    return text;
}

}  // namespace

TEST_F(FoundationTest, KilledCopiesLeaveTheOldFileOrTheWholeCopy) {
    startOs();
    const fs::path source = root / "source.txt", target = root / "copies" / "copy.txt";
    fs::create_directories(target.parent_path());
    writeFileBytes(source, numberedText("new", 40000));
    TkillSweep sweep;
    sweep.writer = "file copy (Tos::copyfile)";
    sweep.target = target;
    sweep.putOld = [&] { writeFileBytes(target, numberedText("old", 30000)); };
    sweep.save = [&] { return os->copyfile(source.string(), target.string()); };
    const TkillFigures figures = runKillSweep(sweep, [](const std::vector<fs::path>& files) {
        return pythonReadings("import hashlib, sys\n"
                              "for f in sys.argv[1:]:\n"
                              "    print(hashlib.sha256(open(f, 'rb').read()).hexdigest())\n",
                              files);
    });
    EXPECT_GT(figures.tried, 0);
    EXPECT_EQ(figures.cut, 0) << testing::PrintToString(figures.cutReadings);
    EXPECT_EQ(figures.left, 0);
}
