// The map tools' codes, names and cursors.
#include <array>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

namespace {

// One tool's row, tying its code to the name given out, the words taken in and the cursor. The
// name and the words are separate because a tool may have a name that toolcode does not take.
struct ToolRow {
    int code;
    const char* name;      // what toolname gives; nullptr for "none"
    const char* accepts;   // the words toolcode takes, "|" between two; nullptr for none
    plat::Cursor cursor;   // the shape standing for the tool's cursor image
};

using plat::Cursor;

// The codes have gaps, so a code is no index into this table; rowOf searches for it. The array
// size must follow the number of rows: a larger size would add zeroed rows with code 0.
constexpr std::array<ToolRow, 35> kTools = {{
    {0, "none", "none", Cursor::Default},
    {1, "pan", "pan", Cursor::OpenHand},
    {2, "zoom", "zoom", Cursor::Cross},
    {3, "data", "data|data query", Cursor::Default},
    {5, "rectangle", "rectangle", Cursor::Cross},
    {6, "polygon", "polygon", Cursor::Cross},
    {7, "line", "line", Cursor::Cross},
    {8, "point", "point", Cursor::Cross},
    {9, "circle", "circle", Cursor::Cross},
    {10, "ellipse", "ellipse", Cursor::Cross},
    {11, "text", "text", Cursor::IBeam},
    {12, "edit", "edit", Cursor::HandPoint},
    {14, "rotate", "rotate", Cursor::SizeAll},
    {15, "tape", "tape", Cursor::Cross},
    {16, "cutter", "cutter", Cursor::Cross},
    {18, "paintbrush", "paintbrush", Cursor::Cross},
    {19, nullptr, nullptr, Cursor::Cross},
    {21, "select", "select", Cursor::Default},
    {22, "reparent", "reparent", Cursor::DragLink},
    {28, nullptr, nullptr, Cursor::Cross},
    {33, "image", "image", Cursor::Cross},
    {47, "vertical line", "vertical line", Cursor::SplitH},
    {48, "horizontal line", "horizontal line", Cursor::SplitV},
    {50, "reference point", nullptr, Cursor::HandPoint},
    {52, "edit hit", "edit hit", Cursor::HandPoint},
    {53, "edit drag", "edit drag", Cursor::ClosedHand},
    {54, "no cutter", "no cutter", Cursor::Forbidden},
    {55, "snap", "snap", Cursor::Cross},
    {56, "join", "join", Cursor::DragLink},
    {57, "hit cutter", "hit cutter", Cursor::HandPoint},
    {58, nullptr, nullptr, Cursor::SizeAll},
    {59, nullptr, nullptr, Cursor::Cross},
    {61, "add", "add", Cursor::Cross},
    {62, "erase", "erase", Cursor::Forbidden},
    {63, "modify", "modify", Cursor::HandPoint},
}};

// The order in which the cursors are loaded.
constexpr int kCursorOrder[] = {1,  15, 28, 3,  2,  12, 52, 58, 53, 21, 22, 0,  7,  6,  8,  16, 54, 57,
                                55, 18, 61, 63, 62, 19, 56, 5,  9,  10, 11, 14, 33, 47, 48, 59, 50};

// Gives nullptr for a code without a row, which callers must expect unless their codes are known
// to be listed.
const ToolRow* rowOf(int code) {
    for (const ToolRow& row : kTools)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

// An unknown code and a row without a name both give "none", so the result cannot tell them apart.
std::string Tos::toolname(int id) {
    const ToolRow* row = rowOf(id);
    return row && row->name ? row->name : "none";
}

// Ignores the case of ASCII letters and wants the whole word: "Data Query" gives 3, while "dat"
// gives 0.
int Tos::toolcode(const std::string& name) {
    const std::string word = lowerAscii(name);
    for (const ToolRow& row : kTools) {
        if (!row.accepts) continue;
        std::string words = row.accepts;
        // Takes one word a turn: "data|data query" is compared as "data", then as "data query". At
        // the last word bar is npos, so substr takes all that is left and words becomes empty,
        // which ends the loop.
        for (std::size_t bar = words.find('|'); !words.empty(); bar = words.find('|')) {
            if (words.substr(0, bar) == word) return row.code;
            words = bar == std::string::npos ? std::string() : words.substr(bar + 1);
        }
    }
    // 0 is also the code of "none", so an unknown name selects no tool.
    return 0;
}

void Tos::loadToolCursors() {
    // The row is used without a null test, so every code in kCursorOrder must have a row in
    // kTools.
    for (int code : kCursorOrder) plat::setCursorTableEntry(code, rowOf(code)->cursor);
}
