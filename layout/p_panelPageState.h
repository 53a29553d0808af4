#pragma once
// The state of an item's "Panel style" tab (TpanelPageState): the four internal margins
// and the border width in the paper unit, the border and background colours as the colour
// chooser's texts ("none" for no colour) and the opacity percent; each change is written
// into the item at once.
//
// Rules:
// - Lengths follow the size pages' rule (p_sizePagesState): a finite number is stored as typed,
//   zero and negative included; any other text nothing.
// - The opacity is the slider's position rounded, within 0 and 100.
#include <string>

class TpageItem;

class TpanelPageState {
public:
    enum Field { leftMargin, topMargin, rightMargin, bottomMargin, borderWidth, fieldCount };

    void select(TpageItem* value);
    TpageItem* selected() const { return item_; }
    std::string text(Field f) const;
    bool typed(Field f, const std::string& text);
    void setBorderColour(const std::string& colour);
    void setColour(const std::string& colour);
    void setOpacity(double position);

private:
    double* field(Field f) const;
    TpageItem* item_ = nullptr;
};
