/*
 * Gives a control a top-level window with frame, icon, opacity, mask and a modal run. Window state
 * is kept in the Qt widget behind widgetOf and read back from there, while the form itself holds
 * the modal result. A non-zero result leads from setModalResult to close, which fires onClose
 * through Closing and then hides the window.
 */
#include "platform/form.h"

#include <QIcon>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include "platform/qt_private.h"

namespace plat {

Form::Form(Control* owner) : Control(TopLevel{}, owner) {}

void Form::show() { setVisible(true); }

// onClose runs while the form is still visible, as hiding comes after it.
void Form::close() {
    Closing();
    setVisible(false);
}

void Form::Closing() {
    if (onClose) onClose(this);
}

void Form::setIcon(const Bitmap& icon) {
    widgetOf(*this)->setWindowIcon(QIcon(QPixmap::fromImage(icon.impl().pixels())));
}

bool Form::hasIcon() const { return !widgetOf(*this)->windowIcon().isNull(); }

void Form::setFrame(bool sizable, bool minimiseIcon, bool maximiseIcon) {
    QWidget& widget = *widgetOf(*this);
    // Setting window flags hides the widget, so its visibility is noted first and restored at the
    // end.
    const bool shown = widget.isVisible();
    // CustomizeWindowHint turns off the default title bar hints, leaving those named here.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (minimiseIcon) flags |= Qt::WindowMinimizeButtonHint;
    if (maximiseIcon) flags |= Qt::WindowMaximizeButtonHint;
    if (!sizable) flags |= Qt::MSWindowsFixedSizeDialogHint;
    widget.setWindowFlags(flags);
    widget.setProperty("qvSizable", sizable);
    if (shown) widget.show();
}

bool Form::sizable() const { return widgetOf(*this)->property("qvSizable").toBool(); }

bool Form::hasMinimiseIcon() const { return widgetOf(*this)->windowFlags() & Qt::WindowMinimizeButtonHint; }

bool Form::hasMaximiseIcon() const { return widgetOf(*this)->windowFlags() & Qt::WindowMaximizeButtonHint; }

void Form::setBorderless(bool stayOnTop) { setWindowStyle(true, stayOnTop); }

// A visible window is hidden by the new flags and not shown again here, so set the style before
// show().
void Form::setDialogStyle(bool stayOnTop) {
    QWidget& widget = *widgetOf(*this);
    widget.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          (stayOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()));
}

void Form::setToolWindowStyle() {
    widgetOf(*this)->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                    Qt::WindowDoesNotAcceptFocus);
}

void Form::bringToFront() { widgetOf(*this)->raise(); }

void Form::setOpacity(double opacity) { widgetOf(*this)->setWindowOpacity(opacity); }

double Form::opacity() const { return widgetOf(*this)->windowOpacity(); }

void Form::setMask(const Region& region) { widgetOf(*this)->setMask(region.impl().region); }

Region Form::mask() const {
    Region r;
    r.impl().region = widgetOf(*this)->mask();
    return r;
}

// Clearing the result first keeps an earlier run's value from being returned when the form closes
// without one.
int Form::ShowModal() {
    modalResult_ = 0;
    runModal();
    return modalResult_;
}

void Form::setModalResult(int result) {
    // Stored before closing, so an onClose handler already sees the new result; 0 is stored
    // without closing.
    modalResult_ = result;
    if (result != 0) close();
}

}  // namespace plat
