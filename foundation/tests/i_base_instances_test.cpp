// The running main programs as the other programs find them: the handle texts, the sections
// of session.ini in order, and the configuration folder the main program last started with.
#include "foundation/i_base_instances.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"

namespace {

class Instances : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
};

}  // namespace

// A handle is a process number, one blank and a channel name. Leading blanks, signs, other
// characters in the number, a missing channel, slashes in the channel and numbers too large for a
// long are refused.
TEST(InstanceHandle, TextsOfTheHandle) {
    const struct {
        std::string text;
        bool ok;
        long pid;
        std::string channel;
    } cases[] = {
        {"123 TQuorvaleForm-ann-123-1", true, 123, "TQuorvaleForm-ann-123-1"},
        {instanceHandle(7, "a b"), true, 7, "a b"},
        {"0", false, 0, ""},
        {"", false, 0, ""},
        {"12", false, 0, ""},
        {" 12 x", false, 0, ""},
        {"-3 x", false, 0, ""},
        {"12x y", false, 0, ""},
        {"12 ../../run/socket", false, 0, ""},  // would leave the channels' folder
        {"12 /tmp/socket", false, 0, ""},
        {"99999999999999999999 x", false, 0, ""},
    };
    for (const auto& c : cases) {
        long pid = 0;
        std::string channel;
        EXPECT_EQ(parseInstanceHandle(c.text, pid, channel), c.ok) << c.text;
        // For a refused text only the result counts; pid and channel are not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(pid, c.pid);
        EXPECT_EQ(channel, c.channel);
    }
    EXPECT_TRUE(processRunning(static_cast<long>(::getpid())));
    // 0 is no process number; POSIX kill would take it as the caller's own process group.
    EXPECT_FALSE(processRunning(0));
}

TEST_F(Instances, HandlesComeLowestNumberFirst) {
    const std::string file = (root / "session.ini").string();
    writeFileBytes(file,
                   "[language]\nhandle=5 x\n[10]\nhandle=10 ten\n[2]\nhandle=2 two\n[1a]\nhandle=9 odd\n[1]\nhandle=1 one\n"
                   "[3]\nparam=a.geo\n");
    // The order is by number, so 10 follows 2. Sections not named by a plain number are passed
    // over, and section 3, which has no handle, gives an empty text.
    EXPECT_EQ(instanceHandles(file), (std::vector<std::string>{"1 one", "2 two", "", "10 ten"}));
    EXPECT_TRUE(instanceHandles((root / "none.ini").string()).empty());
}

TEST_F(Instances, TheConfigurationFolderIsTheOneTheMainProgramKept) {
    const std::string home = (root / "home").string();
    const char* outer = std::getenv("HOME");
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::string kept = outer ? outer : "";
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(mainConfigFolder(), "");  // no main program has started
    std::filesystem::create_directories(mainLogFolder());
    {
        // The block ends the store before the folder is looked up.
        TQVini locations(mainLogFolder() + "settings.ini");
        locations.writestring("locations", "config directory", "/srv/maps/config/");
    }
    // rfind from position 0 finds a match only at the start, so this checks that the folder lies
    // below the new home.
    EXPECT_EQ(mainLogFolder().rfind(home, 0), 0u);
    EXPECT_EQ(mainConfigFolder(), "/srv/maps/config/");
    setenv("HOME", kept.c_str(), 1);
}
