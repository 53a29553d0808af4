#pragma once
// The "Generate cells" dialog's page (TvecGenerate): the three shape boxes, the seven length
// edits with their captions and unit, and the cells in the preview, saved through the
// frame's save button or, opened on the live layer, written back in place of its objects.
// Its state is TvecCells's.
//
// Rules:
// - No source: the source and refresh buttons are hidden; the cells are made 400 ms after
//   opening, at once on a shape change, and 400 ms after the last keystroke in an edit.
// - "Cell height" is enabled for rectangles only.
// - The area's centre starts at the map view's centre, given by the program.
#include <functional>
#include <memory>

#include "vector_tools/p_vecCells.h"
#include "vector_tools/p_vecDlg.h"

class TcheckBox;
class Tedit;

// The map view's centre and scale; false without a view.
using TviewCentre = std::function<bool(double& x, double& y, double& scale)>;

class TvecGenerate : public TvecDlg {
public:
    explicit TvecGenerate(const TviewCentre& viewCentre = {});
    ~TvecGenerate() override;

    TvecCells state;
    TcheckBox *hexBox, *triBox, *rectBox;
    Tedit *xedit, *yedit, *widedit, *heiEdit, *edgeedit, *edge2edit, *gapedit;
    std::unique_ptr<plat::Timer> timer;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void apply();
    void chooseShape(TcheckBox* box);
    Tedit* edits(int row) const;
};

// Registers the page as the maker of "TvecGenerate", its centre from the view given.
void registerVecGenerateDialog(const TviewCentre& viewCentre);
