/*
 * Gathers three dialog registrations behind one call, to be made before those dialogs are opened.
 */
#include "vector_tools/p_vecBoundaryDialogs.h"

#include "vector_tools/p_vecFloodDlg.h"
#include "vector_tools/p_vecNodesDlg.h"
#include "vector_tools/p_vecSpagDlg.h"

void registerBoundaryDialogs() {
    registerVecNodesDialog();
    registerVecSpagDialog();
    registerVecFloodDialog();
}
