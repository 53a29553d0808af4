// The launcher's path from its arguments, and the path shown through a stand-in file manager
// on a session bus of the test's own, else its folder opened.
#include "companions/explorer_launcher/p_explorerLauncher.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/process.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/private_bus.h"

namespace {

namespace fs = std::filesystem;

class ExplorerLauncher : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the XXXXXX in place, so it needs a writable string,
        // which afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "qv-launcher-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

void writeFileBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string lineOf(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Looks up to 300 times, 10 ms apart, so it gives up after about three seconds; waiting for a size
// above zero avoids reading a file that is created but not yet written.
bool appears(const fs::path& file) {
    for (int i = 0; i < 300 && !(fs::exists(file) && fs::file_size(file) > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(file);
}

}  // namespace

TEST_F(ExplorerLauncher, TheFirstTwoArgumentsAreJoinedIntoOnePath) {
    EXPECT_EQ(launcherPath({"/maps/my roads.dra"}), "/maps/my roads.dra");
    EXPECT_EQ(launcherPath({"/maps/", "roads.dra", "ignored"}), "/maps/roads.dra");
    EXPECT_EQ(launcherPath({}), "");
    // A relative name is resolved against the current directory, and the file need not exist.
    EXPECT_EQ(launcherPath({"roads.dra"}), (fs::current_path() / "roads.dra").string());
}

TEST_F(ExplorerLauncher, APathWithBlanksReachesTheFileManagerWhole) {
    const fs::path folder = root / "my maps";
    fs::create_directories(folder);
    writeFileBytes(folder / "a b.dra", "x");
    PrivateBus bus;
    ASSERT_FALSE(bus.address.empty());
    const fs::path log = root / "shown.txt", ready = root / "ready";
    ASSERT_TRUE(plat::startProgram(plat::testing::fileManagerStubFile(), {log.string(), ready.string()}, "", false));
    ASSERT_TRUE(appears(ready));
    EXPECT_EQ(runExplorerLauncher({folder.string() + "/", "a b.dra"}), 0);
    ASSERT_TRUE(appears(log));
    // The blanks must arrive as %20, as the path travels as a file URI.
    EXPECT_EQ(lineOf(log), "file://" + root.string() + "/my%20maps/a%20b.dra");
}

TEST_F(ExplorerLauncher, WithoutAFileManagerTheFolderOpens) {
    const fs::path folder = root / "maps";
    fs::create_directories(folder);
    PrivateBus empty;
    std::vector<plat::ShellRequest> requests;
    // The hook records each open request and returns true; it refers to the local vector, so the
    // previous hook is put back before an ASSERT can leave the test.
    const plat::ShellHook previous = plat::setShellHook([&](const plat::ShellRequest& r) {
        requests.push_back(r);
        return true;
    });
    // roads.dra is never created, so its parent is opened; the second call names an existing
    // folder, which is opened itself. Both give the same target.
    runExplorerLauncher({(folder / "roads.dra").string()});
    runExplorerLauncher({folder.string()});
    plat::setShellHook(previous);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, plat::ShellRequest::Kind::Open);
    EXPECT_EQ(requests[0].target, folder.string());
    EXPECT_EQ(requests[1].target, folder.string());
}
