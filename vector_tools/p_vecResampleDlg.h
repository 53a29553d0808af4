#pragma once
// The page of "Resample lines and polygons" (TvecResample) on the utility frame: the list of
// the four methods and the segment length; the frame's per-object pass applies the rules
// (TvecResampleRules) to each pending shape, so the preview, the saved result and the
// write-back all carry the resampled shapes, drawn light blue with their vertices marked.
#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecResample.h"

class Tedit;
class TlistBox;

class TvecResample : public TvecDlg {
public:
    explicit TvecResample(int code);

    TvecResampleRules rules;
    int option;
    TlistBox* optList;
    Tedit* valueEdit;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doResize2();
    void doClick2(TObject* sender);
    void doObject(TObject* sender);
    bool filled = false;
};

// Registers the page as the maker of "TvecResample" (code 85).
void registerVecResampleDialog();
