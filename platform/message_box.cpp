/*
 * Asks the user a question in a modal Qt box, or lets an installed hook answer instead. The hook
 * is one process-wide value that messageBox tries first; without it the request's buttons and icon
 * become Qt's values, and the button pressed is mapped back.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/application.h"

namespace plat {

namespace {

// A function-local static is built at its first use, so a hook can be set even during another
// file's static initialisation.
MessageBoxHook& hook() {
    static MessageBoxHook current;
    return current;
}

QMessageBox::StandardButtons buttonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Error: return QMessageBox::Critical;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

MsgResult resultOf(int button) {
    switch (button) {
        case QMessageBox::Cancel: return MsgResult::Cancel;
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        default: return MsgResult::Ok;
    }
}

}  // namespace

MsgResult messageBox(const MessageBoxRequest& request) {
    if (hook()) return hook()(request);
    // Qt needs its application object before a widget is built. With a hook set this line is not
    // reached.
    Application::ensure();
    QMessageBox box(iconOf(request.icon), QString::fromStdString(request.caption),
                    QString::fromStdString(request.text), buttonsOf(request.buttons),
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return resultOf(box.exec());
}

std::optional<MsgResult> answerByHook(const MessageBoxRequest& request) {
    if (!hook()) return std::nullopt;
    return hook()(request);
}

// The moved-from hook is assigned at once, so it is not left unspecified. A caller passes the
// returned hook back to undo its own.
MessageBoxHook setMessageBoxHook(MessageBoxHook next) {
    MessageBoxHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

}  // namespace plat
