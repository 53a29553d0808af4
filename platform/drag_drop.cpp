/*
 * Runs a drag inside the process and tells DropTargets about it through Qt's drag events.
 * startDrag records the source and a fresh token in the one shared Tdrag, then runs either the
 * hook or QDrag until the drag ends. Each DropTarget filters its widget's events and compares the
 * token in their data with the running one before it calls its handlers. A drop counts only if the
 * last move over that target was accepted, so dropOn sends a move through dragOver first.
 */
#include "platform/drag_drop.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QRandomGenerator>
#include <QWidget>

#include <utility>

#include "platform/control.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

const QString kMimeType = QStringLiteral("application/x-quorvale4-drag");

// The running drag: its source and the token its data carries. Never destroyed (see
// event_hooks.cpp): drags can end while the program shuts down.
struct Tdrag {
    Control* source = nullptr;
    QByteArray token;
    bool dropped = false;
    // A QPointer, so it turns null if that widget is destroyed during the drag.
    QPointer<QWidget> entered;  // the widget the last synthetic enter went to
};

Tdrag& current() {
    static auto* drag = new Tdrag;
    return *drag;
}

DragHook& dragHook() {
    static auto* hook = new DragHook;
    return *hook;
}

QByteArray newToken() {
    quint32 words[4];
    // Four 32-bit words from the system's generator, 16 bytes, become 32 hex digits.
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

// Whether the data is the running drag's own.
bool ours(const QMimeData* data) {
    const Tdrag& d = current();
    // The empty-token test matters because QMimeData gives an empty array for a type it lacks,
    // which would equal an empty token.
    return d.source && data && !d.token.isEmpty() && data->data(kMimeType) == d.token;
}

QMimeData* dragData() {
    auto* data = new QMimeData;
    data->setData(kMimeType, current().token);
    return data;
}

}  // namespace

struct DropTarget::Impl : QObject {
    Impl(DropTarget& owner, Control& target) : owner_(owner), widget_(widgetOf(target)) {
        widget_->setAcceptDrops(true);
        widget_->installEventFilter(this);
    }
    ~Impl() override {
        // The widget may be destroyed before the DropTarget; the QPointer is then null and there
        // is no filter to remove.
        if (widget_) widget_->removeEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter: {
                // Our drags are let in; each move decides whether the place takes the drop.
                auto* enter = static_cast<QDragEnterEvent*>(event);
                accepted_ = false;
                if (ours(enter->mimeData())) enter->acceptProposedAction();
                else enter->ignore();
                return true;
            }
            case QEvent::DragMove: {
                auto* move = static_cast<QDragMoveEvent*>(event);
                // Cleared on each move, so an earlier acceptance does not carry over to a place
                // the handler turns down or when no handler is set.
                accepted_ = false;
                if (ours(move->mimeData()) && owner_.onDragOver) {
                    const QPoint p = move->position().toPoint();
                    // The handler writes its answer straight into accepted_, which the later Drop
                    // event reads.
                    guardedHandler(widget_, [&] { owner_.onDragOver(current().source, p.x(), p.y(), accepted_); });
                }
                if (accepted_) move->acceptProposedAction();
                else move->ignore();
                return true;
            }
            case QEvent::DragLeave:
                accepted_ = false;
                return true;
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                if (!accepted_ || !ours(drop->mimeData())) {
                    drop->ignore();
                    return true;
                }
                accepted_ = false;
                // Set before onDrop runs, so startDrag reports the drop whatever the handler does;
                // a target without onDrop still counts as taking it.
                current().dropped = true;
                drop->acceptProposedAction();
                const QPoint p = drop->position().toPoint();
                if (owner_.onDrop) guardedHandler(widget_, [&] { owner_.onDrop(current().source, p.x(), p.y()); });
                return true;
            }
            default: return false;
        }
    }

    DropTarget& owner_;
    QPointer<QWidget> widget_;
    bool accepted_ = false;  // the last move over the target was accepted
};

DropTarget::DropTarget(Control& target) : impl_(std::make_unique<Impl>(*this, target)) {}

DropTarget::~DropTarget() = default;

bool startDrag(Control& source) {
    Tdrag& d = current();
    // Also stops a handler or hook from starting a second drag within the first, which would
    // overwrite the shared token and source.
    if (d.source) return false;
    d.source = &source;
    d.token = newToken();
    d.dropped = false;
    // Resets the shared state on every way out, exceptions included. The return value below is
    // read before this destructor runs, so d.dropped is still intact there.
    struct Tend {
        ~Tend() { current() = Tdrag(); }
    } end;
    // Runs a copy, so the hook may call setDragHook while it is running without destroying itself.
    if (const DragHook hook = dragHook()) {
        hook();
    } else {
        auto* drag = new QDrag(widgetOf(source));  // freed by the toolkit once it has ended
        drag->setMimeData(dragData());
        // Blocks in a nested event loop until the drop or cancellation.
        drag->exec(Qt::CopyAction);
    }
    return d.dropped;
}

Control* dragSource() { return current().source; }

DragHook setDragHook(DragHook hook) { return std::exchange(dragHook(), std::move(hook)); }

bool dragOver(Control& target, int x, int y) {
    Tdrag& d = current();
    if (!d.source) return false;
    QWidget* widget = widgetOf(target);
    // The events only borrow the data, so it is freed here on return; a new object with the same
    // token serves each call.
    std::unique_ptr<QMimeData> data(dragData());
    const QPointF at(x, y);
    // Enter is sent only when the target changes, with a leave to the previous widget first.
    // Moving from A to B sends leave to A, then enter and move to B; another move over B sends the
    // move alone.
    if (d.entered != widget) {
        if (d.entered) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(d.entered, &leave);
        }
        d.entered = widget;
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
    }
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    return move.isAccepted();
}

bool dropOn(Control& target, int x, int y) {
    // This move sets the target's accepted_ at the drop's own position; without it the Drop event
    // would be ignored.
    if (!dragOver(target, x, y)) return false;
    std::unique_ptr<QMimeData> data(dragData());
    QDropEvent drop(QPointF(x, y), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widgetOf(target), &drop);
    // The drop ended the visit to this widget, so a further dragOver in the same drag starts with
    // an enter again.
    current().entered = nullptr;
    return drop.isAccepted();
}

}  // namespace plat
