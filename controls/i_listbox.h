#pragma once
// The program's list box TlistBox, drawn by the program in the interface font with
// os.selColour: a check-list mode with box glyphs (every click toggles one item, a right
// click clears a ticked item), a read-only mode without selection, blue suffixes after the
// item texts, the "no data" cross-hatch with a dotted line below the last item when the items
// do not fill the list, natural sizes, and a pop-up form shown in a page dialog below a
// control that returns the picked text. Items may carry an object each (setLines), and an
// owner may draw them itself (onDrawItem) and give each its height (onMeasureItem), reading
// its Tag.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/list_box.h"

class TQVdlg;

class TlistBox : public plat::ListBox {
public:
    static constexpr unsigned rescaleMessage = 0x8001;

    explicit TlistBox(plat::Control* owner);

    bool asCheckList() const { return fcheckList; }
    void setcheckList(bool value);
    std::string getresult();
    std::string text() { return getresult(); }
    int NaturalHeight() const;
    int NaturalWidth() const;
    void scrollIntoView();
    // The cross-hatch and the dotted line below the last item, when it ends above the bottom.
    void defaultDraw(plat::Canvas& canvas, int index, const plat::Rect& rect);
    // Below the control, at most gp(200) high; false at once for a list without items.
    bool PopUp(plat::Control& control);
    bool PopUp(plat::Control& control, int maxHeight);
    bool PopUp(const plat::Rect& screenRect, int maxHeight);

    // The lines as items, each line's object kept as the item's object.
    void setLines(const TStringList& lines);
    // The object of an item; 0 outside the items or for items set without one.
    std::intptr_t itemObject(int index) const;

    TQVdlg* dlg = nullptr;  // while popped up
    TNotifyEvent onDblClick;  // a double click on the items, after the click
    std::intptr_t Tag = 0;  // the owner's
    // Draws the items in place of the list's own face.
    std::function<void(TlistBox& list, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected)>
        onDrawItem;
    // The height of an item; 0 or less keeps itemHeight.
    std::function<int(TlistBox& list, int index)> onMeasureItem;
    std::string result;
    bool readonly = false;
    TNotifyEvent onScroll;
    std::vector<std::string> suffix;

protected:
    void WndProc(plat::Message& message) override;
    bool DrawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) override;
    int MeasureItem(int index) override { return onMeasureItem ? onMeasureItem(*this, index) : 0; }
    void Scrolled() override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void drawText(plat::Canvas& canvas, int index, const plat::Rect& rect, int x, bool isSelected);
    void fillItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected);

    bool fcheckList = false;
    std::vector<std::intptr_t> objects_;
};
