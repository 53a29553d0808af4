#pragma once
// The Flood fill dialog's page (TvecFlood): the source line work drawn black on white in the
// preview, the captured polygons filled pale red, the area a click would capture shown grey
// under the cursor, a red cross at the centre and the temporary line being drawn; the
// preview's presses, moves and releases handed to its state (TfloodFill); "Save result as"
// stores the captured polygons, "Save lines" the edited line work.
//
// Rules:
// - The frame's own preview drawing and "Refresh preview" are not used.
// - The frame's save button is enabled exactly while a polygon is captured.
#include "vector_tools/p_floodFill.h"
#include "vector_tools/p_vecDlg.h"

class TcheckBox;

class TvecFlood : public TvecDlg {
public:
    TvecFlood();
    ~TvecFlood() override;

    TfloodFill state;
    TcheckBox *cutBox, *includeBox;
    TQVbutton* undoBut;
    TvecSaveFileButton* saveBut2;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void doDraw2(plat::Canvas& canvas);
    void prePaint(plat::Canvas& canvas);
    void postPaint();
    void showEnabled2();
};

// Registers the page as the maker of "TvecFlood".
void registerVecFloodDialog();
