#pragma once
// The program's drop-down list TcomboBox, drawn by the program in the interface font with
// os.selColour, its arrow under a Tbutton. It fills its list on demand (onPopulate), shows a
// "Various" panel for a multiple selection whose values differ, and ignores the keys and,
// while closed, the wheel: its value changes only when the user picks from the open list.
#include <string>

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

    Tbutton* downBut;
    double magnify = 1.0;
    int tag2 = -1;
    TNotifyEvent onCloseUp, onPopulate, onClick;
    std::string key;

protected:
    void WndProc(plat::Message& message) override;
    void Resize() override;
    bool DrawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) override;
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
};
