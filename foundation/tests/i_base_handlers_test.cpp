#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/i_base_control.h"
#include "foundation/i_messages.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/message_box.h"

namespace {

class Tthrower : public TqvControl {
public:
    using TqvControl::TqvControl;

protected:
    void Click() override { throw std::domain_error("division by zero"); }
};

}  // namespace

TEST(MessageNames, TheTable) {
    const std::pair<int, const char*> cases[] = {{0, "WM_NULL"},          {25, "WM_CTLCOLOR"}, {176, "EM_GETSEL"},
                                                 {217, "EM_GETIMESTATUS"}, {235, "SBM_GETSCROLLBARINFO"},
                                                 {248, "BM_SETDONTCLICK"}, {512, "WM_MOUSEMOVE"}, {522, "WM_MOUSEWHEEL"},
                                                 {1024, "DDM_SETFMT"},     {1025, "unknown message"}, {4, "unknown message"}};
    for (const auto& [number, name] : cases) EXPECT_EQ(messageName(number), name) << number;
}

TEST_F(FoundationTest, ArrowKeysAreSwallowedAndReported) {
    startOs();
    int arrows = 0;
    os->onArrowKey = [&](TObject*) { ++arrows; };
    EXPECT_TRUE(os->MsgHandler({256, 37}));
    EXPECT_EQ(os->arrowCode, 37);
    EXPECT_TRUE(os->MsgHandler({256, 107}));
    EXPECT_FALSE(os->MsgHandler({256, 187}));  // the main keyboard's plus passes
    EXPECT_FALSE(os->MsgHandler({257, 37}));
    EXPECT_EQ(arrows, 2);
    EXPECT_EQ(os->lastwindowsmessage, 257u);
    os->onArrowKey = nullptr;
    EXPECT_TRUE(os->MsgHandler({256, 40}));
}

TEST_F(FoundationTest, MouseMovesReachTheHook) {
    startOs();
    int moves = 0;
    os->onMouseMoving = [&](TObject*) { ++moves; };
    EXPECT_FALSE(os->MsgHandler({512, 0, 12, 34}));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(os->lastmsg.lParam, 12 | (34 << 16));
}

TEST_F(FoundationTest, ExceptionsInEventsAreReportedAndTheProgramGoesOn) {
    startOs();
    std::vector<std::string> boxes;
    auto previous = plat::setMessageBoxHook([&](const plat::MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return plat::MsgResult::Ok;
    });
    plat::Form form;
    Tthrower button(&form);
    button.setBounds(0, 0, 20, 20);
    button.sendLeftClick(5, 5);
    os->seterr("loading roads");
    button.sendLeftClick(5, 5);
    os->seterr("");
    button.sendLeftClick(5, 5);
    plat::setMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Error: domain_error\rSource: Tthrower\rLast message: WM_LBUTTONUP");
    EXPECT_EQ(boxes[1], boxes[0] + "\rContext: loading roads");
    EXPECT_EQ(boxes[2], boxes[0]);
    const std::string log = readFileBytes(os->configdir() + "log.txt");
    EXPECT_NE(log.find("ERROR MESSAGE: domain_error | Source: Tthrower | Last message: WM_LBUTTONUP | loading roads"),
              std::string::npos);
}
