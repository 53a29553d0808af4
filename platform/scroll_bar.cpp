#include "platform/scroll_bar.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include "platform/qt_private.h"

namespace plat {

namespace {

QScrollBar& native(const Control& bar) { return *static_cast<QScrollBar*>(nativeWidgetOf(bar)); }

}  // namespace

ScrollBar::ScrollBar(Control* parent) : Control(parent) {
    auto* bar = new QScrollBar(Qt::Vertical);
    hostNativeWidget(*this, bar, {});
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int value) {
        if (onScroll) onScroll(this, value);
    });
}

void ScrollBar::setRange(int maximum, int pageSize) {
    maximum_ = maximum;
    QScrollBar& bar = native(*this);
    bar.setPageStep(pageSize);
    bar.setRange(0, std::max(0, maximum - pageSize));
}

int ScrollBar::pageSize() const { return native(*this).pageStep(); }

int ScrollBar::position() const { return native(*this).value(); }

void ScrollBar::setPosition(int value) { native(*this).setValue(value); }

int ScrollBar::systemWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace plat
