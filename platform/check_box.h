#pragma once
// Check boxes and radio buttons: the caption beside a box that the user checks; onClick
// fires when the user toggles it. The push button is clicked, never checked: onClick fires on
// each click.
#include <memory>

#include "platform/control.h"

namespace plat {

// What check boxes and radio buttons share.
class ButtonControl : public Control {
public:
    ~ButtonControl() override;
    bool checked() const;
    void setChecked(bool value);

protected:
    struct Native;
    ButtonControl(Control* parent, std::unique_ptr<Native> native);
    // After the box was checked or unchecked, by the user or by setChecked.
    virtual void Toggled(bool) {}

private:
    std::unique_ptr<Native> native_;
};

class CheckBox : public ButtonControl {
public:
    explicit CheckBox(Control* parent);
};

// Checking a radio button unchecks the other radio buttons on the same parent; clicking a
// checked one leaves it checked.
class RadioButton : public ButtonControl {
public:
    explicit RadioButton(Control* parent);

protected:
    void Toggled(bool checked) override;
};

class PushButton : public ButtonControl {
public:
    explicit PushButton(Control* parent);
};

}  // namespace plat
