/*
 * Settles the height of item view rows and lets an owner's function paint an item before the
 * toolkit does. A positive measured height wins, then the fixed one, then the font's; changing
 * either source lays the view out again.
 */
#include "platform/row_height_delegate.h"

#include <QFontMetrics>

#include "platform/qt_private.h"

namespace plat {

int RowHeightDelegate::rowHeight() const {
    constexpr int kPadding = 2;  // above and below the text together
    return height_ > 0 ? height_ : QFontMetrics(view_->font()).height() + kPadding;
}

void RowHeightDelegate::setRowHeight(int pixels) {
    height_ = pixels;
    view_->doItemsLayout();
}

void RowHeightDelegate::setMeasure(Measure measure) {
    measure_ = std::move(measure);
    view_->doItemsLayout();
}

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Only the height is replaced; the width stays the toolkit's.
    const int measured = measure_ ? measure_(index.row()) : 0;
    return {QStyledItemDelegate::sizeHint(option, index).width(), measured > 0 ? measured : rowHeight()};
}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Stays false without a draw function, or when it throws before returning a result, so the
    // toolkit's painting follows.
    bool drawn = false;
    if (draw_)
        guardedHandler(receiver_, [&] {
            Canvas canvas = canvasOn(*painter, QRegion(option.rect));
            drawn = draw_(canvas, index.row(), fromQRect(option.rect), option.state & QStyle::State_Selected);
        });
    if (!drawn) RowHeightDelegate::paint(painter, option, index);
}

}  // namespace plat
