/*
 * Checks the folder picker selectDir and the file access functions. Picker replaces the folder
 * dialog by a hook that returns a fixed answer and keeps the request, so no dialog opens. The
 * access test uses real files below the fixture's root and changes their mode.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "foundation/i_browse.h"
#include "foundation/i_network2.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/folder_dialog.h"

namespace {

// Answers the folder picker with a fixed folder and records the request.
class Picker {
public:
    // The hook keeps its own copy of the answer but refers to this object for the request, so the
    // object must not move.
    explicit Picker(std::string answer)
        : previous_(plat::setFolderDialogHook([this, answer](const plat::FolderDialogRequest& r) {
              seen = r;
              return answer;
          })) {}
    ~Picker() { plat::setFolderDialogHook(previous_); }
    plat::FolderDialogRequest seen;

private:
    plat::FolderDialogHook previous_;
};

}  // namespace

TEST(FolderPicker, ChoiceAndCancel) {
    std::string selected = "unchanged";
    {
        Picker picker("/data/maps");
        EXPECT_TRUE(selectDir("Choose", "", selected));
        EXPECT_EQ(selected, "/data/maps");
        EXPECT_FALSE(picker.seen.allowNewFolder);
        EXPECT_TRUE(selectDir("Choose", "/start", selected, true));
        EXPECT_EQ(picker.seen.startFolder, "/start");
        EXPECT_TRUE(picker.seen.allowNewFolder);
        EXPECT_EQ(lg_StartFolder, "/start");
    }
    // The block above has ended, so its hook is gone. An empty answer stands for cancelling and
    // must leave the caller's value alone.
    Picker cancel("");
    selected = "unchanged";
    EXPECT_FALSE(selectDir("Choose", "/start", selected));
    EXPECT_EQ(selected, "unchanged");
}

TEST_F(FoundationTest, AccessChecks) {
    const auto file = root / "data.txt";
    writeFileBytes(file, "x");
    EXPECT_TRUE(ReadAccess(file.string()));
    EXPECT_TRUE(WriteAccess(file.string()));
    ::chmod(file.c_str(), 0444);
    // Mode 0444 takes away the right to write and leaves reading.
    EXPECT_FALSE(WriteAccess(file.string()));
    EXPECT_TRUE(ReadAccess(file.string()));
    EXPECT_FALSE(ReadAccess((root / "absent" / "x").string()));
    // The result is the access granted, or 0 when the path does not exist.
    EXPECT_EQ(CheckFileAccess((root / "absent").string(), kGenericRead), 0u);
    EXPECT_EQ(CheckFileAccess(file.string(), kGenericRead), kGenericRead);
    EXPECT_TRUE(WriteAccess(root.string()));
}
