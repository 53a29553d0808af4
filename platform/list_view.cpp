/*
 * Builds a report list on a QTreeWidget whose top-level items are the rows, addressed by index.
 * User actions arrive as Qt signals and go on to SelectionChanged, HoverChanged and Renamed, while
 * CellDelegate offers each cell to DrawCell before the toolkit paints it. The quiet flag is shared
 * with ItemRename by reference: code that alters items or the selection raises it, so that only
 * the user's changes are reported. Callbacks capture the ListView, so the delegate is detached and
 * the list silenced on destruction.
 */
#include "platform/list_view.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>

#include "platform/bitmap.h"
#include "platform/canvas.h"

#include "platform/item_rename.h"
#include "platform/qt_private.h"
#include "platform/theme_icons.h"

namespace plat {

namespace {

// Right and bottom are exclusive here, whereas QRect::right() is the last pixel inside: left 10
// with width 5 gives 15, not 14.
Rect rectOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

constexpr QRgb kGridColour = 0xD8D8D8;

// Hands each cell's painting to the view's owner first (the toolkit's face where it draws
// none), then draws the grid lines along the cell's right and bottom edges.
class CellDelegate : public QStyledItemDelegate {
public:
    using Draw = std::function<bool(Canvas&, int row, int column, const Rect&, bool selected)>;
    CellDelegate(QTreeWidget* list, Draw draw) : QStyledItemDelegate(list), list_(list), draw_(std::move(draw)) {}
    // The owner is gone: every cell gets the toolkit's face.
    void detach() { draw_ = nullptr; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Stays false when there is no owner or the owner declines, and the toolkit then paints
        // the cell.
        bool drawn = false;
        if (draw_)
            guardedHandler(list_, [&] {
                const Rect cell = fromQRect(option.rect);
                // The canvas is limited to the cell, so an owner's drawing cannot spill over its
                // neighbours.
                Canvas canvas = canvasOn(*painter, QRegion(option.rect));
                canvas.intersectClipRect(cell);
                drawn = draw_(canvas, index.row(), index.column(), cell, option.state & QStyle::State_Selected);
            });
        if (!drawn) QStyledItemDelegate::paint(painter, option, index);
        const QRect& r = option.rect;
        painter->save();
        painter->setPen(QColor(kGridColour));
        // Drawn after the content so that the grid stays visible over it. QRect's corner points
        // lie inside the cell, which keeps both lines within its own area.
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }

private:
    QTreeWidget* list_;
    Draw draw_;
};

}  // namespace

struct ListView::Native {
    QTreeWidget* list;
    CellDelegate* cells = nullptr;
    bool quiet = false;  // changes made in code, not by the user
    std::unique_ptr<ItemRename> rename;

    // Null for an index outside the rows; callers test for it, so a bad index does nothing or
    // gives an empty result.
    QTreeWidgetItem* item(int index) const { return index < 0 ? nullptr : list->topLevelItem(index); }
};

ListView::ListView(Control* parent) : Control(parent), native_(std::make_unique<Native>()) {
    auto* list = new QTreeWidget;
    native_->list = list;
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Lets the view take one row's height for all instead of measuring each, which matters for
    // long lists.
    list->setUniformRowHeights(true);
    list->setIconSize(QSize(16, 16));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Clicks and keys open no editor; an edit begins only through editItem.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, the view hears mouse moves only while a button is down, and hover changes
    // would be missed.
    list->setMouseTracking(true);
    native_->cells = new CellDelegate(list, [this](Canvas& canvas, int row, int column, const Rect& r, bool selected) {
        return DrawCell(canvas, row, column, r, selected);
    });
    list->setItemDelegate(native_->cells);
    setColour(0xFFFFFF);
    hostNativeWidget(*this, list, {QPalette::Base});
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [this] {
        // Selection changes during an edit are held back as well as those made in code. The rename
        // object is created last in this constructor, before there are any rows to select.
        if (!native_->quiet && !native_->rename->editing()) guardedHandler(native_->list, [&] { SelectionChanged(); });
    });
    QObject::connect(list, &QTreeWidget::itemEntered, list, [this](QTreeWidgetItem* item) {
        guardedHandler(native_->list, [&] { HoverChanged(native_->list->indexOfTopLevelItem(item)); });
    });
    // Raised when the mouse moves onto the viewport's empty area, which is reported as no row.
    QObject::connect(list, &QTreeWidget::viewportEntered, list, [this] {
        guardedHandler(native_->list, [&] { HoverChanged(-1); });
    });
    // Translates the item into its row index for Renamed, whose answer decides whether the new
    // caption stays.
    native_->rename = std::make_unique<ItemRename>(*list, native_->quiet, [this](QTreeWidgetItem* item, const std::string& text) {
        return Renamed(native_->list->indexOfTopLevelItem(item), text);
    });
}

