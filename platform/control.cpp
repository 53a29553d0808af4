/*
 * Backs a control with a Qt widget and turns the widget's events into calls of the control's
 * virtual handlers, whose base versions fire the public events. Input arrives at ControlWidget, is
 * translated into the program's own buttons, shift states and key numbers, and goes on to the
 * owner. Calls such as setBounds take the opposite way, through impl_ to the widget. The tree in
 * children_ runs beside Qt's widget tree and must be changed together with it. Posted messages
 * pass a registry of living controls, then the event loop, then WndProc. Modal shows and
 * absorbLeftRelease handle events themselves, so other handlers may run before they return.
 */
#include "platform/control.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <mutex>
#include <unordered_set>

#include "platform/application.h"
#include "platform/pointer.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

MouseButton buttonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton) return MouseButton::Right;
    if (button == Qt::MiddleButton) return MouseButton::Middle;
    return MouseButton::Left;
}

}  // namespace

// The buttons are those held after the event: a left press reports ssLeft, while the release of
// that button no longer does. With Ctrl held, a left press gives ssCtrl | ssLeft and its release
// gives ssCtrl.
ShiftState shiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    ShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

// Returns 0 for a key without a number here; the handlers are still called with that 0.
int virtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Qt uses the same key code for both plus keys and tells them apart by the keypad modifier, so
    // these tests must come before the switch: plus is 107 on the keypad and 187 elsewhere.
    if (keypad && key == Qt::Key_Plus) return 107;
    if (keypad && key == Qt::Key_Minus) return 109;
    // Qt's codes for digits and capital letters are their ASCII codes, so they pass unchanged: A
    // is 65, with or without Shift.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
    // The function keys are consecutive in Qt, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Plus: return 187;
        case Qt::Key_Comma: return 188;
        case Qt::Key_Minus: return 189;
        case Qt::Key_Period: return 190;
        default: return 0;
    }
}

