/*
 * Wraps a QListWidget as a control and turns its events into virtual calls. Painting and measuring
 * reach DrawItem and MeasureItem through the row delegate, scrolling reaches Scrolled through the
 * scroll bar's signal, and mouse events on the viewport reach the mouse handlers through an event
 * filter. All these callbacks capture the ListBox, so the destructor cuts them before the object
 * goes. Selection and item texts are not copied here: each query asks the widget.
 */
#include "platform/list_box.h"

#include <QItemSelection>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <functional>

#include "platform/pointer.h"
#include "platform/qt_private.h"
#include "platform/row_height_delegate.h"

namespace plat {

namespace {

// Mouse presses, moves and releases on the items go to the list box's handlers, in its own
// client coordinates; the view still handles them (selection, scrolling).
class ItemMouseFilter : public QObject {
public:
    explicit ItemMouseFilter(std::function<void(QMouseEvent*)> seen) : seen_(std::move(seen)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease: seen_(static_cast<QMouseEvent*>(event)); break;
            default: break;
        }
        // False lets the event travel on to the view, which still selects and scrolls with it.
        return false;
    }

private:
    std::function<void(QMouseEvent*)> seen_;
};

// A button other than right or middle counts as left, including the NoButton value.
MouseButton itemButtonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton) return MouseButton::Right;
    if (button == Qt::MiddleButton) return MouseButton::Middle;
    return MouseButton::Left;
}

}  // namespace

// Plain pointers: deleting Native frees none of the three objects.
struct ListBox::Native {
    QListWidget* list;
    OwnerDrawDelegate* rows;
    QObject* mouse = nullptr;
};

ListBox::ListBox(Control* parent) : Control(parent) {
    auto* list = new QListWidget;
    auto* rows = new OwnerDrawDelegate(list, list, [this](Canvas& canvas, int row, const Rect& r, bool selected) {
        return DrawItem(canvas, row, r, selected);
    });
    // The 0 that pixels starts with stands for the common itemHeight, so a descendant that doesn't
    // override MeasureItem gets even rows.
    rows->setMeasure([this, list](int row) {
        int pixels = 0;
        guardedHandler(list, [&] { pixels = MeasureItem(row); });
        return pixels;
    });
    list->setItemDelegate(rows);
    native_ = std::make_unique<Native>(Native{list, rows});
    setColour(0xFFFFFF);
    hostNativeWidget(*this, list, {QPalette::Base});
    QObject::connect(list, &QListWidget::itemClicked, list, [this] { Click(); });
    // Listens to the bar's value and not to the wheel or keys, so scrolls made in code, such as by
    // setTopIndex, are heard too.
    QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, list,
                     [this] { guardedHandler(native_->list, [this] { Scrolled(); }); });
    auto* filter = new ItemMouseFilter([this](QMouseEvent* event) {
        guardedHandler(native_->list, [&] {
            // The event's position is relative to the viewport; handlers expect the control's
            // client coordinates, which differ by the viewport's offset within the control.
            const QPoint p = native_->list->viewport()->mapTo(widgetOf(*this), event->position().toPoint());
            const ShiftState shift = shiftOf(event->modifiers(), event->buttons());
            if (event->type() == QEvent::MouseMove) MouseMove(shift, p.x(), p.y());
            else if (event->type() == QEvent::MouseButtonRelease) MouseUp(itemButtonOf(event->button()), shift, p.x(), p.y());
            else MouseDown(itemButtonOf(event->button()), shift, p.x(), p.y());
            // A double click has already gone out as a MouseDown above; the left button's also
            // goes through WndProc as a message. The point is packed with x in the low 16 bits and
            // y in the high 16: (10, 20) becomes 20 * 65536 + 10 = 1310730.
            if (event->type() == QEvent::MouseButtonDblClick && event->button() == Qt::LeftButton) {
                Message message{wmLButtonDblClk, 0, (p.x() & 0xFFFF) | ((p.y() & 0xFFFF) << 16)};
                WndProc(message);
            }
        });
    });
    filter->setParent(list);
    // Mouse events of a scrolling view arrive at its viewport, so a filter on the list itself
    // would miss them.
    list->viewport()->installEventFilter(filter);
    native_->mouse = filter;
}

