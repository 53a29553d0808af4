#pragma once
// The scrolling menu (TQVmenu) and the pop-up menu that reports its closing (TPopUpMenu).
//
// TQVmenu is a borderless modal form made for one use: filled with items and their ids,
// popped up at a point, read (itemindex) and freed. It shows at most maxcount rows with its
// own drawn scroll bar, an optional title band and an optional extra button in the title.
// While shown it holds the mouse capture: a release outside it closes it with nothing chosen,
// as Escape does.
//
// TPopUpMenu sets menuOpen while its menu runs and clears it 100 ms after the menu returns;
// its onClose fires 50 ms after the pop-up list reports the menu closed.
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "controls/i_forms.h"
#include "foundation/i_base_types.h"
#include "platform/popup_menu.h"
#include "platform/rect.h"

namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

// Draws an item: the menu (its itemindex names the item), canvas, item rectangle, selected.
using TmenuDrawEvent = plat::MenuDrawEvent;
// Measures an item: the menu (its itemindex names the item), canvas, width and height.
using TmenuMeasureEvent = plat::MenuMeasureEvent;

class TQVmenu : public TqvDialogue {
public:
    static constexpr int overNothing = -3, overButton = -4, overScrollBar = -5;

    explicit TQVmenu(plat::Control* aowner);
    ~TQVmenu() override;

    int add(const std::string& caption, int id);
    // Shows the menu modally at the screen point; true when an item was chosen.
    bool PopUp(int x, int y);
    // At the control's bottom-left corner.
    bool PopUp(const plat::Control& but);
    plat::Canvas& canvas();
    int itemindex() const { return fitemindex; }
    int rowsShown() const;
    bool scrollBarShown() const { return showscroll; }
    int scrollPosition() const { return sbPos; }
    int scrollPage() const { return sbPage; }
    int vstep = -1;
    int topIndex = 0;

    TmenuDrawEvent onDrawItem;
    TmenuMeasureEvent onMeasureItem;
    TNotifyEvent onButton;
    TStringList items;
    int maxcount = 10;
    int maxHeight = 0;
    int itemheight;
    std::string buttonCaption;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    bool MouseWheel(plat::ShiftState shift, int delta, int x, int y) override;
    void KeyDown(int& key, plat::ShiftState shift) override;

private:
    void layout();
    void updateSize();
    void scroll(int position);
    void clickScrollBar(int y);
    void draw();
    void drawFrame(plat::Canvas& c);
    void drawTitle(plat::Canvas& c);
    void drawRows(plat::Canvas& c);
    void drawScrollBar(plat::Canvas& c);
    int scrollWidth() const;
    void finish(int result);

    std::unique_ptr<plat::Bitmap> bm;
    std::unique_ptr<plat::Canvas> bmCanvas;
    bool inside = false;
    int fover = overNothing;
    int fitemindex = -1;
    int fwidth = 0;
    int h0 = 0;
    int downy = 0;
    int dy = 1;
    bool dragging = false;
    bool showscroll = false;
    bool laying = false;
    int sbMax = 0, sbPage = 0, sbPos = 0;
    plat::Rect sbRect, buttonBox, winT, pageT, upT, downT;
};

// The hidden window the pop-up list tells when a TPopUpMenu's menu has closed.
class TpopUpMenuWin : public TownedControl {
public:
    TpopUpMenuWin();
    TNotifyEvent onClose;

protected:
    void WndProc(plat::Message& message) override;
};

class TPopUpMenu : public plat::PopupMenu {
public:
    ~TPopUpMenu() override;
    void Popup(int X, int Y);

    TNotifyEvent onClose;

private:
    void forgetDummy();
    TpopUpMenuWin* dummy = nullptr;
};
