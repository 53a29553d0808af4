#pragma once
// The mouse buttons, shift state and cursor shapes of input, as the class library gives them,
// and the application's cursor table.

namespace plat {

enum class MouseButton { Left, Right, Middle };

// Shift state bits.
enum ShiftBits : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using ShiftState = unsigned;

enum class Cursor {
    Default, HandPoint, Cross, Wait, SizeAll, IBeam, OpenHand, ClosedHand, Forbidden, DragLink, SplitH, SplitV,
    SizeVer, SizeHor, SizeFDiag, SizeBDiag, Help
};

// The application's cursor table: shapes stored under integer indexes (the tool codes).
void setCursorTableEntry(int index, Cursor shape);
// The shape at the index; Default when nothing was stored there.
Cursor cursorTableEntry(int index);

}  // namespace plat
