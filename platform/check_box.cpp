#include "platform/check_box.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt_private.h"

namespace plat {

namespace {

// A radio button that the user can only check. Its widget has no sibling buttons for the
// native exclusivity to work on: the control unchecks the other radio buttons itself.
class CheckingRadioButton : public QRadioButton {
public:
    CheckingRadioButton() { setAutoExclusive(false); }

protected:
    void nextCheckState() override { setChecked(true); }
};

}  // namespace

struct ButtonControl::Native {
    QAbstractButton* button;
    bool checkedAtPress = false;
};

ButtonControl::ButtonControl(Control* parent, std::unique_ptr<Native> native)
    : Control(parent), native_(std::move(native)) {
    QAbstractButton* button = native_->button;
    button->setAutoFillBackground(true);
    hostNativeWidget(*this, button, {QPalette::Button});
    QObject::connect(widgetOf(*this), &QWidget::windowTitleChanged, button, &QAbstractButton::setText);
    QObject::connect(button, &QAbstractButton::toggled, button, [this](bool checked) { Toggled(checked); });
    // A click that leaves a box's state as it was (on a checked radio button) is no click.
    QObject::connect(button, &QAbstractButton::pressed, button, [this] { native_->checkedAtPress = checked(); });
    QObject::connect(button, &QAbstractButton::clicked, button, [this] {
        if (!native_->button->isCheckable() || checked() != native_->checkedAtPress) Click();
    });
}

ButtonControl::~ButtonControl() = default;

bool ButtonControl::checked() const { return native_->button->isChecked(); }

void ButtonControl::setChecked(bool value) { native_->button->setChecked(value); }

CheckBox::CheckBox(Control* parent) : ButtonControl(parent, std::make_unique<Native>(Native{new QCheckBox})) {}

PushButton::PushButton(Control* parent) : ButtonControl(parent, std::make_unique<Native>(Native{new QPushButton})) {}

RadioButton::RadioButton(Control* parent)
    : ButtonControl(parent, std::make_unique<Native>(Native{new CheckingRadioButton})) {}

void RadioButton::Toggled(bool checked) {
    if (!checked || !parent()) return;
    for (Control* sibling : parent()->controls()) {
        auto* radio = dynamic_cast<RadioButton*>(sibling);
        if (radio && radio != this) radio->setChecked(false);
    }
}

}  // namespace plat
