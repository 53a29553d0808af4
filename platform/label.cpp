/*
 * Shows the control's caption through a hosted QLabel, which follows the control's window title by
 * signal, so a later caption change needs no code here.
 */
#include "platform/label.h"

#include <QLabel>

#include "platform/qt_private.h"

namespace plat {

Label::Label(Control* parent) : Control(parent) {
    auto* label = new QLabel;
    label->setAutoFillBackground(true);
    hostNativeWidget(*this, label, {QPalette::Window});
    QObject::connect(widgetOf(*this), &QWidget::windowTitleChanged, label, &QLabel::setText);
}

}  // namespace plat
