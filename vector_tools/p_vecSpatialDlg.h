#pragma once
// The spatial extract dialog's page (TvecSpatial): set A from the frame's source button, set
// B from its own file button, the boxes of the types that may be selected, the list of
// conditions, the range with "Update preview", the preview of the selection (set B silver,
// selected objects red) and the saves. Its state is TspatialSelect's.
//
// Rules:
// - Set B from the very file of set A beeps (through the reporting seam) and keeps set B.
// - A range condition clears the selection until "Update preview" is pressed.
// - On the live layer "Save result as" shows above the save-back button, which stores the
//   result in place of the live layer, or of its selection when opened on it.
#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecSpatial.h"

class TcheckBox;
class Tedit;
class TlistBox;

class TvecSpatial : public TvecDlg {
public:
    TvecSpatial();
    ~TvecSpatial() override;

    TspatialSelect state;
    TvecOpenFileButton* openBut2;
    TcheckBox *polybox, *linebox, *pointbox, *textbox;
    TlistBox* lb;
    Tedit* rangeEdit;
    TQVbutton* updatebut;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void doDraw2(plat::Canvas& canvas);
    void doSave();
    void saveBackResult();
    void setBChosen();
    void run(int id);
    void showEnabled2();

    bool listFilled_ = false;
    bool updateEnabled_ = false;
    bool chosen_ = false;  // a list item was clicked
};

// Registers the page as the maker of "TvecSpatial".
void registerVecSpatialDialog();
