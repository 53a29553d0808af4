/*
 * Opens one tree item's first column for editing and settles the result. edit() remembers the item
 * and its text, changed() offers a differing text to accept_ and restores the old one on refusal,
 * and closed() makes the item read-only again. Flag and text changes made here also raise
 * itemChanged, so quiet_ is held true around them.
 */
#include "platform/item_rename.h"

#include <QAbstractItemDelegate>
#include <QTreeWidget>

#include "platform/qt_private.h"

namespace plat {

ItemRename::ItemRename(QTreeWidget& widget, bool& quiet, Accept accept)
    : widget_(widget), quiet_(quiet), accept_(std::move(accept)) {
    QObject::connect(&widget, &QTreeWidget::itemChanged, &widget, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) changed(item);
    });
    QObject::connect(widget.itemDelegate(), &QAbstractItemDelegate::closeEditor, &widget, [this] { closed(); });
}

void ItemRename::edit(QTreeWidgetItem* item) {
    if (!item) return;
    quiet_ = true;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    quiet_ = false;
    edited_ = item;
    // Taken before the editor opens, as changed() compares with it and puts it back.
    before_ = item->text(0);
    widget_.editItem(item, 0);
}

void ItemRename::changed(QTreeWidgetItem* item) {
    if (quiet_ || item != edited_ || item->text(0) == before_) return;
    guardedHandler(&widget_, [&] {
        if (accept_(item, item->text(0).toStdString())) return;
        quiet_ = true;
        item->setText(0, before_);
        quiet_ = false;
    });
}

void ItemRename::closed() {
    QTreeWidgetItem* item = edited_;
    edited_ = nullptr;
    if (!item) return;
    quiet_ = true;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    quiet_ = false;
}

}  // namespace plat
