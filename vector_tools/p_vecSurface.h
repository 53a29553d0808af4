#pragma once
// The surface dialog's page (TvecSurface): "Create surface from points" (option 0) or
// "Create surface from contours" (option 1). The heights of one drawing's points or contour
// lines (TsurfaceSource) are triangulated and gridded by T3dPoints, previewed as the shaded
// surface with its grid lattice or, from points, as contour lines, and saved as a terrain
// file or, for contours, as a drawing or into the live layer.
//
// Rules:
// - Before a file is read every own control is disabled and nothing is previewed.
// - A change of height source or result kind rebuilds at once; a typed cell size or
//   interval applies 1 s after the last keystroke.
// - Equal heights leave the result kinds and the save button disabled.
// - A grid or contour set the surface refuses (too many cells or levels) is told, and
//   nothing is built.
#include <memory>

#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecSurfaceSource.h"

class T3dPoints;
class TcheckBox;
class Tedit;
class TlistBox;

class TvecSurface : public TvecDlg {
public:
    explicit TvecSurface(int option);
    ~TvecSurface() override;

    TsurfaceSource source;
    std::unique_ptr<T3dPoints> pts;
    TgobArray g1;  // the contour lines
    TcheckBox *zbox, *dataBox, *surfaceBox = nullptr, *contourBox = nullptr;
    TlistBox* fieldBox;
    Tedit *cellEdit, *stepEdit = nullptr;
    std::unique_ptr<plat::Timer> timer;
    bool built = false;  // a surface of heights exists

    bool contours() const;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doOpenFile();
    void apply();
    void doClick2(TObject* sender);
    void doResize2();
    void doDraw2(plat::Canvas& canvas);
    void doSave();
    void typed();
    void saveAsTerrain(bool terrain);
    void showCell();
    TgobArray* layer() const;
};

// Registers the page as the maker of "TvecSurface", its option the dialog's argument.
void registerVecSurfaceDialog();
