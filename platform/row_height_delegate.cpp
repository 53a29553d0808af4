#include "platform/row_height_delegate.h"

#include <QFontMetrics>

namespace plat {

int RowHeightDelegate::rowHeight() const {
    constexpr int kPadding = 2;  // above and below the text together
    return height_ > 0 ? height_ : QFontMetrics(view_->font()).height() + kPadding;
}

void RowHeightDelegate::setRowHeight(int pixels) {
    height_ = pixels;
    view_->doItemsLayout();
}

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight()};
}

}  // namespace plat
