#include "platform/list_box.h"

#include <QListWidget>

#include "platform/qt_private.h"
#include "platform/row_height_delegate.h"

namespace plat {

struct ListBox::Native {
    QListWidget* list;
    RowHeightDelegate* rows;
};

ListBox::ListBox(Control* parent) : Control(parent) {
    auto* list = new QListWidget;
    auto* rows = new RowHeightDelegate(list);
    list->setItemDelegate(rows);
    native_ = std::make_unique<Native>(Native{list, rows});
    setColour(0xFFFFFF);
    hostNativeWidget(*this, list, {QPalette::Base});
    QObject::connect(list, &QListWidget::itemClicked, list, [this] { Click(); });
}

ListBox::~ListBox() = default;

std::vector<std::string> ListBox::items() const {
    QStringList texts;
    for (int i = 0; i < native_->list->count(); ++i) texts << native_->list->item(i)->text();
    return fromQStringList(texts);
}

void ListBox::setItems(const std::vector<std::string>& items) {
    native_->list->clear();
    native_->list->addItems(toQStringList(items));
}

// The selected item: the view's current item can be set by focus alone.
int ListBox::itemIndex() const {
    const QModelIndexList selected = native_->list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// An index outside the items chooses none.
void ListBox::setItemIndex(int index) { native_->list->setCurrentRow(index); }

int ListBox::itemHeight() const { return native_->rows->rowHeight(); }

void ListBox::setItemHeight(int pixels) { native_->rows->setRowHeight(pixels); }

}  // namespace plat
