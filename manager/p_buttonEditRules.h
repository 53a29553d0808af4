#pragma once
// What the navigation buttons panel editor decides without a window (TbuttonEditRules): which
// controls are enabled for the mode, the current button and the count; the four corners in
// the order of the location list; the grey text of a list item; the page size typed; and the
// places of the controls on the page.
//
// Rules:
// - Buttons mode enables the list, title, location, "Add button" and "Choose colour"; with a
//   current button also "Delete button", the file button and the caption edit. The arrows
//   follow the current button alone: up below the first, down above the last.
// - "Choose page" is for page mode; the size and scroll bar controls need it and an address.
// - A page size is taken only when both are whole numbers of at least 100.
#include <array>
#include <string>

#include "platform/rect.h"

struct TbuttonEditEnabled {
    bool list = false, title = false, location = false, add = false, colour = false;
    bool remove = false, file = false, caption = false, up = false, down = false;
    bool choosePage = false, size = false;
    bool operator==(const TbuttonEditEnabled&) const = default;
};

// The controls' bounds on the page.
struct TbuttonEditLayout {
    plat::Rect htmlBox, htmlBut, widedit, heiedit, scrollBox, butBox, titleEdit, colourBut, locBox, listBox;
    plat::Rect addBut, upBut, downBut, delBut, nameedit, fileBut, importBut, exportBut;
};

class TbuttonEditRules {
public:
    // The panel's corners, as "align" holds them, in the location list's order.
    static constexpr std::array<const char*, 4> corners{"top left", "top right", "bottom left", "bottom right"};
    // Their captions in the list.
    static constexpr std::array<const char*, 4> cornerCaptions{"Top left", "Top right", "Bottom left", "Bottom right"};

    static TbuttonEditEnabled enabling(bool buttonsMode, int current, int count, bool hasAddress);
    // The list's index of the corner; -1 for any other text.
    static int cornerIndex(const std::string& align);
    // The grey text after a button's caption: its command's file name, without the folder.
    static std::string commandText(const std::string& command);
    // True, with the size, when both texts are whole numbers of at least 100.
    static bool pageSize(const std::string& width, const std::string& height, int& w, int& h);

    // The places on a page of that size, for buttons "Add button" and "Delete button" of
    // those widths and import and export buttons of theirs, lengths scaled by gp.
    template <class Scale>
    static TbuttonEditLayout layout(int width, int height, int addWidth, int delWidth, int importWidth, int exportWidth,
                                    Scale gp) {
        TbuttonEditLayout l;
        const int row = gp(20), option = gp(18), a = gp(32) + addWidth;
        const auto at = [](int x, int y, int w, int h) { return plat::Rect{x, y, x + w, y + h}; };
        l.htmlBox = at(gp(8), gp(4), width - gp(16), option);
        l.htmlBut = at(gp(20), l.htmlBox.top + gp(20), gp(120), row);
        l.widedit = at(a, l.htmlBut.top + gp(40), gp(60), row);
        l.heiedit = at(a, l.widedit.top + gp(24), gp(60), row);
        l.scrollBox = at(a, l.heiedit.top + gp(24), width - a - gp(4), option);
        l.butBox = at(gp(8), l.heiedit.top + gp(52), width - gp(16), option);
        l.titleEdit = plat::Rect{a, l.butBox.top + gp(20), width - gp(4), l.butBox.top + gp(20) + row};
        l.colourBut = at(a, l.titleEdit.top + gp(24), gp(120), row);
        l.locBox = plat::Rect{a, l.titleEdit.top + gp(48), width - gp(4), l.titleEdit.top + gp(48) + row};
        l.listBox = at(gp(8), l.locBox.top + gp(40), width - gp(16), gp(80));
        const int y = l.listBox.bottom + gp(4);
        l.addBut = at(gp(8), y, addWidth, row);
        l.upBut = at(l.addBut.right + gp(4), y, row, row);
        l.downBut = at(l.upBut.right + gp(4), y, row, row);
        l.delBut = at(l.downBut.right + gp(4), y, delWidth, row);
        l.nameedit = plat::Rect{l.downBut.left, y + gp(24), width - gp(4), y + gp(24) + row};
        l.fileBut = at(l.downBut.left, l.nameedit.top + gp(24), width - gp(4) - l.downBut.left, row);
        l.importBut = at(gp(4), height - gp(22), importWidth, row);
        l.exportBut = at(l.importBut.right + gp(4), l.importBut.top, exportWidth, row);
        return l;
    }
};
