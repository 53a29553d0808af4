// The script editor's work: the memo's lines, names saved, scripts read and written, and a
// run handed to the macro sender through the shell hook.
#include "companions/script_editor/p_macroScript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

// Holds the tests that need the services object; those on plain text, under MacroScriptText, run
// without it.
class MacroScript : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    // Runs the text with the shell hook in place of the sender; the requests made, and what
    // the run file held when the sender was started.
    std::vector<plat::ShellRequest> run(const std::string& text, std::string& held) {
        std::vector<plat::ShellRequest> requests;
        // The hook answers true, so runScript takes the sender as started. It captures locals of
        // this method by reference and must therefore be replaced before the method returns.
        const plat::ShellHook previous = plat::setShellHook([&](const plat::ShellRequest& r) {
            requests.push_back(r);
            // The content has to be read here, while the sender would be running: the file is
            // already gone when runScript returns.
            if (!r.arguments.empty()) held = readFileBytes(r.arguments[0]);
            return true;
        });
        // True is expected for an empty text too, where the hook is not called at all.
        EXPECT_TRUE(runScript(text));
        plat::setShellHook(previous);
        return requests;
    }
};

}  // namespace

// A break ends a line and opens no new one: "\n" is one empty line, while "a\n\nb" gives "a", an
// empty line and "b".
TEST(MacroScriptText, LinesOfTheMemo) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"command=redraw", {"command=redraw"}},
        {"[redraw]\r\n[zoom relative]\nfactor=2\n", {"[redraw]", "[zoom relative]", "factor=2"}},
        {"a\n\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(scriptLines(c.text), c.lines) << c.text;
}

TEST(MacroScriptText, ANameWithoutExtensionGetsTheScriptOne) {
    EXPECT_EQ(scriptFileName("/maps/roads"), "/maps/roads.Qvscript");
    EXPECT_EQ(scriptFileName("/maps/roads.txt"), "/maps/roads.txt");
    // The dot belongs to a folder; only the last part of the path counts for the extension.
    EXPECT_EQ(scriptFileName("/maps.v2/roads"), "/maps.v2/roads.Qvscript");
    EXPECT_EQ(scriptFileName("/maps/roads.QVscript"), "/maps/roads.QVscript");
}

TEST_F(MacroScript, ScriptsAreSavedAndLoadedAsText) {
    const std::string file = (root / "a.QVscript").string();
    ASSERT_TRUE(saveScript(file, "command=goto,caption=Caf\xC3\xA9\n"));
    EXPECT_EQ(loadScript(file), "command=goto,caption=Caf\xC3\xA9\n");
    writeFileBytes(root / "old.txt", "caption=Caf\xE9");  // Windows-1252
    // A lone E9 byte is not valid UTF-8, so it is read as Windows-1252 and comes back as the two
    // bytes C3 A9.
    EXPECT_EQ(loadScript((root / "old.txt").string()), "caption=Caf\xC3\xA9");
    // A missing file loads as an empty text, the same result as an empty file.
    EXPECT_EQ(loadScript((root / "gone.txt").string()), "");
    fs::create_directories(root / "locked");
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // Without write permission on the folder no file can be created in it. Root is not bound by
    // these permissions, so the check is left out for it.
    if (::geteuid() != 0) EXPECT_FALSE(saveScript((root / "locked/a.QVscript").string(), "x"));
}

TEST_F(MacroScript, ARunStartsTheSenderWithANewPrivateFileThenRemovesIt) {
    std::string held;
    // Mixed line breaks and no last one; the file must hold \n after each of the three lines.
    const std::vector<plat::ShellRequest> requests = run("[redraw]\r\ncommand=zoom relative\nfactor=2", held);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, plat::ShellRequest::Kind::Start);
    EXPECT_EQ(requests[0].target, os->basedir() + "QVmacro4");
    ASSERT_EQ(requests[0].arguments.size(), 1u);
    const fs::path file = requests[0].arguments[0];
    EXPECT_EQ(held, "[redraw]\ncommand=zoom relative\nfactor=2\n");
    EXPECT_FALSE(fs::exists(file)) << "removed once the sender ended";
    struct stat folder {};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &folder), 0);
    // The mask leaves the permission bits: only the owner may list, enter or change the folder.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, ::getuid());

    const std::string stillRead = os->tempfilename("txt");  // an earlier run's, its sender not ended
    std::string second;
    // The name taken above is still in use, so the run must choose another and leave that file's
    // content alone.
    const std::string next = run("x", second)[0].arguments[0];
    EXPECT_NE(next, stillRead) << "each run a file of its own";
    EXPECT_EQ(readFileBytes(stillRead), "");
}

TEST_F(MacroScript, OneEmptyLineStillRunsAndNoLineRunsNothing) {
    std::string held;
    EXPECT_EQ(run("\n", held).size(), 1u);
    EXPECT_EQ(held, "\n");
    EXPECT_TRUE(run("", held).empty());
}