// The widget is not deleted here, so it must stop calling back into this object first.
ListView::~ListView() {
    native_->cells->detach();
    native_->list->blockSignals(true);
}

void ListView::setColumns(const std::vector<Column>& columns) {
    QTreeWidget& list = *native_->list;
    list.setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const Column& c : columns) captions << QString::fromStdString(c.caption);
    list.setHeaderLabels(captions);
    // Widths are set after the column count, since a column has to exist before it is sized.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) list.setColumnWidth(i, columns[i].width);
}

int ListView::addItem(const std::string& caption, bool folderImage, const std::vector<std::string>& texts) {
    auto* item = new QTreeWidgetItem;
    native_->quiet = true;
    item->setText(0, QString::fromStdString(caption));
    if (folderImage) item->setIcon(0, themeIcon("folder"));
    // Column 0 holds the caption, so texts[0] goes to column 1, texts[1] to column 2 and so on.
    for (std::size_t i = 0; i < texts.size(); ++i) item->setText(static_cast<int>(i) + 1, QString::fromStdString(texts[i]));
    native_->list->addTopLevelItem(item);
    native_->quiet = false;
    return native_->list->topLevelItemCount() - 1;
}

void ListView::clear() {
    native_->quiet = true;
    // Must come before the items are deleted, or the rename would keep a pointer to a freed item.
    native_->rename->forgetAll();
    native_->list->clear();
    native_->quiet = false;
}

int ListView::count() const { return native_->list->topLevelItemCount(); }

std::string ListView::caption(int index) const { return text(index, 0); }

std::string ListView::text(int index, int column) const {
    const QTreeWidgetItem* item = native_->item(index);
    return item ? item->text(column).toStdString() : std::string();
}

bool ListView::multiSelect() const {
    return native_->list->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListView::setMultiSelect(bool value) {
    native_->list->setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool ListView::selected(int index) const {
    const QTreeWidgetItem* item = native_->item(index);
    return item && item->isSelected();
}

void ListView::setSelected(int index, bool value) {
    QTreeWidgetItem* item = native_->item(index);
    if (!item) return;
    native_->quiet = true;
    // In single selection the earlier row is dropped first, so that at most one stays selected.
    if (value && !multiSelect()) native_->list->clearSelection();
    item->setSelected(value);
    // Moves the focus to the row as well; NoUpdate keeps that from altering the selection just
    // made.
    if (value) native_->list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    native_->quiet = false;
}

// Walks the rows from the top, so the indexes come back in ascending order whatever order the user
// chose them in.
std::vector<int> ListView::selectedItems() const {
    std::vector<int> rows;
    for (int i = 0; i < count(); ++i)
        if (native_->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

int ListView::currentItem() const { return native_->list->indexOfTopLevelItem(native_->list->currentItem()); }

void ListView::clearSelection() {
    native_->quiet = true;
    native_->list->clearSelection();
    native_->quiet = false;
}

void ListView::scrollTo(int index) {
    if (QTreeWidgetItem* item = native_->item(index)) native_->list->scrollToItem(item);
}

void ListView::editItem(int index) { native_->rename->edit(native_->item(index)); }

bool ListView::editing() const { return native_->rename->editing(); }

Rect ListView::itemRect(int index) const {
    QTreeWidget& list = *native_->list;
    QTreeWidgetItem* item = native_->item(index);
    if (!item) return {};
    // visualItemRect is relative to the viewport, so it is shifted by the viewport's origin within
    // the control. itemAt converts the other way.
    return rectOf(list.visualItemRect(item).translated(list.viewport()->mapTo(widgetOf(*this), QPoint())));
}

int ListView::itemAt(int x, int y) const {
    QTreeWidget& list = *native_->list;
    const QPoint at = list.viewport()->mapFrom(widgetOf(*this), QPoint(x, y));
    // No item at the point gives a null pointer, which is not found among the rows and so yields
    // -1.
    return list.indexOfTopLevelItem(list.itemAt(at));
}

void ListView::invalidateItem(int index) {
    QTreeWidget& list = *native_->list;
    if (QTreeWidgetItem* item = native_->item(index)) {
        const QRect row = list.visualItemRect(item);
        // Spans the viewport's full width, so the strip to the right of the last column is
        // repainted too.
        list.viewport()->update(QRect(0, row.top(), list.viewport()->width(), row.height()));
    }
}

const Bitmap& ListView::folderImage() {
    // Made at the first call and kept for the program's life, so a later change of icon theme does
    // not show in it.
    static const Bitmap image = [] {
        Bitmap bitmap;
        bitmap.impl().image = themeIcon("folder").pixmap(16, 16).toImage();
        return bitmap;
    }();
    return image;
}

}  // namespace plat
