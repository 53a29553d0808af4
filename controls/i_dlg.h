#pragma once
// The page-dialog host (TQVdlg): a hidden, stay-on-top modal form that borrows a page for
// one modal show, sizes itself around it and adds a row of up to five buttons under it;
// and TQVdlgLite, a borderless host without buttons.
//
// While a dialog is shown and another program takes the activation, the dialog moves one
// screen width to the right, off the screen, and back when the program is active again.
// (A screen saver starting does not close it: the desktop tells programs nothing of it.)
//
// Course of a show (state): 0 idle; 1 onPreShow runs (sender: the dialog); 2 the modal
// loop; 3 onFinish runs, then onResult for OK (sender: the page); 0 again, and the page is
// handed back unparented when releaseWindow is set. However the show ends, an exception of
// an event included, the state returns to 0, the form is hidden and the page is released
// before the caller sees the result or the exception.
//
// The host is a top-level window of its own: it takes no window owner, because its usual
// owner is the very page it hosts; whoever made it frees it (the page, as a rule).
#include <functional>
#include <memory>

#include "foundation/i_base_types.h"
#include "platform/application.h"
#include "platform/form.h"

class Tbutton;

class TQVdlg : public plat::Form {
public:
    explicit TQVdlg(TObject* aowner = nullptr);
    ~TQVdlg() override;

    // The dialog's outer top-left corner at (box.left, box.bottom), screen coordinates.
    int showModal(const plat::Rect& box, plat::Control* win);
    // Just below the control.
    int showModal(plat::Control& but, plat::Control* win);
    // Left at a half and top at a third of the screen's room beside the page.
    int showModal(plat::Control* win);
    // The sizing step again, for a page that changed its size while shown.
    void reSize();
    void cancel() { setModalResult(2); }
    void ok() { setModalResult(1); }

    plat::Control* fwin = nullptr;
    int state = 0;
    TNotifyEvent onPreShow, onResult, onFinish;
    int minwidth = 100;
    Tbutton* okbut = nullptr;
    Tbutton* cancelBut = nullptr;
    Tbutton* noBut = nullptr;
    Tbutton* yesBut = nullptr;
    Tbutton* retryBut = nullptr;
    double magnify;
    bool releaseWindow = true;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    class TshowScope;
    void layoutButtons();
    // Off the screen to the right while another program is active, and back.
    void activationChanged(bool active);
    plat::Application::Subscription activation_;
    bool movedAway_ = false;
};

class TQVdlgLite : public plat::Form {
public:
    explicit TQVdlgLite(TObject* aowner = nullptr);
    ~TQVdlgLite() override;
    // Hosts the page at (0, 0) until the modal result is set, then gives it back its parent
    // and position.
    int showModal(plat::Control* win);

    plat::Control* fwin = nullptr;
    TNotifyEvent onstart;  // replaces the start step: the page takes the mouse and the focus

private:
    void start();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The modal result of a form that was closed without one: Cancel.
int closedFormResult(int result);
