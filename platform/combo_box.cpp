/*
 * Wraps Qt's combo box as a control that can draw and measure its rows and refuse keys and the
 * wheel. HookedCombo catches the widget's events and asks the control, falling back to Qt's own
 * handling; DrawItem serves both the closed box, through paintEvent, and the list, through the row
 * delegate. The widget and the delegate point back to the control, so its destructor detaches
 * both.
 */
#include "platform/combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QWheelEvent>

#include "platform/qt_private.h"
#include "platform/row_height_delegate.h"

namespace plat {

// A list of at most maxVisibleItems rows below the box, and not every item around the chosen
// one as some styles open it.
class ListBelowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The native combo box with its face, its list's opening and closing, keys and wheel handed
// to the control first.
class HookedCombo : public QComboBox {
public:
    explicit HookedCombo(ComboBox& owner) : owner_(&owner) {}
    void detach() { owner_ = nullptr; }
    // Tells a real closing from the hiding of a list that was never open, and answers
    // droppedDown().
    bool open = false;

    void showPopup() override {
        QComboBox::showPopup();
        // Set before the handlers run, so that droppedDown() is already true in them.
        open = true;
        if (!owner_) return;
        guardedHandler(this, [&] { owner_->DroppedDown(); });
        if (owner_->onDropDown) guardedHandler(this, [&] { owner_->onDropDown(owner_, true); });
    }
    // Also the toolkit's own closing: a pick, Escape, a click outside the list; not the
    // toolkit's hiding of a list that was never open, as when the box itself is hidden.
    void hidePopup() override {
        QComboBox::hidePopup();
        // The flag is cleared before the handlers run: one that closes the list again finds it
        // closed, and no second notice follows.
        const bool wasOpen = open;
        open = false;
        if (!owner_ || !wasOpen) return;
        guardedHandler(this, [&] { owner_->ClosedUp(); });
        if (owner_->onDropDown) guardedHandler(this, [&] { owner_->onDropDown(owner_, false); });
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        bool drawn = false;
        if (owner_)
            guardedHandler(this, [&] {
                // Painter and canvas end with this block, before QComboBox::paintEvent opens its
                // own painter: a widget takes only one at a time. The index is -1 when nothing is
                // chosen.
                QPainter painter(this);
                Canvas canvas = canvasOn(painter);
                drawn = owner_->DrawItem(canvas, currentIndex(), fromQRect(rect()), false);
            });
        if (!drawn) QComboBox::paintEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override {
        // A refused event is still accepted, as Qt would otherwise offer it to the parent widget,
        // which might scroll.
        if (!owner_ || owner_->WheelAllowed())
            QComboBox::wheelEvent(event);
        else
            event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!owner_ || owner_->KeysAllowed())
            QComboBox::keyPressEvent(event);
        else
            event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!owner_ || owner_->KeysAllowed())
            QComboBox::keyReleaseEvent(event);
        else
            event->accept();
    }

private:
    ComboBox* owner_;
};

struct ComboBox::Native {
    HookedCombo* box;
    OwnerDrawDelegate* rows;
};

ComboBox::ComboBox(Control* parent) : Control(parent) {
    auto* box = new HookedCombo(*this);
    auto* style = new ListBelowStyle;
    // setStyle does not take ownership; as the box's child, the style is deleted with it.
    style->setParent(box);
    box->setStyle(style);
    auto* rows = new OwnerDrawDelegate(box->view(), box, [this](Canvas& canvas, int row, const Rect& r, bool selected) {
        return DrawItem(canvas, row, r, selected);
    });
    rows->setMeasure([this, box](int row) {
        int pixels = 0;
        guardedHandler(box, [&] { pixels = MeasureItem(row); });
        return pixels;
    });
    box->setItemDelegate(rows);
    native_ = std::make_unique<Native>(Native{box, rows});
    setColour(0xFFFFFF);
    hostNativeWidget(*this, box, {QPalette::Button, QPalette::Base});
    // Qt emits activated only for the user's choice, also of the item already chosen, so
    // setItemIndex and setItems do not fire onChange.
    QObject::connect(box, &QComboBox::activated, box, [this] {
        if (onChange) onChange(this);
    });
}

// Once detached, the box no longer calls the control when it is painted or hidden, and with its
// signals blocked a choice cannot reach onChange through the captured pointer.
ComboBox::~ComboBox() {
    native_->box->detach();
    native_->rows->detach();
    native_->box->blockSignals(true);
}

int ComboBox::count() const { return native_->box->count(); }

bool ComboBox::droppedDown() const { return native_->box->open; }

// Takes the same path as the user's opening and closing, so the handlers fire here too; closing a
// list that is not open fires none.
void ComboBox::setDroppedDown(bool value) {
    if (value)
        native_->box->showPopup();
    else
        native_->box->hidePopup();
}

int ComboBox::dropDownCount() const { return native_->box->maxVisibleItems(); }

void ComboBox::setDropDownCount(int rows) { native_->box->setMaxVisibleItems(rows); }

int ComboBox::listTopIndex() const {
    // The row under a point just inside the view's corner; an empty list has none there and gives
    // 0.
    const QModelIndex top = native_->box->view()->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ComboBox::setListTopIndex(int index) {
    QAbstractItemView* view = native_->box->view();
    view->scrollTo(native_->box->model()->index(index, 0), QAbstractItemView::PositionAtTop);
}

std::vector<std::string> ComboBox::items() const {
    QStringList texts;
    for (int i = 0; i < native_->box->count(); ++i) texts << native_->box->itemText(i);
    return fromQStringList(texts);
}

std::string ComboBox::item(int index) const { return native_->box->itemText(index).toStdString(); }

void ComboBox::setItems(const std::vector<std::string>& items) {
    native_->box->clear();
    native_->box->addItems(toQStringList(items));
    // Qt chooses the first item when an empty box is filled; this leaves none chosen.
    native_->box->setCurrentIndex(-1);
}

int ComboBox::itemIndex() const { return native_->box->currentIndex(); }

// An index outside the items chooses none.
void ComboBox::setItemIndex(int index) { native_->box->setCurrentIndex(index); }

std::string ComboBox::text() const { return native_->box->currentText().toStdString(); }

int ComboBox::itemHeight() const { return native_->rows->rowHeight(); }

void ComboBox::setItemHeight(int pixels) { native_->rows->setRowHeight(pixels); }

bool ComboBox::editable() const { return native_->box->isEditable(); }

void ComboBox::setEditable(bool value) {
    HookedCombo* box = native_->box;
    // Also keeps the handler below from being connected twice to the same line edit, which would
    // fire onEditChange twice per change.
    if (value == box->isEditable()) return;
    box->setEditable(value);
    if (!value) return;
    // By default Enter would add the typed text to the items.
    box->setInsertPolicy(QComboBox::NoInsert);
    // textEdited comes from the user's typing, not from setEditText. Qt deletes the line edit when
    // editing is switched off, and the connection with it, so each switching on connects anew.
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [this, box] {
        if (onEditChange) guardedHandler(box, [this] { onEditChange(this); });
    });
}

std::string ComboBox::editText() const { return native_->box->currentText().toStdString(); }

void ComboBox::setEditText(const std::string& text) {
    if (native_->box->isEditable()) native_->box->setEditText(QString::fromStdString(text));
}

}  // namespace plat
