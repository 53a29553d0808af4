/*
 * Holds the editor's arithmetic, free of any control: sizes to and from text, line spacing, hit
 * testing and layout. Everything but layOut works from its arguments alone; layOut also reads
 * panelOpen, which decides whether the editor shares its space with the character panel. The boxes
 * layOut returns are the ones justifyAt later tests, so what is drawn and what is clicked agree.
 */
#include "furniture/i_RtfEdit_state.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/i_base_round.h"

// Built once, at the first call. The first twelve entries are 5 + index points, so index 7 is 12;
// a size put in before it would shift what firstSize selects.
const std::vector<int>& TRtfEditState::sizes() {
    static const std::vector<int> list = [] {
        std::vector<int> v;
        for (int p = 5; p <= 16; ++p) v.push_back(p);
        for (int p : {18, 20, 24, 28, 32, 36, 48, 60, 72, 96}) v.push_back(p);
        return v;
    }();
    return list;
}

std::string TRtfEditState::sizeCaption(int points) { return std::to_string(points) + " pt"; }

// Skips other characters, so "10,5 pt" becomes "10.5" and rounds to the even 10, while "11.5"
// gives 12.
int TRtfEditState::sizeOfText(const std::string& text) {
    std::string number;
    for (const char c : text) {
        if (c >= '0' && c <= '9') number += c;
        if (c == ',' || c == '.') number += '.';
    }
    if (number.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // A second point ends the number; sizes past a million points are no sizes.
    if (end == number.c_str() || !(value < 1e6)) return 0;
    return roundEven(value);
}

TRtfSpacing TRtfEditState::spacingFor(int points) {
    const int twips = 20 * points;
    return {twips, twips / 4, 0};
}

// Right and bottom edges are outside, so a box of no width or height is never hit.
int TRtfEditState::justifyAt(const TRtfEditBoxes& boxes, int x, int y) {
    for (int i = 0; i < 3; ++i) {
        const plat::Rect& r = boxes.justify[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return -1;
}

TRtfEditBoxes TRtfEditState::layOut(const TRtfEditMeasures& m, const std::function<int(int)>& gp) const {
    TRtfEditBoxes b;
    const int column = m.underlineWidth + gp(8);
    const int pickLeft = column + gp(4);
    // At scale 1 with an Underline box 72 wide, column is 80 and pickLeft 84; a control 300 wide
    // leaves 300 - 84 - 8 = 208, less than 250, so the picker spans 84 to 292. Narrow controls
    // give width 0, not a negative one.
    b.fontPick = {pickLeft, 0, pickLeft + std::max(0, std::min(gp(250), m.width - pickLeft - gp(8))), m.rowHeight};

    const int row = b.fontPick.bottom + gp(6);
    b.special = {pickLeft, row, pickLeft + m.specialWidth, row + m.rowHeight};
    const int sizeLeft = column + gp(40);
    b.sizeBox = {sizeLeft, row, sizeLeft + gp(50), row + m.rowHeight};
    b.colour = {sizeLeft + gp(70), row, sizeLeft + gp(70) + m.colourWidth, row + m.rowHeight};

    for (int i = 0; i < 3; ++i) b.checks[i] = {0, i * gp(14), m.underlineWidth, (i + 1) * gp(14)};
    // The editor below the tool rows and the justification boxes, which are at least 16 high.
    const int justifyTop = b.checks[0].top + gp(44);
    // At scale 1 with rows 22 high, special ends at 50 and the boxes at 44 + 16 = 60, so the
    // editor starts at 64.
    const int editorTop = std::max(b.special.bottom, justifyTop + gp(16)) + gp(4);
    // A control too low for the editor gives it no height instead of a bottom above its top.
    const int editorBottom = std::max(editorTop, m.height - gp(24));
    // A column of 80 gives boxes (80 - 12) / 3 = 22 wide, starting at 4, 28 and 52.
    const int boxWidth = std::max(0, (column - gp(12)) / 3);
    for (int i = 0; i < 3; ++i) {
        const int left = gp(4) + i * (boxWidth + gp(2));
        b.justify[i] = {left, justifyTop, left + boxWidth, editorTop - gp(4)};
    }

    b.editor = {0, editorTop, m.width, editorBottom};
    b.charPickerShown = panelOpen;
    if (panelOpen) {
        // The open panel takes the lower half of the editor's space, so the buttons below stay
        // where they are.
        const int middle = editorTop + (editorBottom - editorTop) / 2;
        b.editor.bottom = middle;
        b.charPicker = {0, middle, m.width, editorBottom};
    }

    const int buttonTop = m.height - gp(22);
    b.importButton = {0, buttonTop, m.importWidth, buttonTop + gp(20)};
    b.exportButton = {m.importWidth + gp(4), buttonTop, m.importWidth + gp(4) + m.exportWidth, buttonTop + gp(20)};
    return b;
}
