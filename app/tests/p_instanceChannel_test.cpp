// The instance's channel: macro messages answered through the real channel, and the session's
// single-instance rule over real channels (live while the process runs and its channel
// accepts; brought forward by "command=bring to front").
#include "app/p_instanceChannel.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_macromessage.h"
#include "app_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
long endedProcess() {
    const pid_t child = fork();
    // _exit ends the child without running the exit handlers or flushing the output buffers it
    // inherited from the test process.
    if (child == 0) _exit(0);
    int status = 0;
    // Collects the child. Until then it would remain as a zombie, whose id still counts as an
    // existing process.
    waitpid(child, &status, 0);
    return child;
}

// A missing answer comes back as an empty optional, which equals no number, so a lost message
// fails the comparisons below instead of passing as 0.
std::optional<std::int32_t> send(const std::string& channel, std::int32_t word, const std::string& text) {
    return plat::sendToChannel(channel, plat::channelMessage(macroMessageFrame(word, text)));
}

TEST(InstanceChannel, MacroMessagesAreAnsweredThroughTheChannel) {
    TinstanceChannel channel;
    ASSERT_TRUE(channel.listening());
    EXPECT_EQ(send(channel.name(), 1, "command=redraw"), 0);  // nothing runs them yet
    std::vector<std::string> run;
    channel.onMacro = [&](const std::string& text) { run.push_back(text); };
    const struct {
        std::int32_t word;
        std::string text;
        std::int32_t reply;
    } cases[] = {
        {1, "command=zoom relative,factor=2", 1},
        {0, "command=exit", 0},
        {2, "command=exit", 0},
        {1, "command=goto,caption=Caf\xC3\xA9", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(send(channel.name(), c.word, c.text), c.reply) << c.word;
    // Only the two messages with data word 1 were run, in the order sent. The exit commands sent
    // with 0 and 2 got the answer 0 and did not reach the handler.
    EXPECT_EQ(run, std::vector<std::string>({"command=zoom relative,factor=2", "command=goto,caption=Caf\xC3\xA9"}));
    EXPECT_EQ(plat::sendToChannel(channel.name(), plat::channelMessage("\1\0")), 0);  // too short for a data word
}

TEST(InstanceChannel, OnlyItsOwnerMayOpenIt) {
    TinstanceChannel channel;
    ASSERT_TRUE(channel.listening());
    const char* tmp = std::getenv("TMPDIR");
    struct stat facts {};
    bool found = false;
    // The socket may lie in TMPDIR or in /tmp, so both are tried and an unset TMPDIR is skipped.
    for (const std::string& dir : {std::string(tmp ? tmp : ""), std::string("/tmp")})
        if (!dir.empty() && ::stat((dir + "/" + channel.name()).c_str(), &facts) == 0) found = true;
    // Stops here when no file was found, because the zeroed facts would say nothing about the
    // socket.
    ASSERT_TRUE(found);
    EXPECT_TRUE(S_ISSOCK(facts.st_mode));
    // The mask 077 keeps the group and other bits: mode 0600 gives 0, while 0644 would give 044.
    EXPECT_EQ(facts.st_mode & 077, 0u);  // no group or other access
    EXPECT_EQ(facts.st_uid, ::getuid());
}

TEST(InstanceChannel, LiveWhileTheProcessRunsAndTheChannelAccepts) {
    TinstanceChannel channel;
    const long dead = endedProcess();
    std::string lostChannel;
    {
        // Closed at the end of this block. Its name is kept to build a handle whose process runs
        // but whose channel no longer accepts.
        TinstanceChannel gone;
        lostChannel = gone.name();
    }
    // Each row that is not live breaks one condition while the rest of the handle is as good as
    // possible. The last one names a channel that is open, but as a path.
    const struct {
        const char* what;
        std::string handle;
        bool live;
    } cases[] = {
        {"this instance", channel.ownHandle(), true},
        {"its process ended", instanceHandle(dead, channel.name()), false},
        {"its channel closed", instanceHandle(::getpid(), lostChannel), false},
        {"no handle", "0", false},
        {"a path for a channel", instanceHandle(::getpid(), "/tmp/" + channel.name()), false},
    };
    for (const auto& c : cases) EXPECT_EQ(channel.live(c.handle), c.live) << c.what;
    // A handle is the process id, a space and the channel name, the form that the session file
    // stores.
    EXPECT_EQ(channel.ownHandle(), std::to_string(::getpid()) + " " + channel.name());
}

class InstanceSessionTest : public SessionFolderTest {
protected:
    // Writes one session's entry as the session file holds it: its number as the section name, its
    // handle, and the file it has open as param.
    static std::string section(int n, const std::string& handle, const std::string& param = "") {
        return "[" + std::to_string(n) + "]\r\nhandle=" + handle + "\r\nparam=" + param + "\r\n\r\n";
    }
};

TEST_F(InstanceSessionTest, WithOneAndThreeLiveAndTwoDeadANewInstanceTakesTwo) {
    TinstanceChannel one, three, self;
    std::string closedChannel;
    {
        TinstanceChannel closed;
        closedChannel = closed.name();
    }
    // Sessions 1 and 3 are live. Session 2 belongs to an ended process, and session 4 has a
    // running process but a closed channel, so both ways of being dead are covered.
    writeFileBytes(config() + "session.ini", section(1, one.ownHandle()) + section(2, instanceHandle(endedProcess(), "x")) +
                                                 section(3, three.ownHandle()) +
                                                 section(4, instanceHandle(::getpid(), closedChannel)));
    Tsession session("Quorvale Vantor 4", {}, self, program);
    session.startexe();
    ASSERT_TRUE(session.continues);
    // Number 1 is live, so 2 is the lowest number that can be taken. The new instance does not go
    // on to 4 or 5.
    EXPECT_EQ(os->sessionID, 2u);
    TQVini ini(config() + "session.ini", true);
    TStringList names;
    ini.ReadSections(names);
    EXPECT_EQ(names.count(), 3);  // 1, 3 and the new 2; 4 was dead too
    EXPECT_EQ(ini.readString("2", "handle", ""), self.ownHandle());
    EXPECT_EQ(ini.readString("1", "handle", ""), one.ownHandle());
    EXPECT_FALSE(ini.sectionExists("4"));
    session.closeexe();
    // Closing takes the instance's own section out of the file again.
    EXPECT_FALSE(TQVini(config() + "session.ini", true).sectionExists("2"));
}

TEST_F(InstanceSessionTest, TheHolderOfTheFileIsBroughtForward) {
    const std::string file = (root / "held.geo").string();
    writeFileBytes(file, "[version 4 project]\r\n");
    TinstanceChannel holder, self;
    std::vector<std::string> macros;
    holder.onMacro = [&](const std::string& text) { macros.push_back(text); };
    // Session 1 is live and has the very file open that the new instance is started with.
    writeFileBytes(config() + "session.ini", section(1, holder.ownHandle(), file));
    Tsession session("Quorvale Vantor 4", {file}, self, program);
    session.startexe();
    // The new instance must not go on. The holder gets one macro instead, through its real
    // channel.
    EXPECT_FALSE(session.continues);
    EXPECT_EQ(macros, std::vector<std::string>{"command=bring to front"});
    // Closing after a refused start must leave the holder's section alone, since this instance
    // took no number of its own.
    session.closeexe();
    EXPECT_TRUE(TQVini(config() + "session.ini", true).sectionExists("1"));
}

}  // namespace
