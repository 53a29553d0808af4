#pragma once
// The bases of the program's larger dialogs.
//
// TqvDialogue is a free-standing dialogue window holding one content control (win) that
// fills its client area. While the left button is down (the user dragging the frame) a
// resize is not applied but retried every 100 ms until the button is up. A dialogue is
// listed in dlgs from its creation until it is closed or freed; while the program is in the
// background its visible dialogues are hidden (flag 1) and shown again when it returns.
// Escape closes it.
//
// TqvTabPage is an own control with an optional title band above a tab strip; the strip's
// selections reach the page's doClick.
#include <string>

#include "foundation/i_base_control.h"

class Ttab;
class Ttabs;

class TqvDialogue : public TqvForm {
public:
    static constexpr unsigned menuClosedMessage = 0xB3E9;

    explicit TqvDialogue(plat::Control* aowner, bool withMaximize = false);
    ~TqvDialogue() override;

    plat::Control* win() const { return fwin; }
    // Parents the content into the dialogue and makes the border sizable; the content's
    // owner frees it.
    void setWin(plat::Control* value);

    TNotifyEvent onFree;

protected:
    void Resize() override;
    void Closing() override;
    void WndProc(plat::Message& message) override;
    // Escape closes the dialogue.
    void KeyDown(int& key, plat::ShiftState shift) override;

private:
    void resizeStep();
    void followActivation(bool active);

    plat::Control* fwin = nullptr;
    std::shared_ptr<void> activation;
};

class TqvTabPage : public TqvControl {
public:
    explicit TqvTabPage(plat::Control* aowner);

    Ttab* add(const std::string& name);
    // Called by the strip after every selection, with the selected tab.
    virtual void doClick(TObject* sender) = 0;

    TNotifyEvent onResize;
    int topMargin = 0;
    Ttabs* tabs;
    std::string title;
    bool supressResize = false;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    int stripTop() const;
};
