// Locked changes of shared files: a change waits for the holder of the lock and fails without
// it, leaving the file as it was; a change that wants no write writes nothing.
#include "app/p_fileLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app_fixture.h"
#include "foundation/i_base_ini.h"

namespace {

class FileLockTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        file = path("session.ini");
        writeFileBytes(file, "[1]\r\nhandle=1 a\r\n\r\n");
    }
    std::string file;
};

TEST_F(FileLockTest, AChangeReadsTheFileAfreshAndWritesItWhole) {
    EXPECT_TRUE(changeIniLocked(file, [](TQVini& ini) {
        EXPECT_EQ(ini.readString("1", "handle", ""), "1 a");
        ini.writestring("2", "handle", "2 b");
        ini.writestring("2", "param", "");
        return true;
    }));
    EXPECT_EQ(readFileBytes(file), "[1]\r\nhandle=1 a\r\n\r\n[2]\r\nhandle=2 b\r\nparam=\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
    const auto before = std::filesystem::last_write_time(file);
    EXPECT_TRUE(changeIniLocked(file, [](TQVini& ini) {
        ini.writestring("3", "handle", "3 c");
        return false;  // wants no write
    }));
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

TEST_F(FileLockTest, AChangeWaitsForTheHolderAndFailsWithoutTheLock) {
    {
        const TfileLock held(file);
        ASSERT_TRUE(held.held());
        const TfileLock second(file, 30);  // another open of the lock file: another holder
        EXPECT_FALSE(second.held());
        EXPECT_FALSE(changeIniLocked(file, [](TQVini& ini) {
            ini.writestring("9", "handle", "9 z");
            return true;
        }, 30));
    }
    EXPECT_EQ(readFileBytes(file), "[1]\r\nhandle=1 a\r\n\r\n");

    auto holder = std::make_unique<TfileLock>(file);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        holder.reset();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(changeIniLocked(file, [](TQVini& ini) {
        ini.writestring("2", "handle", "2 b");
        return true;
    }));
    release.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(TQVini(file, true).readString("2", "handle", ""), "2 b");
}

}  // namespace
