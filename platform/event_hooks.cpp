#include "platform/event_hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/application.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

MessageHook& messageHook() {
    static MessageHook hook;
    return hook;
}

ExceptionHook& exceptionHook() {
    static ExceptionHook hook;
    return hook;
}

unsigned mouseMessage(QEvent::Type type, Qt::MouseButton button) {
    const unsigned base = button == Qt::RightButton ? 516 : button == Qt::MiddleButton ? 519 : 513;
    switch (type) {
        case QEvent::MouseButtonPress: return base;
        case QEvent::MouseButtonRelease: return base + 1;
        default: return base + 2;  // double click
    }
}

// The message an event stands for; 0 for events without one.
MessageInfo messageOf(const QEvent& event) {
    MessageInfo info;
    switch (event.type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto& mouse = static_cast<const QMouseEvent&>(event);
            info.message = event.type() == QEvent::MouseMove ? 512 : mouseMessage(event.type(), mouse.button());
            info.x = qRound(mouse.position().x());
            info.y = qRound(mouse.position().y());
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            info.message = event.type() == QEvent::KeyPress ? 256 : 257;
            info.key = virtualKeyOf(static_cast<const QKeyEvent&>(event));
            break;
        case QEvent::Wheel: info.message = 522; break;
        case QEvent::Paint: info.message = 15; break;
        case QEvent::Timer: info.message = 275; break;
        case QEvent::Close: info.message = 16; break;
        case QEvent::Resize: info.message = 5; break;
        case QEvent::Move: info.message = 3; break;
        case QEvent::FocusIn: info.message = 7; break;
        case QEvent::FocusOut: info.message = 8; break;
        default: break;
    }
    return info;
}

class MessageFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (messageHook()) {
            MessageInfo info = messageOf(*event);
            if (info.message != 0 && messageHook()(info)) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void setMessageHook(MessageHook hook) {
    Application::ensure();
    static MessageFilter* filter = [] {
        auto* f = new MessageFilter();
        QCoreApplication::instance()->installEventFilter(f);
        return f;
    }();
    (void)filter;
    messageHook() = std::move(hook);
}

void setExceptionHook(ExceptionHook hook) { exceptionHook() = std::move(hook); }

void reportException(QObject* receiver, const std::string& exceptionClass) {
    if (exceptionHook())
        exceptionHook()(controlOfWidget(receiver), exceptionClass);
}

}  // namespace plat
