// The local channel: frames answered by its handler, and a sender that goes while the handler
// shows a modal window.
#include "platform/local_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/application.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/timer.h"

namespace {

TEST(LocalChannel, FramesAreAnsweredByTheHandler) {
    plat::LocalChannel channel("QvChannelTest", [](std::string_view frame) { return static_cast<std::int32_t>(frame.size()); });
    ASSERT_TRUE(channel.listening());
    EXPECT_EQ(plat::sendToChannel(channel.name(), plat::channelMessage("four")), 4);
    EXPECT_EQ(plat::sendToChannel(channel.name(), plat::channelMessage("")), 0);
}

// The sender gives up while the handler's modal window runs the events; the channel answers
// nobody then, and serves the next sender.
TEST(LocalChannel, ASenderThatWentWhileTheHandlerRanIsNotAnswered) {
    int handled = 0;
    plat::LocalChannel channel("QvChannelTest", [&](std::string_view frame) {
        ++handled;
        if (frame == "slow") {
            plat::Form form;
            plat::Timer::singleShot(400, [&] { form.setModalResult(1); });
            form.ShowModal();
        }
        return 7;
    });
    ASSERT_TRUE(channel.listening());
    std::optional<std::int32_t> answer = 0;
    std::atomic<bool> sent = false;
    std::thread sender([&] {
        answer = plat::sendToChannel(channel.name(), plat::channelMessage("slow"), 100);
        sent = true;
    });
    while (!sent || handled == 0) plat::handleWaitingEvents(10);
    sender.join();
    plat::handleWaitingEvents(100);
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(plat::sendToChannel(channel.name(), plat::channelMessage("next"), 2000), 7);
}

}  // namespace
