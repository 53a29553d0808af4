// Click values read for their action: the launch's program and arguments, the addresses the
// opener takes, what a linked file names, and the consent to a project's programs.
#include "app/m_clickValue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "foundation/testing/report_recorder.h"

namespace {

namespace fs = std::filesystem;

class ClickValueTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        // Ends in a slash because the root token is replaced by this text as it is: "<root>stub"
        // becomes the folder followed by "stub".
        project = path("maps") + "/";
        fs::create_directories(project);
    }
    std::string project;
};

// Only a quoted program can have arguments. What follows the closing quote is split at spaces, and
// a quoted argument stays whole without its quotes. Characters a shell would expand or act on,
// such as ~, $ and ;, reach the program as plain text.
TEST_F(ClickValueTest, LaunchValuesSplitIntoProgramAndArgumentsWithoutAShell) {
    struct Case {
        const char* value;
        std::string program;
        std::vector<std::string> arguments;
    } cases[] = {
        {"\"<root>stub\" -a b", project + "stub", {"-a", "b"}},
        {"\"/opt/my tools/run\" \"two words\" x", "/opt/my tools/run", {"two words", "x"}},
        {"/usr/bin/viewer -a b", "/usr/bin/viewer -a b", {}},  // unquoted: the whole value is the program
        {"\"<root>stub\" ~/x $HOME `id` ; rm -rf /", project + "stub", {"~/x", "$HOME", "`id`", ";", "rm", "-rf", "/"}},
        {"\"unclosed program", "unclosed program", {}},
        {"\"\" -a", "", {"-a"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const TlaunchCommand command = parseLaunchValue(c.value, project);
        EXPECT_EQ(command.program, c.program) << c.value;
        EXPECT_EQ(command.arguments, c.arguments) << c.value;
    }
}

// The scheme is compared without regard to case and must stand at the very start, so a leading
// space is enough to refuse an address. A scheme with nothing after it is refused as well.
TEST_F(ClickValueTest, OnlyHttpHttpsAndMailtoAddressesOpen) {
    struct Case {
        const char* value;
        bool opens;
    } cases[] = {{"http://example.org/a?b=1", true}, {"HTTPS://example.org", true}, {"mailto:someone@example.org", true},
                 {"http://", false},  {"file:///etc/passwd", false},  {"javascript:alert(1)", false},
                 {"/usr/bin/xterm", false}, {"smb://host/share", false}, {" http://example.org", false},
                 {"", false}};
    for (const Case& c : cases) EXPECT_EQ(isOpenableAddress(c.value), c.opens) << c.value;
}

// The folder "sub" is never created: a closing slash or backslash alone makes a value a folder,
// and the backslash becomes a slash. Quotes of either kind are stripped, "~" is not expanded, and
// a missing file still reports its path.
TEST_F(ClickValueTest, LinkedFilesAreFoldersProjectsProgramsDocumentsOrMissing) {
    writeFileBytes(root / "maps" / "other.geo", "[project]\r\n");
    writeFileBytes(root / "maps" / "note.txt", "x");
    writeFileBytes(root / "maps" / "tool", "#!/bin/sh\n");
    // Gives the tool the owner's execute permission. The note beside it has none and counts as a
    // document.
    fs::permissions(root / "maps" / "tool", fs::perms::owner_all);
    struct Case {
        std::string value;
        TlinkedKind kind;
        std::string path;
    } cases[] = {
        {"<root>sub/", TlinkedKind::folder, project + "sub/"},
        {"'" + project + "sub\\'", TlinkedKind::folder, project + "sub/"},
        {"\"<root>other.geo\"", TlinkedKind::project, project + "other.geo"},
        {"<root>tool", TlinkedKind::program, project + "tool"},
        {"<root>note.txt", TlinkedKind::document, project + "note.txt"},
        {"<root>gone.txt", TlinkedKind::missing, project + "gone.txt"},
        {"~/note.txt", TlinkedKind::missing, "~/note.txt"},
        {"\"\"", TlinkedKind::none, ""},
    };
    for (const Case& c : cases) {
        const TlinkedFile linked = linkedFileOf(c.value, project);
        EXPECT_EQ(linked.kind, c.kind) << c.value;
        EXPECT_EQ(linked.path, c.path) << c.value;
    }
}

// Consent is held for the pair of project and program. Only a yes is remembered: after the refusal
// the same pair is asked again, and after the yes it is not.
TEST_F(ClickValueTest, AProgramIsAskedForOncePerProjectAndProgram) {
    TreportRecorder recorder;
    TlaunchConsent consent;
    recorder.answer = false;
    EXPECT_FALSE(consent.ask("a.geo", "/bin/tool"));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].kind, TreportKind::question);
    EXPECT_NE(recorder.reports[0].text.find("/bin/tool"), std::string::npos) << "the question names the program";
    recorder.answer = true;
    EXPECT_TRUE(consent.ask("a.geo", "/bin/tool"));
    EXPECT_TRUE(consent.ask("a.geo", "/bin/tool"));
    EXPECT_EQ(recorder.reports.size(), 2u) << "agreed once, not asked again";
    // From here a question would be answered with no, so these two calls could return true only if
    // the earlier consent reached too far. Both ask, which takes the count from 2 to 4.
    recorder.answer = false;
    EXPECT_FALSE(consent.ask("b.geo", "/bin/tool")) << "another project asks again";
    EXPECT_FALSE(consent.ask("a.geo", "/bin/other")) << "another program asks again";
    EXPECT_EQ(recorder.reports.size(), 4u);
}

}  // namespace
