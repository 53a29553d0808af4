// Hit choice, click and gesture selection and the context menu's model.
// Placeholder bodies, so that the tier links until the unit is written.
#include "editing/e_rgnUI.h"

bool TrgnUI::selectionPress(plat::MouseButton, plat::ShiftState) { return false; }
bool TrgnUI::selectionMove(plat::ShiftState) { return false; }
void TrgnUI::doHit() {}
void TrgnUI::doSelect(TObject*) {}
void TrgnUI::clearSelection() {}
void TrgnUI::doClick(int) {}
void TrgnUI::RightUp(TObject*, plat::ShiftState, int, int) {}
