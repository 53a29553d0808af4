#pragma once
// The program's virtual data grid TQVgrid over the pending-value display TQVdataDisplay.
//
// The grid holds no table data: before each redraw it asks its owner for every visible cell
// (onNeedRow once a row, onNeedValue once a cell), keeps only those values (the cache, laid
// out by TgridLayout) and paints them into an off-screen bitmap; painting copies the bitmap
// and lays the hover overlay over it without asking the owner again. A click edits a cell in
// place (edit box, multi-line box, pick list, yes/no toggle, date picker, file chooser) and
// reports the new value through onEdited. One in-place editor at most is open; every redraw,
// scroll, resize, click and new activation commits it first.
//
// A redraw that fails (an owner's handler throwing) keeps the last good bitmap on screen
// and is reported once through the reporting seam, until a redraw succeeds again.
#include <memory>
#include <string>
#include <vector>

#include "data_ui/p_gridCells.h"
#include "data_ui/p_gridLayout.h"
#include "data_ui/p_tableCommands.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

namespace plat {
class Canvas;
class ScrollBar;
}  // namespace plat
class TcomboBox;
class Tedit;
class Tmemo;
class TPopUpMenu;
class TQVgrid;
class TcolList;

// The fields through which a display and its owner exchange one value, a row or a command.
class TQVdataDisplay : public TqvControl {
public:
    explicit TQVdataDisplay(plat::Control* aowner) : TqvControl(aowner) {}

    int pendingcol = 0;
    int pendingrow = 0;
    bool pendingValid = false;  // the value belongs to an existing record
    std::string pendingValue;
    TStringList* pendingList = nullptr;  // a whole row left by a row handler (not owned); objects are states
    int pendingCommand = 0;
    plat::Rect pendingBox;  // screen rectangle where the command was given
};

// A pop-up menu with each item's command code beside it; code 0 makes an inert item (a "-"
// separator).
struct TcodedMenu {
    TcodedMenu();
    ~TcodedMenu();
    std::unique_ptr<TPopUpMenu> menu;
    std::vector<int> codes;
    // Appends an item; one with a code above 0 runs onItem with its code.
    void add(const std::string& caption, int code, const std::function<void(int code)>& onItem);
    // The menu rebuilt from entries, their captions through the interface texts of group "data".
    void fill(const TtableMenu& entries, const std::function<void(int code)>& onItem);
    bool empty() const { return codes.empty(); }
    int indexOf(int code) const;
    void enable(int code, bool enabled);
    void setCaption(int code, const std::string& caption);
};

// Draws a cell in place of the built-in drawing.
using TDrawCell = std::function<void(plat::Canvas& canvas, int col, int row, const plat::Rect& box)>;

// One grid column, owned by the grid.
class TgridCol : public TObject {
public:
    explicit TgridCol(TQVgrid& grid);
    ~TgridCol() override;
    TgridCol(const TgridCol&) = delete;
    TgridCol& operator=(const TgridCol&) = delete;

    // Appends a header-menu item; codes above 0 report to the grid's menu dispatcher with
    // this column.
    void addMenu(const std::string& caption, int code);

    TQVgrid* g;
    TDrawCell onDraw;
    TcodedMenu menu;  // the header menu
    int index = 0;
    int tag = 0;  // link role: 0 none, 1 internal link field, 2 external link field, 3 external column
    int left = 0;
    int menuCode = 0;
    TNotifyEvent onClick;  // none makes the column inert (grey text)
    const TStringList* pickList = nullptr;
    TColor colour = 0xFFFFFF;
    bool multiline = false;
    bool readonly = false;
    bool isexternal = false;
    bool isLink = false;
    int ftType = ftText;
    TStringList filter;  // condition lines
};

class TQVgrid : public TQVdataDisplay {
public:
    explicit TQVgrid(plat::Control* aowner);
    ~TQVgrid() override;

    int addCol(int width, TColor colour, TNotifyEvent onClick, TDrawCell onDraw);
    void deleteCol(int index);
    void swapCols(int a, int b);
    void clearColumns();
    int colCount() const { return static_cast<int>(g.size()); }
    TgridCol& col(int index) const { return *g[static_cast<std::size_t>(index)]; }

