// The editing keys.
// Placeholder bodies, so that the tier links until the unit is written.
#include "editing/e_rgnUI.h"

bool TrgnUI::KeyDown(int&, plat::ShiftState) { return false; }
bool TrgnUI::KeyUp(int&, plat::ShiftState) { return false; }
bool TrgnUI::deleteSelection() { return false; }
void TrgnUI::deleteVertex() {}
