#pragma once
// A list of items to choose one from, or several (multiSelect: each click toggles one item);
// onClick fires when the user clicks an item. A descendant may draw the items itself
// (DrawItem), hears every vertical scroll (Scrolled) and gets every mouse press, move and
// release on the items (MouseDown, MouseMove, MouseUp, client coordinates).
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace plat {

class ListBox : public Control {
public:
    explicit ListBox(Control* parent);
    ~ListBox() override;

    std::vector<std::string> items() const;
    // The text of one item; empty outside the items.
    std::string item(int index) const;
    // Replaces the items; none is chosen afterwards.
    void setItems(const std::vector<std::string>& items);
    // The chosen item; -1 when none.
    int itemIndex() const;
    void setItemIndex(int index);
    // The item with the focus (the last clicked, or set by setItemIndex), chosen or not; -1
    // when none: in a multiple selection the one the user acts on.
    int currentIndex() const;
    // The height of each item in pixels; it follows the font until set.
    int itemHeight() const;
    void setItemHeight(int pixels);

    int count() const;
    bool multiSelect() const;
    void setMultiSelect(bool value);
    bool selected(int index) const;
    void setSelected(int index, bool value);
    // Every item selected as marked (items past the marks unselected), in one change: for
    // long lists, where one setSelected an item costs as much as the list.
    void setSelection(const std::vector<bool>& marks);
    // The first item shown.
    int topIndex() const;
    void setTopIndex(int index);
    // The item at the point of the client area; -1 where there is none.
    int itemAtPos(int x, int y) const;
    // The height of the area the items are shown in.
    int itemAreaHeight() const;

protected:
    // Draws the item in the rectangle (client coordinates of the item area); false leaves it to
    // the toolkit's own face.
    virtual bool DrawItem(Canvas&, int, const Rect&, bool) { return false; }
    // The height of the item; 0 or less gives it itemHeight.
    virtual int MeasureItem(int) { return 0; }
    // After every scroll of the items, by the bar, the wheel or in code.
    virtual void Scrolled() {}

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace plat
