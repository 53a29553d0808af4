#pragma once
// The main window's own menu bar (TQVmenuBar) and its flat buttons (TQVmenuButton).
//
// The bar shows one button per visible top-level item of the window's main menu. A click on
// a button opens a copy of that item's sub-menu below it, drawn by the bar; while it is open
// a 50 ms timer watches the mouse, and moving onto another button switches to that button's
// menu without a click. Choosing a copied item runs the main-menu item's click with that
// item as sender.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"
#include "platform/popup_menu.h"
#include "platform/rect.h"
#include "platform/timer.h"

namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

class TQVmenuButton : public TqvControl {
public:
    explicit TQVmenuButton(plat::Control* aowner);
    ~TQVmenuButton() override;

    // The caption may hold one "&" before the accelerator letter.
    const std::string& cap() const { return fcap; }
    void setcap(const std::string& value);
    bool down() const { return fdown; }
    void setdown(bool value);
    void redraw();
    // The drawn face.
    const plat::Bitmap& face() const { return *bm; }

    plat::MenuItem* mi = nullptr;     // the main-menu item the button stands for
    TQVmenuButton* pending = nullptr;  // the button whose menu is to open next

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseLeave() override;

private:
    std::unique_ptr<plat::Bitmap> bm;
    std::string fcap;
    int yu = 0;
    bool fdown = false;
    bool fover = false;
};

class TQVmenuBar : public TqvControl {
public:
    explicit TQVmenuBar(plat::Control* aowner);
    ~TQVmenuBar() override;

    plat::MainMenu* mainMenu() const { return fmenu; }
    // Builds the buttons; the bar keeps them for its lifetime.
    void setMenu(plat::MainMenu* value);
    // Ends the open drop-down menu, if any.
    void closemenu();
    const std::vector<TQVmenuButton*>& buttons() const { return a; }

    TNotifyEvent onPopulate;  // sender: the main-menu item whose drop-down is about to be built
    plat::Rect menuBox;       // screen bounds of the button whose menu is being opened

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    plat::Rect screenBounds(const TQVmenuButton& button) const;
    void openMenu(TQVmenuButton& button);
    void chosen(plat::Object* sender);
    void watchMouse();
    std::unique_ptr<plat::MenuItem> copyOf(plat::MenuItem& source);
    void measureItem(plat::Object* sender, plat::Canvas& canvas, int& width, int& height);
    void drawItem(plat::Object* sender, plat::Canvas& canvas, const plat::Rect& rect, bool selected);

    plat::MainMenu* fmenu = nullptr;
    std::unique_ptr<plat::PopupMenu> m;
    TQVmenuButton* but = nullptr;
    plat::Timer timer;
    int yu = 0;
    std::vector<TQVmenuButton*> a;
};
