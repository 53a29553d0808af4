// The macro sender over real channels: which instance of session.ini it reaches, the frames
// it sends, and the program itself run against a channel of the test's own.
#include "companions/macro_sender/p_macroSender.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_instances.h"
#include "foundation/i_base_macromessage.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/channel_receiver.h"
#include "platform/process.h"
#include "platform/testing/scoped_env.h"

namespace plat::testing {
const char* macroSenderFile();
}

namespace {

namespace fs = std::filesystem;

// The child exits at once and waitpid reaps it, so the number returned no longer belongs to a
// process, not even a zombie.
long endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A main program's channel that keeps the frames it is sent.
struct Receiver : plat::testing::ChannelReceiver {
    // Each frame is decoded without a check, so this is only for frames that are valid macro
    // messages.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const std::string& f : frames) out.push_back(decodeMacroMessage(f)->text);
        return out;
    }
};

class MacroSender : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        sessionIni = (root / "session.ini").string();
    }
    // Each pair becomes one section, so {2, h} gives [2] and then handle=h. They are written in
    // the order given, which lets a test put the numbers out of order.
    void sections(const std::vector<std::pair<int, std::string>>& handles) {
        std::string text;
        for (const auto& [number, handle] : handles) text += "[" + std::to_string(number) + "]\nhandle=" + handle + "\n";
        writeFileBytes(sessionIni, text);
    }
    std::string sessionIni;
};

}  // namespace

TEST_F(MacroSender, TheLowestNumberedLiveInstanceGetsEveryFrameInOrder) {
    Receiver second, third;
    ASSERT_TRUE(second.channel.listening() && third.channel.listening());
    // Section 3 stands first in the file and is live, but 2 has the lower number and must win; 1
    // names an ended process and 4 does not parse, so both are passed over.
    sections({{3, instanceHandle(::getpid(), third.channel.name())},
              {1, instanceHandle(endedProcess(), second.channel.name())},
              {2, instanceHandle(::getpid(), second.channel.name())},
              {4, "not a handle"}});
    const TmacroSender sender(sessionIni);
    EXPECT_EQ(sender.mainChannel(), second.channel.name());
    ASSERT_TRUE(sender.send({"command=redraw", "abc", "\xF0\x9D\x84\x9E", "/maps/a script.txt"}));
    EXPECT_EQ(second.texts(), (std::vector<std::string>{"command=redraw", "abc", "\xF0\x9D\x84\x9E", "/maps/a script.txt"}));
    ASSERT_EQ(second.frames.size(), 4u);
    // A frame is a four-byte word and then two bytes for each UTF-16 unit: abc takes 4 + 6 = 10
    // bytes. The next text is four bytes in UTF-8 and becomes a surrogate pair, 4 + 4 = 8.
    EXPECT_EQ(second.frames[1].size(), 4u + 6u) << "three code units, no terminator";
    EXPECT_EQ(second.frames[2].size(), 4u + 4u) << "a character beyond the basic plane is two units";
    // The word is 1 with its lowest byte first; the explicit length 4 is needed because a plain
    // literal would end at the first zero byte.
    EXPECT_EQ(second.frames[1].substr(0, 4), std::string("\1\0\0\0", 4));
    EXPECT_TRUE(third.frames.empty());
}

TEST_F(MacroSender, NothingIsSentWithoutAnArgumentOrAnInstance) {
    Receiver main;
    sections({{1, instanceHandle(::getpid(), main.channel.name())}});
    EXPECT_FALSE(TmacroSender(sessionIni).send({}));
    // Each section fails a different test: the first has a listening channel but an ended process,
    // the second a live process but no channel of that name.
    sections({{1, instanceHandle(endedProcess(), main.channel.name())}, {2, instanceHandle(::getpid(), "gone")}});
    EXPECT_EQ(TmacroSender(sessionIni).mainChannel(), "");
    EXPECT_FALSE(TmacroSender(sessionIni).send({"command=redraw"}));
    EXPECT_FALSE(TmacroSender((root / "none.ini").string()).send({"command=redraw"}));
    EXPECT_TRUE(main.frames.empty());
}

// The program finds session.ini through the folders the main program kept in settings.ini.
TEST_F(MacroSender, TheProgramSendsItsArgumentsToTheMainProgramThatStartedLast) {
    // The variables are set before mainLogFolder is asked for below and before the program starts,
    // so that the test and the child work from the same folders.
    const ScopedEnv home("HOME", (root / "home").string());
    const ScopedEnv config("XDG_CONFIG_HOME", (root / "home/.config").string());
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", (root / "run").string());
    const fs::path mainConfig = root / "config";
    fs::create_directories(mainConfig);
    fs::create_directories(mainLogFolder());
    // The folder is written with its closing slash; runMacroSender joins session.ini to it with no
    // separator of its own.
    writeFileBytes(mainLogFolder() + "settings.ini", "[locations]\nconfig directory=" + mainConfig.string() + "/\n");
    Receiver main;
    sessionIni = (mainConfig / "session.ini").string();
    sections({{1, instanceHandle(::getpid(), main.channel.name())}});
    ASSERT_TRUE(plat::runProgramAndWait(plat::testing::macroSenderFile(),
                                        {"command=add layer,filename=/maps/a b.dra", "command=save project"}));
    EXPECT_EQ(main.texts(), (std::vector<std::string>{"command=add layer,filename=/maps/a b.dra", "command=save project"}));

    const struct {
        std::vector<std::string> args;
        const char* said;
    } nothingSent[] = {
        {{}, "QVmacro4: no macro given\n"},
        {{"command=redraw"}, "QVmacro4: Quorvale4 is not running\n"},
    };
    // The channel still listens, so it is the ended process alone that makes the program report
    // that nothing is running.
    sections({{1, instanceHandle(endedProcess(), main.channel.name())}});
    for (const auto& c : nothingSent) {
        // After -c and its script, sh takes the next argument as $0 and the rest as $@, so the
        // macros reach the program unsplit. Standard error is joined to the captured output, and
        // exec makes the program's exit code the shell's own.
        std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" 2>&1", plat::testing::macroSenderFile()};
        shell.insert(shell.end(), c.args.begin(), c.args.end());
        std::string output;
        EXPECT_TRUE(plat::runProgramForOutput("sh", shell, output)) << "exit code 0";
        EXPECT_EQ(output, c.said);
    }
    // The two frames are those of the first run; neither of the later runs may add one.
    EXPECT_EQ(main.frames.size(), 2u);
}
