#pragma once
// A drop-down list to pick one of its items from, without an edit field. A descendant may
// draw the items and the closed face itself (DrawItem, index -1 for a face without a chosen
// item), give each item of the open list its own height (MeasureItem), hears the list open
// and close, and decides whether keys and the wheel reach it; onDropDown tells others,
// however the list closes (a pick, Escape, a click outside it).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace plat {

class ComboBox : public Control {
public:
    explicit ComboBox(Control* parent);
    ~ComboBox() override;

    std::vector<std::string> items() const;
    // The text of one item; empty outside the items.
    std::string item(int index) const;
    // Replaces the items; none is chosen afterwards.
    void setItems(const std::vector<std::string>& items);
    // The chosen item; -1 when none.
    int itemIndex() const;
    void setItemIndex(int index);
    // The chosen item's text; empty when none.
    std::string text() const;
    // The height of each item of the list in pixels; it follows the font until set.
    int itemHeight() const;
    void setItemHeight(int pixels);

    int count() const;
    bool droppedDown() const;
    void setDroppedDown(bool value);
    // The most rows the open list shows at once.
    int dropDownCount() const;
    void setDropDownCount(int rows);
    // The first row the open list shows.
    int listTopIndex() const;
    void setListTopIndex(int index);

    // An editable box has an edit field on its face: the user may type any text there.
    bool editable() const;
    void setEditable(bool value);
    // The edit field's text (the chosen item's when the box is not editable).
    std::string editText() const;
    void setEditText(const std::string& text);

    // Fires when the user picks an item.
    NotifyEvent onChange;
    // Fires at every change the user types into the edit field.
    NotifyEvent onEditChange;
    // Fires with true when the list pops up and with false when it closes.
    std::function<void(Object* sender, bool open)> onDropDown;

protected:
    // Draws the item (or the face) in the rectangle; false leaves it to the toolkit.
    virtual bool DrawItem(Canvas&, int, const Rect&, bool) { return false; }
    // The height of the item in the open list; 0 or less gives it itemHeight.
    virtual int MeasureItem(int) { return 0; }
    virtual void DroppedDown() {}
    virtual void ClosedUp() {}
    // Whether the wheel and the keys move the selection as usual.
    virtual bool WheelAllowed() { return true; }
    virtual bool KeysAllowed() { return true; }

private:
    friend class HookedCombo;
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace plat
