/*
 * Runs the registration functions of the object utility pages in one call, so a program needs to
 * call only registerObjectUtilityDialogs before it asks for one of these pages.
 */
#include "vector_tools/p_vecUtilityDialogs.h"

#include "vector_tools/p_vecCalib.h"
#include "vector_tools/p_vecCaptionsDlg.h"
#include "vector_tools/p_vecConvertDlg.h"
#include "vector_tools/p_vecInheritDlg.h"
#include "vector_tools/p_vecOneStyleDlg.h"
#include "vector_tools/p_vecResampleDlg.h"
#include "vector_tools/p_vecSortDlg.h"
#include "vector_tools/p_vecTextListDlg.h"

void registerObjectUtilityDialogs() {
    registerVecCalibDialog();
    registerVecResampleDialog();
    registerVecOneStyleDialog();
    registerVecSortDialog();
    registerVecConvertDialog();
    registerVecInheritDialog();
    registerVecTextListDialogs();
    registerVecCaptionsDialog();
}
