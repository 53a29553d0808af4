/*
 * Exercises the log file, the message boxes, the number displays and the reports that model
 * libraries raise. A hook catches each box, so nothing waits for a user, and the tests then
 * compare the recorded requests. The log, os and the main form are global state, which is why the
 * tests put back what they change. Reports reach the boxes once the desktop part of os has
 * started.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "foundation/i_Font.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_report.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace {

// Records the boxes shown and answers them.
class Boxes {
public:
    // The hook keeps a pointer to this object, so the object must outlive its use. The member seen
    // is declared before previous_ and therefore already exists when the hook is set.
    explicit Boxes(plat::MsgResult answer)
        : previous_(plat::setMessageBoxHook([this, answer](const plat::MessageBoxRequest& r) {
              seen.push_back(r);
              return answer;
          })) {}
    // Gives back the hook found at construction, so nested objects work as long as the inner one
    // is destroyed first.
    ~Boxes() { plat::setMessageBoxHook(previous_); }
    std::vector<plat::MessageBoxRequest> seen;

private:
    plat::MessageBoxHook previous_;
};

}  // namespace

TEST_F(FoundationTest, TheFirstLogLineCreatesOs) {
    startOs();  // a program folder for the log to land in
    // Kept for the end of the test: the os that log creates has another folder.
    const std::string config = os->configdir();
    finalizeBase();
    // The counter begins each log line, so it must be back at 0 for the file to start with "0
    // first".
    logcnt = 0;
    ASSERT_EQ(os, nullptr);
    log("first");  // os is made for the running program, whose folder is the build's
    ASSERT_NE(os, nullptr);
    EXPECT_FALSE(os->hasDesktop());  // a log line needs no screen
    EXPECT_EQ(os->configdir(), Tos::ExtractFilePath(plat::programFile()));
    std::ifstream in(os->configdir() + "log.txt", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // rfind with position 0 tests the start of the text only, so lines logged afterwards do no
    // harm.
    EXPECT_EQ(text.rfind("0 first\r\n", 0), 0u) << text;
    os->setconfig(config);  // leaving the program folder removes its log
}

TEST_F(FoundationTest, TheLogFolderWinsOverTheConfigurationFolder) {
    startOs();
    // Ends with a slash because the file name is joined straight on to it.
    logdir = (root / "logs").string() + "/";
    std::filesystem::create_directories(logdir);
    log("here");
    EXPECT_TRUE(std::filesystem::exists(logdir + "log.txt"));
    EXPECT_FALSE(std::filesystem::exists(os->configdir() + "log.txt"));
    // With no log folder set, a line would go to the configuration folder. The missing file there
    // shows that the logging switch held it back.
    logdir.clear();
    logging = false;
    log("not written");
    logging = true;
    EXPECT_FALSE(std::filesystem::exists(os->configdir() + "log.txt"));
}

TEST_F(FoundationTest, MessageBoxesCarryTheProgramTitle) {
    startOs();
    Boxes boxes(plat::MsgResult::Yes);
    winYo("plain");
    EXPECT_TRUE(winYesNo("sure?"));
    // The class name of the object passed in goes before the text, giving "Tos went wrong".
    errmsg(*os, "went wrong");
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[0].caption, "Quorvale");
    EXPECT_EQ(boxes.seen[0].buttons, plat::MsgButtons::Ok);
    EXPECT_EQ(boxes.seen[1].buttons, plat::MsgButtons::YesNo);
    EXPECT_EQ(boxes.seen[2].text, "Tos went wrong");
    // Takes over from boxes while it lives and is destroyed first, so the hooks unwind in the
    // right order.
    Boxes no(plat::MsgResult::No);
    EXPECT_FALSE(winYesNo("sure?"));
}

TEST_F(FoundationTest, NumberDisplays) {
    startOs();
    EXPECT_EQ(st(0.5), "0.5");
    EXPECT_EQ(st(2), "2");
    EXPECT_EQ(st(1.0 / 3.0), "0.3333333333");
    // The limit on decimals comes first here and the value second: 0.25 needs two of the ten
    // allowed.
    EXPECT_EQ(getdecplaces(10, 0.25), 2);
    Boxes boxes(plat::MsgResult::Ok);
    YoNumbers("Bounds", {1, 2.5});
    // Without a heading the text starts with the first number; the parts are joined by "\r".
    Numbers({3, 4});
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].text, "Bounds\r1\r2.5");
    EXPECT_EQ(boxes.seen[1].text, "3\r4");
}

// The whole services object shows the reports of model libraries in the boxes.
TEST_F(FoundationTest, ReportsShowInTheirBoxesWordForWord) {
    startOs();
    plat::Form form;
    plat::Application::setMainForm(&form);
    Boxes boxes(plat::MsgResult::Yes);
    reportError("Tclipper find cuts");
    reportWarning("Stitch lines error");
    reportNotice("a1");
    EXPECT_TRUE(reportQuestion("Go on?"));
    // Goes to the caption of the main form and not to a box, which is why five reports leave four
    // requests.
    reportCaption("Conic error: c3");
    // The form lives on the stack, so the application must let go of it before the test ends. This
    // stands before the ASSERT, which would return early on failure.
    plat::Application::setMainForm(nullptr);
    ASSERT_EQ(boxes.seen.size(), 4u);
    const struct {
        const char* text;
        plat::MsgButtons buttons;
        plat::MsgIcon icon;  // the program's own boxes have none
    } expected[] = {{"Tclipper find cuts", plat::MsgButtons::Ok, plat::MsgIcon::None},
                    {"Stitch lines error", plat::MsgButtons::Ok, plat::MsgIcon::None},
                    {"a1", plat::MsgButtons::Ok, plat::MsgIcon::Question},
                    {"Go on?", plat::MsgButtons::YesNo, plat::MsgIcon::Question}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(boxes.seen[i].text, expected[i].text);
        EXPECT_EQ(boxes.seen[i].buttons, expected[i].buttons) << i;
        EXPECT_EQ(boxes.seen[i].icon, expected[i].icon) << i;
    }
    EXPECT_NE(form.caption().find(": Conic error: c3"), std::string::npos);
}

TEST_F(FoundationTest, AWidgetFreeOsShowsReportsOnceItsDesktopPartStarts) {
    finalizeBase();
    // The pointer is not kept here: the constructor itself sets os, which the next line uses.
    new Tos((root / "bin" / "Quorvale4").string(), Tos::widgetFree);
    EXPECT_FALSE(os->hasDesktop());
    EXPECT_EQ(os->refbm, nullptr);
    EXPECT_EQ(fontman, nullptr);
    // Creates what a widget-free start leaves out, such as fontman, and lets reports show in
    // boxes.
    os->startDesktop();
    EXPECT_TRUE(os->hasDesktop());
    EXPECT_NE(fontman, nullptr);
    Boxes boxes(plat::MsgResult::Ok);
    reportWarning("shown");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "shown");
}

TEST_F(FoundationTest, AppCaptionProbe) {
    startOs();
    plat::Form form;
    plat::Application::setMainForm(&form);
    appcap("step");
    const std::string caption = form.caption();
    EXPECT_NE(caption.find(": step"), std::string::npos);
    // At most three characters may stand before the first colon.
    EXPECT_LE(caption.find(':'), 3u);
    plat::Application::setMainForm(nullptr);
}

TEST(LastError, TextWithoutTrailingStops) {
    // Set directly before the call, as any library call between the two could change errno.
    errno = ENOENT;
    EXPECT_EQ(LastErrorMessage(), "No such file or directory");
}
