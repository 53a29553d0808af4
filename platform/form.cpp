#include "platform/form.h"

#include <QWidget>

#include "platform/qt_private.h"

namespace plat {

Form::Form(Control* owner) : Control(TopLevel{}, owner) {}

void Form::show() { setVisible(true); }

void Form::close() { setVisible(false); }

void Form::setBorderless(bool stayOnTop) { setWindowStyle(true, stayOnTop); }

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

int Form::ShowModal() {
    modalResult_ = 0;
    runModal();
    return modalResult_;
}

void Form::setModalResult(int result) {
    modalResult_ = result;
    if (result != 0) close();
}

}  // namespace plat
