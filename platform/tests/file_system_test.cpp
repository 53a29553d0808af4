// The mounted volumes and the trash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/file_system.h"
#include "platform/testing/scoped_env.h"

namespace fs = std::filesystem;

TEST(FileSystem, TheRootComesFirstAndEveryVolumeEndsInASlash) {
    const auto volumes = plat::mountedVolumes();
    // Stops the test here on an empty list, since front() below needs at least one element.
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front().root, "/");
    for (const plat::Volume& v : volumes) EXPECT_EQ(v.root.back(), '/') << v.root;
}

TEST(FileSystem, AFileMovedToTheTrashLeavesItsFolderAndLandsInTheUsersTrash) {
    // The process id in the name keeps runs at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("qv-trash-" + std::to_string(::getpid()));
    fs::create_directories(root / "work");
    fs::create_directories(root / "data");
    // Both variables point below the temporary root, so the file lands in data/Trash/files there
    // and not in the real trash of whoever runs the test.
    const ScopedEnv home("HOME", root.string());
    const ScopedEnv data("XDG_DATA_HOME", (root / "data").string());
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before it is moved.
    std::ofstream(root / "work" / "plan.dra") << "x";

    EXPECT_TRUE(plat::moveToTrash((root / "work" / "plan.dra").string()));
    EXPECT_FALSE(fs::exists(root / "work" / "plan.dra"));
    EXPECT_TRUE(fs::exists(root / "data" / "Trash" / "files" / "plan.dra"));
    EXPECT_FALSE(plat::moveToTrash((root / "work" / "missing.dra").string()));
    fs::remove_all(root);
}
