#pragma once
// The program's drop-down list TcomboBox, drawn by the program in the interface font with
// os.selColour, its arrow under a Tbutton. It fills its list on demand (onPopulate), shows a
// "Various" panel for a multiple selection whose values differ, and ignores the keys and,
// while closed, the wheel: its value changes only when the user picks from the open list.
// Items may carry an object each (setLines), and an owner may draw them, the closed face
// included, and give each its height (onDrawItem, onMeasureItem), reading its Tag.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/combo_box.h"

class Tbutton;

class TcomboBox : public plat::ComboBox {
public:
    static constexpr unsigned rescaleMessage = 0x8001;

    explicit TcomboBox(plat::Control* owner);

    const std::string& text() const { return ftext; }
    // An item becomes the selection; a text that is no item selects the first item.
    void settext(const std::string& value);
    // The selected item's text; empty when none is selected.
    std::string gettext() const;
    bool various() const { return fvarious; }
    void setVarious(bool value);
    bool getEnabled() const { return fenabled; }
    void setEnabled(bool value);
    void setMag(double value);
    void setFontColour(TColor value);
    // The "Various" panel while it is shown; else none.
    plat::Control* variousPanel() const { return panel; }
    // Items without objects.
    void setItems(const std::vector<std::string>& items);
    // The lines as items, each line's object kept as the item's object; none is chosen.
    void setLines(const TStringList& lines);
    // The object of an item; 0 outside the items or for items set without one.
    std::intptr_t itemObject(int index) const;

    Tbutton* downBut;
    double magnify = 1.0;
    int tag2 = -1;
    TNotifyEvent onCloseUp, onPopulate, onClick;
    std::string key;
    std::intptr_t Tag = 0;  // the owner's
    // Draws an item (index -1 or the chosen one for the closed face) in place of the box's own look.
    std::function<void(TcomboBox& box, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected)>
        onDrawItem;
    // The height of an item of the open list; 0 or less keeps itemHeight.
    std::function<int(TcomboBox& box, int index)> onMeasureItem;

protected:
    void WndProc(plat::Message& message) override;
    void Resize() override;
    bool DrawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) override;
    int MeasureItem(int index) override { return onMeasureItem ? onMeasureItem(*this, index) : 0; }
    void DroppedDown() override;
    void ClosedUp() override;
    bool WheelAllowed() override { return showing() && droppedDown(); }
    bool KeysAllowed() override { return false; }

private:
    void picked();
    void toggleList() { setDroppedDown(!droppedDown()); }
    void setHeights(int itemPixels);

    std::string ftext;
    bool fvarious = false;
    bool fenabled = true;
    TColor ffontColour = 0;
    plat::Control* panel = nullptr;
    std::vector<std::intptr_t> objects_;
};
