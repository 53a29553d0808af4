// The start-up log: stamped lines, the purge past 1000 lines, the file written before the
// purge, the folder made with its parents, and the previous program log kept.
#include "app/p_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

class LogTest : public AppTest {
protected:
    std::string dir() const { return (root / "a" / "b" / "log").string(); }
};

// A line counts only once its newline is found, so "a\nb" gives just "a" and an unfinished tail is
// dropped. The line counts in the tests therefore also show that the lines were ended.
std::vector<std::string> fileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return lines;
}

// Cuts the stamp up to the first blank. Without a blank, find gives npos, npos + 1 wraps to 0 and
// the whole line comes back.
std::string textOf(const std::string& line) { return line.substr(line.find(' ') + 1); }

TEST_F(LogTest, LinesAreStampedAndTheFolderIsMade) {
    Tlog log(dir());
    log.fname = "QV4_log.txt";
    log.saveEachTime = true;
    log.log("start /opt/q/Quorvale4");
    ASSERT_EQ(log.logdir, dir() + "/");
    const std::vector<std::string> lines = fileLines(readFileBytes(log.path()));
    ASSERT_EQ(lines.size(), 1u);
    const std::size_t blank = lines[0].find(' ');
    ASSERT_NE(blank, std::string::npos);
    EXPECT_LT(std::stoul(lines[0].substr(0, blank)), 1000u);
    // stoul stops at the first character that is not a digit, so "12ab" would pass the check above
    // as 12; this one demands digits throughout.
    EXPECT_EQ(lines[0].substr(0, blank).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(textOf(lines[0]), "start /opt/q/Quorvale4");
}

TEST_F(LogTest, ThePurgeKeepsTheFirstLinePurgedAndTheLinesFrom800) {
    Tlog log(dir());
    log.saveEachTime = true;
    for (int i = 0; i < 1000; ++i) log.log("line " + std::to_string(i));
    ASSERT_EQ(log.list.size(), 1000u);
    log.log("line 1000");
    ASSERT_EQ(log.list.size(), 203u);
    EXPECT_EQ(textOf(log.list[0]), "line 0");
    EXPECT_EQ(log.list[1], "purged");
    EXPECT_EQ(textOf(log.list[2]), "line 800");
    EXPECT_EQ(textOf(log.list[202]), "line 1000");
    // The file was written before the purge, so it keeps the long form until the next line.
    EXPECT_EQ(fileLines(readFileBytes(log.path())).size(), 1001u);
    log.log("line 1001");
    const std::vector<std::string> lines = fileLines(readFileBytes(log.path()));
    // 203 lines plus the new one. Had the line been appended to the long file, there would be
    // 1002, so the file must have been rewritten whole from the list.
    ASSERT_EQ(lines.size(), 204u);
    EXPECT_EQ(lines[1], "purged");
    EXPECT_EQ(textOf(lines[203]), "line 1001");
    log.log("line 1002");  // appended to the purged form
    std::string whole;
    for (const std::string& line : log.list) whole += line + "\n";
    EXPECT_EQ(readFileBytes(log.path()), whole);
    EXPECT_FALSE(std::filesystem::exists(log.path() + ".saving"));
}

TEST_F(LogTest, WithoutSaveEachTimeTheFileIsWrittenWhenTheLogIsFreed) {
    std::string file;
    {
        Tlog log(dir());
        log.log("one");
        // The path is copied out because the log is gone when the file is read; the end of this
        // block is what writes it.
        file = log.path();
        EXPECT_TRUE(readFileBytes(file).empty());
    }
    EXPECT_EQ(fileLines(readFileBytes(file)).size(), 1u);
}

TEST_F(LogTest, AnEmptyFolderMeansTheDocumentsFolder) {
    const Tlog log("");
    EXPECT_EQ(log.logdir, (root / "home" / "Documents").string() + "/Quorvale/");
    EXPECT_EQ(Tlog::LocationOf(5), (root / "home" / "Documents").string() + "/");
    // An unknown location code gives an empty text, not a default folder.
    EXPECT_TRUE(Tlog::LocationOf(9999).empty());
}

TEST_F(LogTest, ThePreviousProgramLogIsKept) {
    const std::string folder = (root / "cfg").string();
    ASSERT_TRUE(Tlog::makeFolders(folder + "/"));
    EXPECT_TRUE(keepPreviousLog(folder));  // nothing to keep
    // With an older kept log in place, the move has to replace an existing file. The folder is
    // passed without a final slash above and with one below, and both forms must work.
    writeFileBytes(folder + "/log.previous.txt", "older run\n");
    writeFileBytes(folder + "/log.txt", "last run\n");
    ASSERT_TRUE(keepPreviousLog(folder + "/"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/log.txt"));
    EXPECT_EQ(readFileBytes(folder + "/log.previous.txt"), "last run\n");
}

}  // namespace
