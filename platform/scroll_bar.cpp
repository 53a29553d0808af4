/*
 * Wraps the toolkit's scroll bar and turns its signals into two callbacks. Value changes go to
 * onScroll, whoever caused them. When onScrollCode is set, steps are cancelled and handed over as
 * codes, and the handler moves the bar through setPosition, which in turn fires onScroll.
 */
#include "platform/scroll_bar.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <optional>

#include "platform/qt_private.h"

namespace plat {

namespace {

// The cast holds because the constructor hosts a QScrollBar as the native widget.
QScrollBar& native(const Control& bar) { return *static_cast<QScrollBar*>(nativeWidgetOf(bar)); }

// The code of a step action; none for the others.
std::optional<ScrollCode> stepCode(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: return ScrollCode::LineUp;
        case QAbstractSlider::SliderSingleStepAdd: return ScrollCode::LineDown;
        case QAbstractSlider::SliderPageStepSub: return ScrollCode::PageUp;
        case QAbstractSlider::SliderPageStepAdd: return ScrollCode::PageDown;
        default: return std::nullopt;
    }
}

}  // namespace

ScrollBar::ScrollBar(Control* parent, bool horizontal) : Control(parent), horizontal_(horizontal) {
    auto* bar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical);
    hostNativeWidget(*this, bar, {});
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int value) {
        if (onScroll) onScroll(this, value);
    });
    // Emitted before the step reaches the value: the step is taken back and reported.
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [this, bar](int action) {
        if (!onScrollCode) return;
        // A thumb move is not taken back: the value follows the thumb, and EndScroll waits for the
        // release.
        if (action == QAbstractSlider::SliderMove) return onScrollCode(this, ScrollCode::ThumbTrack);
        const std::optional<ScrollCode> code = stepCode(action);
        if (!code) return;
        // At value 10 a line down has already put the slider position at 11; setting it back to 10
        // leaves the toolkit nothing to apply.
        bar->setSliderPosition(bar->value());
        onScrollCode(this, *code);
        onScrollCode(this, ScrollCode::EndScroll);
    });
    QObject::connect(bar, &QScrollBar::sliderReleased, bar, [this] {
        if (onScrollCode) onScrollCode(this, ScrollCode::EndScroll);
    });
}

void ScrollBar::setRange(int maximum, int pageSize) {
    maximum_ = maximum;
    QScrollBar& bar = native(*this);
    bar.setPageStep(pageSize);
    // With maximum 100 and page size 10 the positions run from 0 to 90; a page larger than the
    // maximum leaves only 0.
    bar.setRange(0, std::max(0, maximum - pageSize));
}

int ScrollBar::pageSize() const { return native(*this).pageStep(); }

int ScrollBar::position() const { return native(*this).value(); }

void ScrollBar::setPosition(int value) { native(*this).setValue(value); }

int ScrollBar::systemWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace plat
