// dBase tables written by two programs at once: the write lock and the record count read again.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dbase_fixture.h"
#include "vector/i_dbase_cells.h"

namespace {

// A pipe whose ends close with it.
struct TwritersPipe {
    // An end holds -1 once closed, so closing it early by hand and again in the destructor is
    // harmless.
    int ends[2] = {-1, -1};
    TwritersPipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~TwritersPipe() {
        closeWrite();
        closeRead();
    }
    void closeRead() {
        if (ends[0] != -1) ::close(std::exchange(ends[0], -1));
    }
    void closeWrite() {
        if (ends[1] != -1) ::close(std::exchange(ends[1], -1));
    }
    void say() { EXPECT_EQ(::write(ends[1], "x", 1), 1); }
    // Takes a byte or waits for every write end to close; false after timeoutMs (-1 waits for ever).
    bool hear(int timeoutMs = -1) {
        // A closed far end also wakes poll, and read then returns 0 for end of file, so a byte and
        // a hang-up both count as heard; only a timeout or an error gives false.
        pollfd ready{ends[0], POLLIN, 0};
        char byte = 0;
        return ::poll(&ready, 1, timeoutMs) == 1 && ::read(ends[0], &byte, 1) >= 0;
    }
};

class DbaseWritersTest : public DbaseTest {
protected:
    // A second program: the child runs body and exits with its result, never returning into the test.
    pid_t inChild(const std::function<bool()>& body) {
        const pid_t pid = ::fork();
        // _Exit skips destructors and exit handlers, so the child does not tear down the fixture
        // it shares with the parent. Only the exit status tells the parent how body went.
        if (pid == 0) std::_Exit(body() ? 0 : 1);
        EXPECT_GT(pid, 0);
        return pid;
    }
    // The child's own exit status was 0.
    static bool succeeded(pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

// Opens the table, says it is ready, waits for the start, then adds rows named "writer-i" with count i.
bool appendNamedRows(const std::string& file, int writer, int rows, TwritersPipe& ready, TwritersPipe& start) {
    Tdbf own;
    bool ok = own.setFilename(file);
    // Said even when the open failed, so the parent is not left waiting; the failure shows in the
    // exit status.
    ready.say();
    // fork gave this process its own copy of the write end. While any copy stays open, hear()
    // cannot see the end of file.
    start.closeWrite();
    start.hear();
    for (int i = 0; ok && i < rows; ++i) {
        const int row = own.addrow();
        // The row number is kept in both cells, as "1-17" beside 17, so a record mixed from two
        // writes shows.
        ok = row >= 0 && own.setStringValue(0, row, std::to_string(writer) + "-" + std::to_string(i)) &&
             own.setIntegerValue(1, row, i);
    }
    own.setFilename("");
    return ok;
}

}  // namespace

TEST_F(DbaseWritersTest, TwoProgramsAppendingKeepEveryRowOnce) {
    constexpr int kRows = 400;
    const std::string file = makeTable();
    table.setFilename("");
    TwritersPipe ready, start;
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 2; ++writer)
        writers.push_back(inChild([&] { return appendNamedRows(file, writer, kRows, ready, start); }));
    EXPECT_TRUE(ready.hear() && ready.hear());  // both have read the empty table's header
    // End of file reaches both children, where a single byte would be taken by only one.
    start.closeWrite();
    for (pid_t pid : writers) EXPECT_TRUE(succeeded(pid));