namespace {

// A message posted to a control, delivered by the event loop.
class MessageEvent : public QEvent {
public:
    explicit MessageEvent(const Message& message) : QEvent(eventType()), message(message) {}
    static QEvent::Type eventType() {
        // Registered once, at the first call, and kept: ControlWidget::event recognises a message
        // by comparing with this same number, so it must not differ between calls.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    Message message;
};

}  // namespace

Qt::CursorShape cursorShapeOf(Cursor cursor) {
    switch (cursor) {
        case Cursor::HandPoint: return Qt::PointingHandCursor;
        case Cursor::Cross: return Qt::CrossCursor;
        case Cursor::Wait: return Qt::WaitCursor;
        case Cursor::SizeAll: return Qt::SizeAllCursor;
        case Cursor::IBeam: return Qt::IBeamCursor;
        case Cursor::OpenHand: return Qt::OpenHandCursor;
        case Cursor::ClosedHand: return Qt::ClosedHandCursor;
        case Cursor::Forbidden: return Qt::ForbiddenCursor;
        case Cursor::DragLink: return Qt::DragLinkCursor;
        case Cursor::SplitH: return Qt::SplitHCursor;
        case Cursor::SplitV: return Qt::SplitVCursor;
        case Cursor::SizeVer: return Qt::SizeVerCursor;
        case Cursor::SizeHor: return Qt::SizeHorCursor;
        case Cursor::SizeFDiag: return Qt::SizeFDiagCursor;
        case Cursor::SizeBDiag: return Qt::SizeBDiagCursor;
        case Cursor::Help: return Qt::WhatsThisCursor;
        case Cursor::Default: break;
    }
    return Qt::ArrowCursor;
}

// The widget behind a control: it hands every event to the control's handlers.
class ControlWidget : public QWidget {
public:
    // Only the reference to the owner is stored, so the control may pass itself here while it is
    // still being constructed.
    ControlWidget(Control& owner, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), owner_(owner) {
        // The control paints everything itself; nothing is erased behind its back.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
        // Without tracking, Qt reports moves only while a button is down, and MouseMove would miss
        // plain hovering.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // The painter must end before the paint event returns, so it and the canvas live inside the
    // handler. The canvas gets the bounding rectangle of the area to repaint, which may be larger
    // than the area itself.
    void paintEvent(QPaintEvent* event) override {
        guarded([&] {
            QPainter painter(this);
            Canvas canvas = canvasOn(painter, QRegion(event->rect()));
            owner_.Paint(canvas);
        });
    }
    void mousePressEvent(QMouseEvent* event) override {
        guarded([&] {
            const QPoint p = event->position().toPoint();
            owner_.MouseDown(buttonOf(event->button()), shiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
        });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        guarded([&] {
            const QPoint p = event->position().toPoint();
            owner_.MouseUp(buttonOf(event->button()), shiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
            // Click comes after MouseUp, and only for a left release inside the widget: with a
            // width of 100, a release at x = 99 can click and one at x = 100 cannot, though
            // MouseUp runs for both.
            if (event->button() == Qt::LeftButton && rect().contains(p)) owner_.Click();
        });
    }
    // Qt sends the second press of a double click as this event in place of a press, so it is
    // passed on as one to give the control its MouseDown. For the left button the message follows.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        mousePressEvent(event);
        if (event->button() != Qt::LeftButton) return;
        const QPoint p = event->position().toPoint();
        // The point is packed as x in the low 16 bits and y in the next 16: (10, 20) becomes 10 +
        // 20 * 65536 = 1310730.
        Message message{wmLButtonDblClk, 0, (p.x() & 0xFFFF) | ((p.y() & 0xFFFF) << 16)};
        guarded([&] { owner_.WndProc(message); });
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        guarded([&] {
            const QPoint p = event->position().toPoint();
            owner_.MouseMove(shiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
        });
    }
    void keyPressEvent(QKeyEvent* event) override {
        guarded([&] {
            // KeyDown takes the key by reference, so it needs a variable; a change made by a
            // handler ends with this local. The base class is not called, so the event stays
            // accepted and Qt does not offer the key to the parent widget.
            int key = virtualKeyOf(*event);
            owner_.KeyDown(key, shiftOf(event->modifiers(), QApplication::mouseButtons()));
        });
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        guarded([&] {
            int key = virtualKeyOf(*event);
            owner_.KeyUp(key, shiftOf(event->modifiers(), QApplication::mouseButtons()));
        });
    }
    void wheelEvent(QWheelEvent* event) override {
        guarded([&] {
            const QPoint p = event->position().toPoint();
            const bool handled = owner_.MouseWheel(shiftOf(event->modifiers(), event->buttons()),
                                                   event->angleDelta().y(), p.x(), p.y());
            // An event that is not accepted goes on to the parent widget, so a control that
            // returns false lets the one around it scroll.
            event->setAccepted(handled);
        });
    }
    // Qt holds back the resize event of a hidden widget until it is shown, so Resize need not run
    // within the setBounds call that changed the size.
    void resizeEvent(QResizeEvent*) override {
        guarded([&] { owner_.Resize(); });
    }
    void closeEvent(QCloseEvent* event) override {
        // Closing runs first and cannot stop the close, because the base class then accepts the
        // event.
        guarded([&] { owner_.Closing(); });
        QWidget::closeEvent(event);
    }
    void enterEvent(QEnterEvent*) override {
        guarded([&] { owner_.MouseEnter(); });
    }
    void leaveEvent(QEvent*) override {
        guarded([&] { owner_.MouseLeave(); });
    }
    // Events other than posted messages go to QWidget::event, which calls the handlers above. The
    // cast relies on the registered number being used by MessageEvent alone. An answer left in the
    // message is not read, as the poster has long moved on.
    bool event(QEvent* event) override {
        if (event->type() != MessageEvent::eventType()) return QWidget::event(event);
        guarded([&] { owner_.WndProc(static_cast<MessageEvent*>(event)->message); });
        return true;
    }

public:
    Control& owner() const { return owner_; }

private:
    // The program's handlers run here; an exception they raise goes to the exception hook.
    template <class F>
    void guarded(F handler) {
        guardedHandler(this, std::move(handler));
    }

    Control& owner_;
};

// Gives null for a null object and for a widget that is not a ControlWidget, such as a native one
// hosted in a control.
Object* controlOfWidget(QObject* object) {
    auto* widget = dynamic_cast<ControlWidget*>(object);
    return widget ? &widget->owner() : nullptr;
}

// The control owns its ControlWidget through this struct. The native widget is held by a plain
// pointer, since it is a Qt child of the ControlWidget and is deleted with it.
struct Control::Impl {
    std::unique_ptr<ControlWidget> widget;
    // The native widget that fills a standard control, and the palette roles of its background.
    QWidget* native = nullptr;
    std::vector<QPalette::ColorRole> backgroundRoles;
    // What the control asked for, which can be true while Qt has no grab: see setMouseCapture.
    bool captured = false;
};

QWidget* widgetOf(const Control& control) { return control.impl().widget.get(); }

QWidget* nativeWidgetOf(const Control& control) { return control.impl().native; }

namespace {

// Does nothing for a control without a native widget, which reads colour() in its own painting
// instead. Palette entries outside the given roles keep their colours.
void showColour(const Control::Impl& impl, int colour) {
    if (!impl.native) return;
    QPalette palette = impl.native->palette();
    for (const QPalette::ColorRole role : impl.backgroundRoles) palette.setColor(role, toQColor(colour));
    impl.native->setPalette(palette);
}

}  // namespace

// Takes over the native widget by making it a Qt child. Qt hides a widget when its parent changes,
// so show() must come after setParent. The pointer and the roles must be stored before showColour,
// which reads both.
void hostNativeWidget(Control& control, QWidget* native, std::vector<QPalette::ColorRole> backgroundRoles) {
    Control::Impl& impl = control.impl();
    native->setParent(impl.widget.get());
    native->setGeometry(impl.widget->rect());
    native->show();
    impl.native = native;
    impl.backgroundRoles = std::move(backgroundRoles);
    showColour(impl, control.colour());
}

namespace {

constexpr int kPointsPerInch = 72;

// The logical font of a Qt font, its size as an em height in pixels.
Font fontOf(const QFont& qfont, int pixelsPerInch) {
    Font font;
    font.name = qfont.family().toStdString();
    // Qt gives a pixel size of -1 for a font set in points, which is then converted: 9 points at
    // 96 pixels per inch are 9 * 96 / 72 = 12 pixels, stored as the height -12.
    const int pixels = qfont.pixelSize() > 0 ? qfont.pixelSize()
                                             : qRound(qfont.pointSizeF() * pixelsPerInch / kPointsPerInch);
    font.height = -pixels;
    font.weight = qfont.weight();
    font.italic = qfont.italic();
    font.underline = qfont.underline();
    return font;
}

}  // namespace

namespace {

// The controls that exist, so that a message for a freed one is refused, as a window
// message for a destroyed window is.
class LiveControls {
public:
    void add(const Control* control) {
        const std::lock_guard lock(mutex_);
        controls_.insert(control);
    }
    void remove(const Control* control) {
        const std::lock_guard lock(mutex_);
        controls_.erase(control);
    }
    // Runs post while the control is known to exist; false when it does not.
    template <class F>
    bool whileAlive(const Control* control, F post) {
        // The lock is held while post runs, so a control being destroyed on another thread waits
        // in remove() until the post is done. The mutex is not recursive: post must not create or
        // destroy a control, or it would deadlock.
        const std::lock_guard lock(mutex_);
        if (!controls_.count(control)) return false;
        post();
        return true;
    }

private:
    std::mutex mutex_;
    std::unordered_set<const Control*> controls_;
};

// Built at the first use, which is inside a control's constructor; a control with static lifetime
// is therefore destroyed before the registry it must leave.
LiveControls& liveControls() {
    static LiveControls controls;
    return controls;
}

}  // namespace

Control::Control(Control* parent) : parent_(parent), impl_(std::make_unique<Impl>()) {
    liveControls().add(this);
    // Qt needs its application object before the first widget, so this must precede the making of
    // the widget.
    Application::ensure();
    QWidget* parentWidget = parent ? parent->impl_->widget.get() : nullptr;
    impl_->widget = std::make_unique<ControlWidget>(*this, parentWidget, Qt::Widget);
    // A child starts with its parent's font; a control without a parent takes Qt's default,
    // converted at the widget's own resolution.
    font_ = parent ? parent->font_ : fontOf(impl_->widget->font(), impl_->widget->logicalDpiY());
    if (parent) {
        parent->children_.push_back(this);
        impl_->widget->show();  // a child is visible unless hidden
    }
}

// Qt::Window keeps the control a window of its own even with an owner. It is not shown here and
// starts with Qt's default font, not the owner's. Being among the owner's children, it is freed
// with the owner and still receives fonts the owner is given later, until it gets one of its own.
Control::Control(TopLevel, Control* owner) : parent_(owner), impl_(std::make_unique<Impl>()) {
    liveControls().add(this);
    Application::ensure();
    QWidget* ownerWidget = owner ? owner->impl_->widget.get() : nullptr;
    impl_->widget = std::make_unique<ControlWidget>(*this, ownerWidget, Qt::Window);
    font_ = fontOf(impl_->widget->font(), impl_->widget->logicalDpiY());
    if (owner) owner->children_.push_back(this);
}

// Leaving the registry first makes postMessage refuse the control from here on; messages already
// queued are dropped by Qt with the widget. Each deleted child removes itself from children_ in
// its own destructor, which is what ends the loop. The children must go before impl_, or Qt would
// delete their widgets along with this one while they still own them.
Control::~Control() {
    liveControls().remove(this);
    setMouseCapture(false);
    while (!children_.empty()) delete children_.back();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void Control::setBounds(int left, int top, int width, int height) {
    impl_->widget->setGeometry(left, top, width, height);
    // The native widget lies in this widget's coordinates, so it starts at 0, 0 wherever the
    // control is: bounds of 10, 20, 100, 30 give it 0, 0, 100, 30.
    if (impl_->native) impl_->native->setGeometry(0, 0, width, height);
}

Rect Control::boundsRect() const {
    return fromQRect(impl_->widget->geometry());
}

bool Control::isTopLevel() const { return impl_->widget->isWindow(); }

void Control::setParent(Control* parent) {
    if (parent == parent_) return;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    QWidget& widget = *impl_->widget;
    // Qt moves and hides a widget when its parent changes, so the bounds are saved before and
    // restored after, and the control is shown again under a new parent.
    const QRect geometry = widget.geometry();
    widget.setParent(parent ? parent->impl_->widget.get() : nullptr, Qt::Widget);
    widget.setGeometry(geometry);
    if (parent) {
        parent->children_.push_back(this);
        widget.show();
    } else {
        widget.hide();
    }
}

Point Control::clientToScreen(Point point) const {
    const QPoint p = impl_->widget->mapToGlobal(QPoint(point.x, point.y));
    return {p.x(), p.y()};
}

// For a widget that is not visible only the flag is set, because Qt can grab the mouse only for a
// visible one. On release, the grab is given up only if it is still this widget's; another may
// have taken it meanwhile.
void Control::setMouseCapture(bool capture) {
    QWidget& widget = *impl_->widget;
    if (capture == impl_->captured) return;
    impl_->captured = capture;
    if (!capture) {
        if (QWidget::mouseGrabber() == &widget) widget.releaseMouse();
    } else if (widget.isVisible()) {
        widget.grabMouse();
    }
}

bool Control::mouseCapture() const { return impl_->captured; }

void Control::setFocus() { impl_->widget->setFocus(); }

bool Control::focused() const { return impl_->widget->hasFocus(); }

Rect Control::clientRect() const { return {0, 0, width(), height()}; }
int Control::width() const { return impl_->widget->width(); }
int Control::height() const { return impl_->widget->height(); }

// A child not hidden itself but inside a hidden parent has visible() true and showing() false,
// since isHidden looks at the widget alone and isVisible at its ancestors too.
bool Control::visible() const { return !impl_->widget->isHidden(); }
void Control::setVisible(bool value) { impl_->widget->setVisible(value); }
void Control::bringToFront() { impl_->widget->raise(); }
bool Control::showing() const { return impl_->widget->isVisible(); }
bool Control::enabled() const { return impl_->widget->isEnabled(); }
void Control::setEnabled(bool value) { impl_->widget->setEnabled(value); }

void Control::setColour(int colour) {
    colour_ = colour;
    showColour(*impl_, colour);
    invalidate();
}

void Control::setCursor(Cursor cursor) {
    cursor_ = cursor;
    impl_->widget->setCursor(QCursor(cursorShapeOf(cursor)));
}

// Kept as the widget's window title, for a child control too, where Qt itself displays none of it.
// The text is converted from and to UTF-8.
std::string Control::caption() const { return impl_->widget->windowTitle().toStdString(); }
void Control::setCaption(const std::string& text) { impl_->widget->setWindowTitle(QString::fromStdString(text)); }

void Control::setFont(const Font& font) {
    // From now on the parent's font changes pass this control by; its own children go on following
    // it.
    parentFont_ = false;
    applyFont(font);
}

// Descends through the children that follow their parent and stops at one with its own font, along
// with everything below it. It leaves parentFont_ alone, so a child reached this way keeps
// following.
void Control::applyFont(const Font& font) {
    font_ = font;
    impl_->widget->setFont(toQFont(font));
    invalidate();
    for (Control* child : children_)
        if (child->parentFont_) child->applyFont(font);
}

int Control::fontSize() const {
    // The height may have either sign; only its size counts. At 96 pixels per inch, -12 gives 12 *
    // 72 / 96 = 9 points.
    const int pixels = font_.height < 0 ? -font_.height : font_.height;
    return qRound(double(pixels) * kPointsPerInch / impl_->widget->logicalDpiY());
}

void Control::setFontSize(int points) {
    Font font = font_;
    // Rounded to whole pixels: 10 points at 96 pixels per inch are 13.33, stored as -13, which
    // fontSize turns back from 9.75 into 10.
    font.height = -qRound(double(points) * impl_->widget->logicalDpiY() / kPointsPerInch);
    setFont(font);
}

// Runs WndProc directly, so an exception from it reaches the caller, unlike that of a posted
// message. The answer is 0 unless WndProc sets one.
std::intptr_t Control::Perform(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    Message message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.result;
}

// The target is only compared as an address until it is found in the registry, so a pointer to a
// freed control may be passed. Qt's queue owns the event and deletes it after delivery, hence the
// new.
bool postMessage(Control* target, unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    return liveControls().whileAlive(target, [&] {
        QCoreApplication::postEvent(target->impl_->widget.get(), new MessageEvent({msg, wParam, lParam, 0}));
    });
}

void Control::WndProc(Message&) {}

void Control::invalidate() { impl_->widget->update(); }

void Control::invalidate(const Rect& rect) { impl_->widget->update(toQRect(rect)); }

// Rendering calls the paint handler of the widget, and so Paint. A hosted native widget counts as
// a child: without withChildren it is missing from the bitmap.
void Control::renderTo(Bitmap& bitmap, bool withChildren) const {
    const QWidget::RenderFlags flags = withChildren ? QWidget::DrawChildren : QWidget::RenderFlags();
    impl_->widget->render(&bitmap.impl().image, QPoint(), QRegion(), flags);
}

namespace {

// Swallows the first left-button release of one widget and ends a local event loop.
class ReleaseCatcher : public QObject {
public:
    ReleaseCatcher(QWidget* widget, QEventLoop& loop) : widget_(widget), loop_(loop) {
        // Installed on the application, the filter sees events before their receivers do. Qt drops
        // it when this object is destroyed.
        QApplication::instance()->installEventFilter(this);
    }
    bool caught = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter is shown the events of all objects in this thread, so the receiver must be
        // compared. Returning true keeps the release from the widget, and neither MouseUp nor
        // Click follows it.
        if (watched == widget_ && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            caught = true;
            loop_.quit();
            return true;
        }
        return false;
    }

private:
    QWidget* widget_;
    QEventLoop& loop_;
};

}  // namespace

// Whichever comes first, the release or the timer, ends the loop; a release delivered before the
// call is not seen, and the wait then runs its full time. The loop is declared before the catcher
// that refers to it, so it outlives it, and as the timer's context it cancels a timer still
// pending when it is destroyed.
bool Control::absorbLeftRelease(int milliseconds) {
    QEventLoop loop;
    ReleaseCatcher catcher(impl_->widget.get(), loop);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return catcher.caught;
}

// Both events are delivered before the call returns, so MouseDown, MouseUp and, for a point inside
// the control, Click have run by then. The press lists the left button as held and the release
// lists none, matching what shiftOf expects from real events.
void Control::sendLeftClick(int x, int y) {
    QWidget* widget = impl_->widget.get();
    const QPointF local(x, y);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

std::string Control::hint() const { return impl_->widget->toolTip().toStdString(); }

void Control::setHint(const std::string& text) { impl_->widget->setToolTip(QString::fromStdString(text)); }

// The event reaches QWidget::event, which shows the tool tip if the hint is not empty.
void Control::sendHintRequest(int x, int y) {
    QWidget* widget = impl_->widget.get();
    const QPoint local(x, y);
    QHelpEvent request(QEvent::ToolTip, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &request);
}

// Changing these flags makes Qt hide a window already on screen, so set the style before showing
// it, or show it again.
void Control::setWindowStyle(bool frameless, bool stayOnTop) {
    QWidget& widget = *impl_->widget;
    widget.setWindowFlag(Qt::FramelessWindowHint, frameless);
    widget.setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
}

namespace {

// Rises and falls with each runModal, so a dialogue opened from another gives 2, and 1 again once
// the inner one is hidden.
int modalShows = 0;

}  // namespace

int modalShowsRunning() { return modalShows; }

// Returns once the window is hidden, by whatever means. The active window is noted before show()
// changes it, in a QPointer that becomes null if that window is deleted during the loop. The
// modality must be set before the show to take effect.
void Control::runModal() {
    QWidget& widget = *impl_->widget;
    const QPointer<QWidget> owner = QApplication::activeWindow();
    ++modalShows;
    widget.setWindowModality(Qt::ApplicationModal);
    widget.show();
    while (widget.isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    --modalShows;
    widget.setWindowModality(Qt::NonModal);
    // The window active before the show gets the activation back, as an owner does when its
    // modal window closes: else the program can be left with no active window, its dialogues
    // hide till the next click activates it, and their showing again closes the menu that
    // click opened.
    if (owner && owner != &widget && owner->isVisible()) owner->activateWindow();
}

void Control::Paint(Canvas&) {}

// Calling an empty std::function throws, so this handler and those below test the event first. A
// descendant that overrides one without calling the base version silences the matching event.
void Control::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (onMouseDown) onMouseDown(this, button, shift, x, y);
}

void Control::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    if (onMouseUp) onMouseUp(this, button, shift, x, y);
}

void Control::MouseMove(ShiftState shift, int x, int y) {
    if (onMouseMove) onMouseMove(this, shift, x, y);
}

void Control::Click() {
    if (onClick) onClick(this);
}

// The key is passed on by reference, so an override that calls this version sees what the event
// handler made of it.
void Control::KeyDown(int& key, ShiftState shift) {
    if (onKeyDown) onKeyDown(this, key, shift);
}

void Control::KeyUp(int& key, ShiftState shift) {
    if (onKeyUp) onKeyUp(this, key, shift);
}

bool Control::MouseWheel(ShiftState shift, int delta, int x, int y) {
    // Stays false without a handler, which lets wheelEvent pass the wheel on to the parent.
    bool handled = false;
    if (onMouseWheel) onMouseWheel(this, shift, delta, x, y, handled);
    return handled;
}

void Control::MouseEnter() {
    if (onMouseEnter) onMouseEnter(this);
}

void Control::MouseLeave() {
    if (onMouseLeave) onMouseLeave(this);
}

void Control::Resize() {}

}  // namespace plat
