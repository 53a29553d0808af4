#include "platform/event_hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/application.h"
#include "platform/control.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/shell.h"

namespace {

constexpr int kEscape = 27, kLeft = 37, kKeypadPlus = 107, kKeypadMinus = 109, kMainPlus = 187;

// Records every message the hook sees; swallows the keys it is given.
class HookRecorder {
public:
    explicit HookRecorder(std::vector<int> swallowed = {}) : swallowed_(std::move(swallowed)) {
        plat::setMessageHook([this](const plat::MessageInfo& info) {
            seen.push_back(info);
            return info.message == 256 && std::find(swallowed_.begin(), swallowed_.end(), info.key) != swallowed_.end();
        });
    }
    ~HookRecorder() { plat::setMessageHook(nullptr); }
    // The messages of one number.
    std::vector<plat::MessageInfo> of(unsigned message) const {
        std::vector<plat::MessageInfo> found;
        for (const auto& info : seen)
            if (info.message == message) found.push_back(info);
        return found;
    }
    std::vector<plat::MessageInfo> seen;

private:
    std::vector<int> swallowed_;
};

// A form with a panel, a control on the panel that records its keys, and a label whose native
// part passes its input on to the label and up to the panel and the form.
struct NestedControls {
    NestedControls() {
        form.setBounds(40, 30, 200, 150);
        panel.setBounds(10, 10, 150, 100);
        inner.setBounds(5, 6, 50, 50);
        label.setBounds(60, 6, 50, 20);
        inner.onKeyDown = [this](plat::Object*, int& key, plat::ShiftState) { keys.push_back(key); };
    }
    plat::Form form;
    plat::Control panel{&form};
    plat::Control inner{&panel};
    plat::Label label{&panel};
    std::vector<int> keys;
};

}  // namespace

TEST(EventHooks, EachInputEventReachesTheHookOnce) {
    NestedControls w;
    HookRecorder hook;
    plat::sendMouseMove(w.label, 12, 14);
    w.inner.sendLeftClick(3, 4);
    plat::sendKey(w.label, 65, true);
    EXPECT_EQ(hook.of(512).size(), 1u);
    EXPECT_EQ(hook.of(513).size(), 1u);
    EXPECT_EQ(hook.of(514).size(), 1u);
    EXPECT_EQ(hook.of(256).size(), 1u);
}

TEST(EventHooks, MouseMessagesCarryPositionsTimeAndWindow) {
    NestedControls w;
    HookRecorder hook;
    plat::sendMouseMove(w.inner, 12, 34);
    const auto moves = hook.of(512);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 12);
    EXPECT_EQ(moves[0].y, 34);
    EXPECT_EQ(moves[0].window, &w.inner);
    EXPECT_NE(moves[0].time, 0u);
    plat::sendMouseMove(w.panel, 17, 40);  // the inner control's point, seen from the panel
    const auto again = hook.of(512);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].screenX, moves[0].screenX);
    EXPECT_EQ(again[1].screenY, moves[0].screenY);
    EXPECT_GE(again[1].time, moves[0].time);
}

TEST(EventHooks, KeypadPlusAndMinusHaveTheirOwnCodes) {
    NestedControls w;
    HookRecorder hook;
    for (int key : {kKeypadPlus, kKeypadMinus, kMainPlus, kLeft, kEscape}) plat::sendKey(w.inner, key, true);
    std::vector<int> keys;
    for (const auto& info : hook.of(256)) keys.push_back(info.key);
    EXPECT_EQ(keys, (std::vector<int>{kKeypadPlus, kKeypadMinus, kMainPlus, kLeft, kEscape}));
    EXPECT_EQ(w.keys, keys);
}

TEST(EventHooks, ASwallowedKeyNeverReachesTheControl) {
    NestedControls w;
    HookRecorder hook({kLeft});
    plat::sendKey(w.inner, kLeft, true);
    plat::sendKey(w.inner, kMainPlus, true);
    EXPECT_EQ(w.keys, std::vector<int>{kMainPlus});
    EXPECT_EQ(hook.of(256).size(), 2u);
}

TEST(KeyState, KeysAreTrackedFromTheFirstEvent) {
    NestedControls w;
    plat::sendKey(w.inner, kEscape, true);  // before anything asked for the key state
    EXPECT_TRUE(plat::isKeyDown(kEscape));
    plat::sendKey(w.inner, kEscape, false);
    EXPECT_FALSE(plat::isKeyDown(kEscape));
}

TEST(KeyState, LosingTheActivationForgetsTheKeys) {
    NestedControls w;
    plat::Form other;
    w.form.show();
    plat::Application::processEvents(50);
    plat::sendKey(w.inner, kEscape, true);
    other.show();  // the activation moves within the program: the key stays down
    plat::Application::processEvents(50);
    EXPECT_TRUE(plat::isKeyDown(kEscape));
    other.close();
    w.form.close();  // no window of the program is active now
    plat::Application::processEvents(50);
    EXPECT_FALSE(plat::isKeyDown(kEscape));
}