    const std::string bytes = readFileBytes(file);
    const unsigned headerLength = get16(bytes, 8), recordLength = get16(bytes, 10);
    // The data must be whole records with nothing after them, here 800.
    ASSERT_EQ((bytes.size() - headerLength) % recordLength, 0u);
    EXPECT_EQ((bytes.size() - headerLength) / recordLength, 2u * kRows);
    EXPECT_EQ(get32(bytes, 4), 2u * kRows);
    std::set<std::string> rows;
    // A record is a deletion flag, a space when live, then 40 bytes of name and 10 of count.
    for (std::size_t at = headerLength; at + recordLength <= bytes.size(); at += recordLength) {
        const std::string name = trimmedCell(bytes.substr(at + 1, 40)), count = trimmedCell(bytes.substr(at + 41, 10));
        EXPECT_EQ(bytes[at], ' ');
        EXPECT_EQ(name.substr(name.find('-') + 1), count) << "a torn record: " << name;
        EXPECT_TRUE(rows.insert(name).second) << name << " twice";
    }
    EXPECT_EQ(rows.size(), 2u * kRows);
}

TEST_F(DbaseWritersTest, AWriterWaitsForAnotherProgramsLockThenGivesUp) {
    struct Case {
        int heldMs;  // -1: until the writer has given up
        bool written;
    } const cases[] = {{300, true}, {-1, false}};
    for (const Case& c : cases) {
        const std::string file = makeTable();
        const std::string before = readFileBytes(file);
        TwritersPipe locked, release;
        const pid_t holder = inChild([&] {
            const int handle = ::open(file.c_str(), O_RDWR);
            // Zero start and length cover the whole file, however far it grows. These locks belong
            // to a process and never conflict within one, hence the child.
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const bool held = handle != -1 && ::fcntl(handle, F_SETLKW, &lock) == 0;
            locked.say();
            release.closeWrite();
            // With 300 this times out, as the parent still holds its write end; with -1 it lasts
            // until the parent closes it. The handle stays open, so the lock ends with the child.
            release.hear(c.heldMs);
            return held;
        });
        release.closeRead();
        ASSERT_TRUE(locked.hear());
        const auto asked = std::chrono::steady_clock::now();
        // The table is new, so a successful append returns row 0.
        EXPECT_EQ(table.addrow() == 0, c.written) << c.heldMs;
        const auto waited = std::chrono::steady_clock::now() - asked;
        // The holder's 300 ms may start before the clock does, so the lower bound is 200.
        EXPECT_GE(waited, std::chrono::milliseconds(c.written ? 200 : 1900)) << c.heldMs;
        if (!c.written) {
            EXPECT_NE(table.err().find("is being written by another program"), std::string::npos) << table.err();
            EXPECT_EQ(readFileBytes(file), before);
        }
        release.closeWrite();
        EXPECT_TRUE(succeeded(holder));
        // The holder has been reaped, so its lock is gone, and the same table object must be able
        // to append after giving up.
        EXPECT_GE(table.addrow(), 0) << table.err();
    }
}

TEST_F(DbaseWritersTest, AWriterWhoseTableAnotherRebuiltMustOpenItAgain) {
    const struct {
        const char* what;
        std::function<bool(Tdbf&)> replace;  // writes a new table over the old one
        std::vector<std::string> names;       // then, with the other program's row
    } replacing[] = {
        {"DeleteColumn", [](Tdbf& t) { return t.DeleteColumn(3); }, {"alpha", "beta", ""}},
        {"insertRow", [](Tdbf& t) { return t.insertRow(0); }, {"", "alpha", "beta", ""}},
        {"deleteRow", [](Tdbf& t) { return t.deleteRow(0); }, {"beta", ""}},
    };
    for (const auto& edit : replacing) {
        const std::string file = makeTable(std::string(edit.what) + ".dbf");
        addRow("alpha", 1, true, 1.5);
        addRow("beta", 2, false, 2.5);
        Tdbf other;
        ASSERT_TRUE(other.setFilename(file));
        ASSERT_TRUE(edit.replace(table)) << edit.what << ": " << table.err();
        // other opened the file before the rebuild, so its append is refused until setFilename
        // reads the table afresh.
        EXPECT_EQ(other.addrow(), -1) << edit.what;
        EXPECT_NE(other.err().find("open it again"), std::string::npos) << edit.what << ": " << other.err();
        ASSERT_TRUE(other.setFilename(file));
        // The new row comes last: after deleteRow the names are "beta" and "", so addrow returns
        // 1.
        EXPECT_EQ(other.addrow(), static_cast<int>(edit.names.size()) - 1) << edit.what << ": " << other.err();
        other.setFilename("");
        ASSERT_TRUE(table.setFilename(file));
        EXPECT_EQ(column(0), edit.names) << edit.what;
    }
}
