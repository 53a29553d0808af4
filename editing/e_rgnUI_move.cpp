// Movement, snapping, guides, near vertices, pencil, the pan frame and the snap flash.
// Placeholder bodies, so that the tier links until the unit is written.
#include "editing/e_rgnUI.h"

void TrgnUI::MouseMove(TObject*, plat::ShiftState, int, int) {}
void TrgnUI::MouseLeave(TObject*) {}
void TrgnUI::showSnap(int, int) {}
void TrgnUI::doPanTimer() {}
void TrgnUI::Guidesnap(plat::ShiftState) {}
void TrgnUI::checkSnap(plat::ShiftState) {}
void TrgnUI::getNearBy() {}
void TrgnUI::doPencil(plat::ShiftState) {}
void TrgnUI::finishLine() {}
void TrgnUI::doCutter() {}
void TrgnUI::doPan() {}
