#pragma once
// Bases of the program's own controls and forms: the interface font and size, a last
// error, and progress with a sub-range.
#include <string>

#include "foundation/i_base_types.h"
#include "platform/control.h"
#include "platform/form.h"
#include "platform/timer.h"

class TqvControl : public plat::Control {
public:
    explicit TqvControl(plat::Control* aowner);
    ~TqvControl() override;

    int percent() const { return fpercent; }
    void setPercent(int value);
    const std::string& err() const { return ferr; }
    void setErr(const std::string& value);
    bool handpoint() const { return fhand; }
    void sethand(bool value);
    // Fires onReenter: pages refresh themselves when shown again.
    void reenter();
    // Ends any mouse capture or pressed state without running the click handlers.
    void takeMouse();

    TNotifyEvent onPercent;
    TNotifyEvent onReenter;
    int startPc = 0;
    int finishPC = 100;
    std::string key;
    bool withBackground = false;  // Paint fills the client area in the control's colour

protected:
    // Sets the interface font; with withBackground, fills around the visible children.
    void Paint(plat::Canvas& canvas) override;

    int fpercent = 0;
    bool fhand = false;
    std::string ferr;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class TqvForm : public plat::Form {
public:
    explicit TqvForm(plat::Control* aowner = nullptr);
    ~TqvForm() override;
    void takeMouse();

    plat::Timer* timer = nullptr;  // created by descendants, freed with the form
    int percent = 0;
    TNotifyEvent onPercent;
};
