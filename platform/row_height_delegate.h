#pragma once
// Item views of the standard controls: every item as high as the control asks; included by
// platform sources only.
#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace plat {

class RowHeightDelegate : public QStyledItemDelegate {
public:
    explicit RowHeightDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

    // The height of each item: the one set, else the height the view's font gives.
    int rowHeight() const;
    // 0 goes back to the height of the font.
    void setRowHeight(int pixels);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractItemView* view_;
    int height_ = 0;
};

}  // namespace plat
