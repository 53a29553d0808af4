// The disk's write-back started as a file grows: what is sent as the file stays below the
// interval, reaches it, passes it in one write or interval by interval, and when a write
// lands behind what was sent; on a disk, what was sent is being written or written (no page
// of it left dirty), and the file holds what was written; a handle that is no file goes
// through the same steps and fails nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/write_back.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

struct Step {
    std::uint64_t end, sent;  // the file written up to end, then what WriteBack has sent
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

const Case kCases[] = {
    {"below the interval", {{kMiB - 1, 0}}},
    {"at the interval", {{kMiB, kMiB}}},
    {"across it in one write", {{kMiB / 2, 0}, {3 * kMiB + 5, 3 * kMiB + 5}}},
    {"interval by interval", {{kMiB, kMiB}, {2 * kMiB, 2 * kMiB}, {3 * kMiB, 3 * kMiB}, {4 * kMiB, 4 * kMiB}, {6 * kMiB, 6 * kMiB}}},
    {"short of the next interval", {{kMiB, kMiB}, {2 * kMiB - 1, kMiB}, {2 * kMiB, 2 * kMiB}}},
    {"a header written last", {{kMiB, kMiB}, {2 * kMiB, 2 * kMiB}, {3 * kMiB, 3 * kMiB}, {8, 3 * kMiB}}},
};

char patternAt(std::uint64_t at) { return char(at * 7 + at / 4096); }

// Writes [from, to) of the pattern at its place.
void writePattern(int fd, std::uint64_t from, std::uint64_t to) {
    std::string bytes;
    for (std::uint64_t at = from; at < to; ++at) bytes.push_back(patternAt(at));
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(from)), ssize_t(bytes.size()));
}

// Pages of [0, bytes) dirty, not yet sent to be written, as the system counts them; -1 where
// it cannot tell (no such call, or a file system that keeps files in memory).
long dirtyPages(int fd, std::uint64_t bytes) {
    struct statfs where {};
    if (::fstatfs(fd, &where) != 0 || where.f_type == TMPFS_MAGIC) return -1;
    struct {
        std::uint64_t off, len;
    } range{0, bytes};
    struct {
        std::uint64_t cache, dirty, writeback, evicted, recentlyEvicted;
    } stat{};
    constexpr long kCachestat = 451;
    if (::syscall(kCachestat, fd, &range, &stat, 0) != 0) return -1;
    return long(stat.dirty);
}

class WriteBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("write_back_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(WriteBackTest, RangesAreSentAsTheFileGrows) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / "grown.bin").string();
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0);
        plat::WriteBack writeBack(fd, kMiB);
        std::uint64_t written = 0;
        bool behind = false;  // a write behind what was sent makes its pages dirty again
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.end);
            behind = behind || step.end < written;
            writePattern(fd, step.end < written ? 0 : written, step.end);
            written = std::max(written, step.end);
            writeBack.wrote(step.end);
            EXPECT_EQ(writeBack.sent(), step.sent);
            const long dirty = behind || step.sent == 0 ? -1 : dirtyPages(fd, step.sent);
            if (dirty >= 0) {
                EXPECT_EQ(dirty, 0);
            }
        }
        ::close(fd);
        std::ifstream in(file, std::ios::binary);
        const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(held.size(), written);
        std::uint64_t wrong = 0;
        for (std::uint64_t at = 0; at < written; ++at) wrong += held[at] != patternAt(at);
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(WriteBackTest, AHandleThatIsNoFileTakesTheSameStepsAndFailsNothing) {
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    for (const int fd : {pipeEnds[1], -1}) {
        SCOPED_TRACE(fd);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            plat::WriteBack writeBack(fd, kMiB);
            for (const Step& step : c.steps) {
                writeBack.wrote(step.end);
                EXPECT_EQ(writeBack.sent(), step.sent);
            }
        }
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

}  // namespace
