/*
 * Shows a borrowed page inside a modal window and turns the way that window closes into a result
 * number. The two shorter showModal overloads of TQVdlg work out a box and pass it to the first,
 * which parents the page, sizes the window through reSize and blocks in ShowModal. Positions come
 * from the layout functions, which know only numbers; layoutButtons copies their answers back to
 * the real buttons. Both hosts leave the clean-up to a local guard object, so it also happens when
 * an event handler throws. TQVdlgLite has no button row and starts its page from a timer.
 */
#include "controls/i_dlg.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dlglayout.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/timer.h"

namespace {

constexpr int mrCancel = 2;

Tbutton* dialogButton(TQVdlg& dlg, const std::string& caption, int result) {
    auto* b = new Tbutton(&dlg);
    b->setCaption(caption);
    b->modalResult = result;
    return b;
}

// The values follow the field order of TrowButton, so a change there must be made here too; left
// stays 0 until layoutButtonRow fills it.
TrowButton rowButton(const Tbutton& b) { return {!b.caption().empty(), b.visible(), b.width(), 0}; }

}  // namespace

// Turns 0 into 2 and passes other results through, so a 6 from the Yes button stays 6.
int closedFormResult(int result) { return result == 0 ? mrCancel : result; }

// Ends a show whatever way it ends: state 0, the form hidden, the page released.
class TQVdlg::TshowScope {
public:
    TshowScope(TQVdlg& dlg, plat::Control* win) : dlg_(dlg), win_(win) {}
    ~TshowScope() {
        dlg_.state = 0;
        // The form may not be visible here, for instance when onPreShow threw before ShowModal was
        // reached.
        if (dlg_.visible()) dlg_.close();
        plat::Application::hideHint();
        // With releaseWindow off the page stays a child and fwin keeps pointing at it.
        if (!dlg_.releaseWindow) return;
        win_->setParent(nullptr);
        dlg_.fwin = nullptr;
    }
    TshowScope(const TshowScope&) = delete;
    TshowScope& operator=(const TshowScope&) = delete;

private:
    TQVdlg& dlg_;
    plat::Control* win_;
};

TQVdlg::TQVdlg(TObject*) : plat::Form(nullptr), magnify(defaultMagnify) {
    setVisible(false);
    setDialogStyle(true);
    setBounds(-600, 100, 400, 300);
    setColour(dlgColour);
    okbut = dialogButton(*this, os->wd("general", "OK"), 1);
    cancelBut = dialogButton(*this, os->wd("general", "Cancel"), 2);
    // These three start without a caption, and layoutButtonRow hides them until a caller gives
    // them one.
    noBut = dialogButton(*this, "", 7);
    yesBut = dialogButton(*this, "", 6);
    retryBut = dialogButton(*this, "", 4);
    addDlg(this);
    activation_ = plat::Application::onActivationChange([this](bool active) { activationChanged(active); });
}

// Acts when active equals movedAway_, which means a loss while in place or a return while away; a
// repeated notice does nothing. On a screen 1920 wide, left 300 becomes 2220 and then 300 again.
void TQVdlg::activationChanged(bool active) {
    if (!visible() || active != movedAway_) return;
    movedAway_ = !active;
    const int shift = active ? -plat::screenRect().width() : plat::screenRect().width();
    const plat::Rect b = boundsRect();
    setBounds(b.left + shift, b.top, b.width(), b.height());
}

TQVdlg::~TQVdlg() {
    // Takes out a page that is still a child here, such as one kept by releaseWindow off, and
    // leaves alone a page that has moved to another parent.
    if (fwin && fwin->parent() == this) fwin->setParent(nullptr);
    removeDlg(this);
}

int TQVdlg::showModal(const plat::Rect& box, plat::Control* win) {
    fwin = win;
    // A show that ended while the form was moved away leaves the flag set, so it is reset before
    // the new position is given.
    movedAway_ = false;
    const plat::Rect b = boundsRect();
    setBounds(box.left, box.bottom, b.width(), b.height());
    win->setParent(this);
    // Stands before the first event, so a throw from onPreShow or any later step runs the
    // clean-up; on a normal return it runs after the result is fixed.
    TshowScope scope(*this, win);
    state = 1;
    if (onPreShow) onPreShow(this);
    state = 2;
    // Comes after onPreShow, so that a page size, caption or magnify changed by that handler
    // counts.
    reSize();
    const int result = closedFormResult(ShowModal());
    state = 3;
    if (onFinish) onFinish(win);
    // Result 1 alone leads to onResult; Yes, No and Retry are told to the caller by the return
    // value.
    if (result == 1 && onResult) onResult(win);
    return result;
}

int TQVdlg::showModal(plat::Control& but, plat::Control* win) {
    const plat::Rect b = but.boundsRect();
    // A control without a parent has its bounds taken as screen coordinates already.
    const plat::Point topLeft = but.parent() ? but.parent()->clientToScreen({b.left, b.top}) : plat::Point{b.left, b.top};
    return showModal(plat::Rect{topLeft.x, topLeft.y, topLeft.x + b.width(), topLeft.y + b.height()}, win);
}

