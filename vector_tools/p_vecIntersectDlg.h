#pragma once
// The Intersect dialog's page (TvecIntersect): set A from the frame's source button, set B
// from its own file button, the list of conditions, the preview of the pieces filled by
// membership (A and B red, A green, B blue, faded 70 %; selected pieces hatched red) and
// the save of the selected pieces with their values. Its state is Toverlay's.
//
// Rules:
// - Set B and the list are enabled only once set A, then set B, are loaded; "Save result as"
//   once a condition other than "none" is chosen, and again disabled by a new set A.
// - On the live layer the save-back button stores the selected pieces in place of the live
//   layer (or its selection), not set A unchanged.
#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecOverlay.h"

class TlistBox;

class TvecIntersect : public TvecDlg {
public:
    TvecIntersect();
    ~TvecIntersect() override;

    Toverlay state;
    TvecOpenFileButton* openBut2;
    TlistBox* lb;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void doDraw2(plat::Canvas& canvas);
    void doSave();
    void saveBackPieces();
    void showEnabled2();
    void setBChosen();

    bool listFilled_ = false;
};

// Registers the page as the maker of "TvecIntersect".
void registerVecIntersectDialog();
