#include "platform/combo_box.h"

#include <QComboBox>

#include "platform/qt_private.h"
#include "platform/row_height_delegate.h"

namespace plat {

struct ComboBox::Native {
    QComboBox* box;
    RowHeightDelegate* rows;
};

ComboBox::ComboBox(Control* parent) : Control(parent) {
    auto* box = new QComboBox;
    auto* rows = new RowHeightDelegate(box->view());
    box->setItemDelegate(rows);
    native_ = std::make_unique<Native>(Native{box, rows});
    setColour(0xFFFFFF);
    hostNativeWidget(*this, box, {QPalette::Button, QPalette::Base});
    QObject::connect(box, &QComboBox::activated, box, [this] {
        if (onChange) onChange(this);
    });
}

ComboBox::~ComboBox() = default;

std::vector<std::string> ComboBox::items() const {
    QStringList texts;
    for (int i = 0; i < native_->box->count(); ++i) texts << native_->box->itemText(i);
    return fromQStringList(texts);
}

void ComboBox::setItems(const std::vector<std::string>& items) {
    native_->box->clear();
    native_->box->addItems(toQStringList(items));
    native_->box->setCurrentIndex(-1);
}

int ComboBox::itemIndex() const { return native_->box->currentIndex(); }

// An index outside the items chooses none.
void ComboBox::setItemIndex(int index) { native_->box->setCurrentIndex(index); }

std::string ComboBox::text() const { return native_->box->currentText().toStdString(); }

int ComboBox::itemHeight() const { return native_->rows->rowHeight(); }

void ComboBox::setItemHeight(int pixels) { native_->rows->setRowHeight(pixels); }

}  // namespace plat
