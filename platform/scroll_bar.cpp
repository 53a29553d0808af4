#include "platform/scroll_bar.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "platform/qt_private.h"

namespace plat {

struct ScrollBar::Native {
    QScrollBar* bar;
};

ScrollBar::ScrollBar(Control* parent) : Control(parent), native_(std::make_unique<Native>(Native{new QScrollBar(Qt::Vertical)})) {
    QScrollBar* bar = native_->bar;
    bar->setRange(0, 0);
    hostNativeWidget(*this, bar, {});
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this] {
        if (onChange) onChange(this);
    });
}

ScrollBar::~ScrollBar() { native_->bar->blockSignals(true); }

void ScrollBar::setRange(int max, int pageSize) {
    native_->bar->setPageStep(std::max(pageSize, 1));
    native_->bar->setMaximum(std::max(0, pageSize > 0 ? max - pageSize + 1 : max));
}

int ScrollBar::position() const { return native_->bar->value(); }

void ScrollBar::setPosition(int value) { native_->bar->setValue(value); }

int ScrollBar::standardWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace plat
