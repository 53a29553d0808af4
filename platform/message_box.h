#pragma once
// The system message box. Every box of the program goes through messageBox, so that
// tests (and runs without a screen) can answer it through a hook.
#include <functional>
#include <optional>
#include <string>

namespace plat {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Question, Warning, Error };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

using MessageBoxHook = std::function<MsgResult(const MessageBoxRequest&)>;

// Shows the box modally and returns the button chosen; with a hook set, the hook answers.
MsgResult messageBox(const MessageBoxRequest& request);
// The hook's answer when a hook is set: the program's own boxes ask it before showing.
std::optional<MsgResult> answerByHook(const MessageBoxRequest& request);
// Sets the hook (an empty one restores the real box) and returns the previous hook.
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

}  // namespace plat