int TQVdlg::showModal(plat::Control* win) {
    const plat::Rect screen = plat::screenRect();
    const plat::Point p = centredOnScreen(screen.width(), screen.height(), win->width(), win->height());
    // The box has no height, so its bottom, which becomes the top of the dialog, is p.y itself.
    return showModal(plat::Rect{p.x, p.y, p.x, p.y}, win);
}

void TQVdlg::reSize() {
    if (!fwin) return;
    const int w = hostedPageWidth(fwin->width(), minwidth);
    // One pixel stays free on each side of the page, which is placed at x 1 below: a page 300 wide
    // gets 302.
    const int clientWidth = w + 2;
    const int clientHeight = os->gp(24.0 * magnify) + fwin->height() + 3;
    const int frame = plat::captionHeight() + 2 * plat::frameBorderHeight();
    const plat::Rect b = boundsRect();
    // The work-area test uses the height with caption and borders, while setBounds gets the height
    // without them.
    const plat::Rect outer =
        keptInWorkArea({b.left, b.top, b.left + clientWidth, b.top + clientHeight + frame}, os->workarea());
    setBounds(outer.left, outer.top, clientWidth, clientHeight);
    // Called whether or not setBounds changed the size, so new captions are laid out too.
    layoutButtons();
    bringToFront();
    fwin->setBounds(1, 2, w, fwin->height());
    fwin->setVisible(true);
}

void TQVdlg::Resize() {
    if (okbut) layoutButtons();  // not before the buttons are made
}

void TQVdlg::layoutButtons() {
    {
        const TscopedValue<double> magnification(os->ffontMagnification, os->ffontMagnification);
        for (Tbutton* b : {okbut, cancelBut, noBut, yesBut, retryBut}) {
            b->magnify = magnify;
            b->setCaption(b->caption());
        }
    }
    const int top = height() - os->gp(22), h = os->gp(20);
    // Widths are read after the loop above, which sets magnify and the captions again.
    TrowButton ok = rowButton(*okbut), cancel = rowButton(*cancelBut);
    TrowButton no = rowButton(*noBut), yes = rowButton(*yesBut), retry = rowButton(*retryBut);
    layoutButtonRow(width(), os->gp(4), ok, cancel, {&no, &yes, &retry});
    const std::pair<Tbutton*, TrowButton*> placed[] = {
        {okbut, &ok}, {cancelBut, &cancel}, {noBut, &no}, {yesBut, &yes}, {retryBut, &retry}};
    for (const auto& [button, row] : placed) {
        button->setBounds(row->left, top, button->width(), h);
        button->setVisible(row->visible);
    }
}

void TQVdlg::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(colour());
    canvas.fillRect(clientRect());
    canvas.setPenColour(0xFF0000);
    // The line lies at y 0 and stays in view because the page starts at y 2.
    canvas.polyline({{0, 0}, {width(), 0}});
}

TQVdlgLite::TQVdlgLite(TObject*) : plat::Form(nullptr) {
    setVisible(false);
    setBorderless(false);
}

TQVdlgLite::~TQVdlgLite() {
    if (fwin && fwin->parent() == this) fwin->setParent(nullptr);
}

namespace {

// Gives the page back its former parent and place, however the show ends.
class TgiveBack {
public:
    TgiveBack(plat::Control* win, plat::Control*& hosted)
        : win_(win), hosted_(hosted), parent_(win->parent()), former_(win->boundsRect()) {}
    ~TgiveBack() {
        // Start may have given the page the mouse, so the capture goes first; the bounds follow
        // the parent they belong to.
        win_->setMouseCapture(false);
        win_->setParent(parent_);
        win_->setBounds(former_.left, former_.top, former_.width(), former_.height());
        hosted_ = nullptr;
    }
    TgiveBack(const TgiveBack&) = delete;
    TgiveBack& operator=(const TgiveBack&) = delete;

private:
    plat::Control* win_;
    plat::Control*& hosted_;
    plat::Control* parent_;
    plat::Rect former_;
};

}  // namespace

int TQVdlgLite::showModal(plat::Control* win) {
    // Must come before setParent and setBounds, since it notes the parent and place the page has
    // now.
    TgiveBack giveBack(win, fwin);
    fwin = win;
    win->setParent(this);
    win->setBounds(0, 0, win->width(), win->height());
    // Set before ShowModal blocks, so start runs during the show. The weak pointer covers a host
    // that is gone by then, and fwin is null once the show has ended.
    plat::Timer::singleShot(20, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired() && fwin) start();
    });
    return closedFormResult(ShowModal());
}

void TQVdlgLite::start() {
    if (onstart) return onstart(this);
    fwin->setMouseCapture(true);
    fwin->setFocus();
}
