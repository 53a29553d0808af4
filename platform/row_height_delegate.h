#pragma once
// Item views of the standard controls: every item as high as the control asks, and drawn by
// its owner first; included by platform sources only.
#include <QAbstractItemView>
#include <QStyledItemDelegate>

#include <functional>

#include "platform/canvas.h"
#include "platform/rect.h"

namespace plat {

class RowHeightDelegate : public QStyledItemDelegate {
public:
    explicit RowHeightDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

    // The height of each item: the one set, else the height the view's font gives.
    int rowHeight() const;
    // 0 goes back to the height of the font.
    void setRowHeight(int pixels);
    // The height of one row in pixels; 0 or less gives that row the height of every row.
    using Measure = std::function<int(int row)>;
    void setMeasure(Measure measure);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractItemView* view_;
    int height_ = 0;
    Measure measure_;
};

// Hands each item's painting to its owner first, on a canvas clipped to the item; an item
// the owner does not draw gets the toolkit's own face. What the drawing throws goes to the exception hook as the receiver's.
class OwnerDrawDelegate : public RowHeightDelegate {
public:
    // Draws the item of the row in the rectangle; false leaves it to the toolkit.
    using Draw = std::function<bool(Canvas&, int row, const Rect&, bool selected)>;
    OwnerDrawDelegate(QAbstractItemView* view, QObject* receiver, Draw draw)
        : RowHeightDelegate(view), receiver_(receiver), draw_(std::move(draw)) {}
    // The owner is gone: every item gets the toolkit's face.
    void detach() {
        draw_ = nullptr;
        setMeasure(nullptr);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QObject* receiver_;
    Draw draw_;
};

}  // namespace plat