// Detaches the delegate, silences the signals and deletes the mouse filter first, because their
// callbacks would otherwise use a ListBox that is being destroyed.
ListBox::~ListBox() {
    native_->rows->detach();
    native_->list->blockSignals(true);
    native_->list->verticalScrollBar()->blockSignals(true);
    delete native_->mouse;
}

int ListBox::count() const { return native_->list->count(); }

bool ListBox::multiSelect() const { return native_->list->selectionMode() == QAbstractItemView::MultiSelection; }

void ListBox::setMultiSelect(bool value) {
    native_->list->setSelectionMode(value ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

bool ListBox::selected(int index) const {
    const QListWidgetItem* item = native_->list->item(index);
    // An index outside the items yields a null item and so counts as unselected.
    return item && item->isSelected();
}

void ListBox::setSelected(int index, bool value) {
    if (QListWidgetItem* item = native_->list->item(index)) item->setSelected(value);
}

void ListBox::setSelection(const std::vector<bool>& marks) {
    QItemSelection selection;
    // Marks beyond the last item are ignored; items beyond the last mark end up unselected.
    const int n = std::min(count(), static_cast<int>(marks.size()));
    for (int first = 0; first < n;) {
        if (!marks[static_cast<std::size_t>(first)]) {
            ++first;
            continue;
        }
        // Joins neighbouring marks into one range: marks 1, 1, 0, 1 give the ranges 0 to 1 and 3
        // to 3, so the selection holds two entries instead of three.
        int last = first;
        while (last + 1 < n && marks[static_cast<std::size_t>(last + 1)]) ++last;
        selection.select(native_->list->model()->index(first, 0), native_->list->model()->index(last, 0));
        first = last + 1;
    }
    // The clear and the new ranges are applied as one change; with no marks set this just clears
    // the selection.
    native_->list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

int ListBox::topIndex() const {
    // One pixel inside the viewport's corner, so a partly scrolled-off first row still counts as
    // the top one.
    const QModelIndex top = native_->list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ListBox::setTopIndex(int index) {
    if (QListWidgetItem* item = native_->list->item(index))
        native_->list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int ListBox::itemAtPos(int x, int y) const {
    QListWidget& list = *native_->list;
    const QModelIndex at = list.indexAt(list.viewport()->mapFrom(widgetOf(*this), QPoint(x, y)));
    return at.isValid() ? at.row() : -1;
}

int ListBox::itemAreaHeight() const { return native_->list->viewport()->height(); }

std::vector<std::string> ListBox::items() const {
    QStringList texts;
    for (int i = 0; i < native_->list->count(); ++i) texts << native_->list->item(i)->text();
    return fromQStringList(texts);
}

std::string ListBox::item(int index) const {
    const QListWidgetItem* entry = native_->list->item(index);
    return entry ? entry->text().toStdString() : std::string();
}

void ListBox::setItems(const std::vector<std::string>& items) {
    native_->list->clear();
    native_->list->addItems(toQStringList(items));
}

// The selected item: the view's current item can be set by focus alone.
int ListBox::itemIndex() const {
    const QModelIndexList selected = native_->list->selectionModel()->selectedIndexes();
    // With several items selected this is the first in the selection model's list, which need not
    // be the topmost row.
    return selected.isEmpty() ? -1 : selected.first().row();
}

// An index outside the items chooses none.
void ListBox::setItemIndex(int index) { native_->list->setCurrentRow(index); }

int ListBox::currentIndex() const { return native_->list->currentRow(); }

int ListBox::itemHeight() const { return native_->rows->rowHeight(); }

void ListBox::setItemHeight(int pixels) { native_->rows->setRowHeight(pixels); }

}  // namespace plat
