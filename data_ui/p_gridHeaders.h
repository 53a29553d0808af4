#pragma once
// The data grid's header strips: TrowList, the row numbers down the left that mark a chosen
// row and offer the row commands, and TcolList, the column captions across the top that let
// the user drag column widths and open the column menus and the table-wide corner menu.
// Both paint into bitmaps of their own size from the grid's toprow, leftcol, rowHt and
// colwidths, hold no data, and hand every command to the grid's menu dispatcher as a code
// (p_tableCommands). A menu opens at most once in 200 ms (os.checkmenu).
#include <memory>
#include <vector>

#include "data_ui/p_grid.h"
#include "foundation/i_base_control.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

class TQVstrTable;

class TrowList : public TqvControl {
public:
    explicit TrowList(plat::Control* aowner);
    ~TrowList() override;

    void redraw();
    const plat::Bitmap& bitmap() const { return bm; }
    const TcodedMenu& menu() const { return fmenu; }

    TQVgrid* g = nullptr;
    int frowover = -1;
    std::function<void(int code)> onmenu;  // the table view's command dispatcher
    bool withEditing = false;
    int index = -1;  // the marked row

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    plat::Bitmap bm;
    TcodedMenu fmenu;
};

class TcolList : public TqvControl {
public:
    explicit TcolList(plat::Control* aowner);
    ~TcolList() override;

    void redraw();
    // The corner menu rebuilt from the table view's options.
    void rebuildCornerMenu();
    const plat::Bitmap& bitmap() const { return bm; }
    const TcodedMenu& cornerMenu() const { return fcorner; }

    TQVgrid* g = nullptr;
    TQVstrTable* st = nullptr;
    int leftMargin = 50;
    int overLine = -1;
    int overcol = -1;  // -2 the corner
    int menux = 0;
    std::vector<plat::Point> pt;  // visible column edges: x, column index
    TDrawCell onDrawCell;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void drawColumn(plat::Canvas& c, int col, int left, int right);
    void openColumnMenu(int col);
    void openCornerMenu();
    bool filtered() const;

    plat::Bitmap bm;
    TcodedMenu fcorner;
};
