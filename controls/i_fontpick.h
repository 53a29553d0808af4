#pragma once
// TfontPick, the font-name combo box: every installed font, each item a sample "Abc" in its
// own face (sized by the face's capital height, so that faces look alike in size) beside the
// font's name. At each drop-down the recent fonts (most recent first, at most six) are
// repeated at the top, tinted green while the list is open and closed by a black line. The
// list is filled on the first fontname write.
#include <string>
#include <vector>

#include "controls/i_combobox.h"

class TfontPick : public TcomboBox {
public:
    // Codes of the recent block's items: 1, and 2 for its last one; the full list has 0.
    static constexpr int recentCode = 1, lastRecentCode = 2;

    explicit TfontPick(plat::Control* owner);

    const std::string& fontname() const { return ffontname; }
    // Selects the font, else "Arial" (or the family the desktop draws it with), else the
    // first font; no change event fires.
    void setfontname(const std::string& name);
    TColor backColour() const { return fbackColour; }
    // A negative colour means white.
    void setbackColour(TColor value);
    // The code of each item, in list order.
    const std::vector<int>& codes() const { return fcodes; }

    // Fired when the user picks a font: onClick when assigned, otherwise onChange.
    TNotifyEvent onChange, onClick;

protected:
    bool DrawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) override;

private:
    void fill();
    bool select(const std::string& name);
    void showRecent();
    void fontPicked();
    void drawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected);

    std::string ffontname;
    TColor fbackColour = 0xFFFFFF;
    std::vector<int> fcodes;
};