    // Rebuilds the bitmap from fresh values.
    void redraw();
    // Refills the cache by asking the owner for every visible cell.
    void refreshValues();
    // The scroll bars set from the columns, the rows and the bitmap.
    void setUpScrollBars();
    bool cellFromXY(int x, int y, int& col, int& row) const { return lay.cellFromXY(x, y, col, row); }
    bool inView(int col, int row) const { return lay.inView(col, row); }
    bool getCellRect(plat::Rect& box, int col, int row) const { return lay.cellRect(box, col, row); }
    bool scrollIntoView(int col, int row);
    // Activates the editing of the cell under the mouse (the click of editable columns); a
    // call without a sender is the right button's.
    void doStringClick(TObject* sender);
    // Commits and hides any open in-place editor.
    void closeEdit();
    // Scrolls to a top row as the vertical bar does.
    void scrollToRow(int row);
    void scrollToColumn(int col);

    int rows() const { return lay.rows; }
    void setRows(int n) { lay.rows = n < 0 ? 0 : n; }
    int rowHt() const { return lay.rowHt; }
    int toprow() const { return lay.toprow; }
    int leftcol() const { return lay.leftcol; }
    int maxcol() const { return lay.maxcol; }
    int maxrow() const { return lay.maxrow; }
    int colOver() const { return fcolOver; }
    int rowOver() const { return frowOver; }
    std::vector<int>& colwidths() { return lay.colwidths; }
    const TgridLayout& layout() const { return lay; }
    const plat::Bitmap& bitmap() const { return *bm; }
    plat::ScrollBar& vBar() const { return *vbar; }
    plat::ScrollBar& hBar() const { return *hbar; }
    // The cached value and state of a cell in view; false for one the cache does not hold.
    bool cached(int col, int row, std::string& value, int& state) const;
    Tedit& editBox() const { return *feditBox; }
    Tmemo& memo() const { return *fmemo; }
    TcomboBox& combo() const { return *fcombo; }

    bool withNewRow() const { return lay.newRowLine; }
    void setWithNewRow(bool v) { lay.newRowLine = v; }
    bool withMoveRow = false, withDeleteRow = false, withFilter = false;
    bool colDragging = false;
    bool possibleLink = false;  // set by the owner's value handler: no record but a link value
    int protectedColumns = 0;
    int externalX = 0;
    bool editing = false;
    std::string overValue;
    TcolList* colList = nullptr;  // the column header, set by the table view

    TNotifyEvent onNeedValue, onNeedRow, onEdited, onRedraw, onNewRow, onNeedNewExternal, onMenu, onNavigate;

    // The menu dispatcher: a column's item sets its menuCode and raises onMenu with the
    // column; other menus' items are passed on as they are.
    void doMenu(TgridCol* column, int code, TObject* item);

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseLeave() override;
    bool MouseWheel(plat::ShiftState shift, int delta, int x, int y) override;

private:
    void drawAll(plat::Canvas& c);
    // A cell; onStrip: its column's colour is already under it.
    void drawCell(plat::Canvas& c, int col, int row, const plat::Rect& box, const std::string& value, int state,
                  bool onStrip);
    // The text at x, vertically centred in the row, clipped to the box only when it overflows it.
    void textIn(plat::Canvas& c, const plat::Rect& clip, int x, const std::string& text);
    void drawText(plat::Canvas& c, const TgridCol& column, const std::string& value, const plat::Rect& box);
    void drawHover(plat::Canvas& c);
    // Redraws the cache item's cell into the bitmap and invalidates it.
    void redrawCell(int index);
    void setCached(int index, const std::string& value);
    void editedTo(int index, const std::string& value);
    void leftClick(TObject* sender);
    void pickDate(int index);
    void chooseFile(int index);
    void onScrollV(int position);
    void onScrollH(int position);
    void setBarsToLayout();
    void setFont(plat::Canvas& c) const;

    TgridLayout lay;
    std::vector<std::unique_ptr<TgridCol>> g;
    TStringList values;
    // The bitmap shown and the one the next redraw fills, swapped when it succeeds.
    std::unique_ptr<plat::Bitmap> bm = std::make_unique<plat::Bitmap>(), spare = std::make_unique<plat::Bitmap>();
    plat::ScrollBar* vbar = nullptr;
    plat::ScrollBar* hbar = nullptr;
    Tedit* feditBox = nullptr;
    Tmemo* fmemo = nullptr;
    TcomboBox* fcombo = nullptr;
    int currentValue = -1;
    bool validCell = false;
    bool overLink = false;
    plat::Rect overBox, editRect;
    bool redrawing = false;
    bool closing = false;
    bool failureReported = false;
    int mousex = 0, mousey = 0;
    int fcolOver = -1, frowOver = -1;
};
