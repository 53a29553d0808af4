/*
 * Checks what the platform layer reports about its surroundings: the data folder, message numbers,
 * screen and locale values, run-time class names and message boxes answered by a hook.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/object.h"

TEST(System, DataHomeFollowsXdgAndEndsInSlash) {
    setenv("XDG_DATA_HOME", "/tmp/qv-data", 1);
    EXPECT_EQ(plat::dataHomeDir(), "/tmp/qv-data/");
    // A relative XDG_DATA_HOME is passed over, and the folder is then built from HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(plat::dataHomeDir(), "/home/someone/.local/share/");
}

TEST(System, RegisteredMessagesAreStableAndInTheRegisteredRange) {
    const unsigned a = plat::registerWindowMessage("wm_quorvale");
    EXPECT_EQ(a, plat::registerWindowMessage("wm_quorvale"));
    EXPECT_NE(a, plat::registerWindowMessage("another message"));
    // 0xC000 to 0xFFFF is the range Windows keeps for registered message numbers.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
}

TEST(System, ScreenAndLocaleAnswer) {
    EXPECT_GT(plat::screenLogicalDpiY(), 0);
    EXPECT_GT(plat::desktopFontDpi(), 0);
    EXPECT_FALSE(plat::localeValue(plat::LocaleItem::DecimalSeparator).empty());
    EXPECT_FALSE(plat::userName().empty());
}

namespace some_space {
struct Tnamed : plat::Object {};
}  // namespace some_space

TEST(System, ClassNameIsTheDynamicTypeWithoutNamespace) {
    some_space::Tnamed named;
    const plat::Object& base = named;
    // The call goes through a base reference, so the name has to come from the object's run-time
    // type.
    EXPECT_EQ(base.ClassName(), "Tnamed");
}

TEST(System, MessageBoxHookAnswersAndIsRestored) {
    plat::MessageBoxRequest seen;
    auto previous = plat::setMessageBoxHook([&](const plat::MessageBoxRequest& request) {
        seen = request;
        return plat::MsgResult::Yes;
    });
    EXPECT_EQ(plat::messageBox({"Save?", "Quorvale", plat::MsgButtons::YesNo, plat::MsgIcon::Question}),
              plat::MsgResult::Yes);
    EXPECT_EQ(seen.text, "Save?");
    EXPECT_EQ(seen.buttons, plat::MsgButtons::YesNo);
    // The hook refers to the local variable seen, so it must not stay installed after this test
    // returns.
    plat::setMessageBoxHook(previous);
}
