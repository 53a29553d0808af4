#pragma once
// The "Convert projection" dialog's page (TvecLLconvert): one drawing, image or terrain grid
// chosen on the source button, the "Original projection" and "New projection" panels, the
// converted result in the preview, and its save as a file of its kind. Its state is
// TllConvert's, with TllImageConvert for images.
//
// Rules:
// - The panels are disabled until a file opens; refresh and save follow the state.
// - Drawings may also be saved into the live layer through the frame's result saving; images
//   and grids offer files only, so a live word never becomes a file name.
// - The left column is 400 pixels wide, not scaled.
#include <memory>

#include "geometry/i_LL_projman.h"
#include "vector_tools/p_llConvert.h"
#include "vector_tools/p_llConvertImage.h"
#include "vector_tools/p_vecDlg.h"

class TprojPanel;
class TgridRender;
class TcolourRange;

class TvecLLconvert : public TvecDlg {
public:
    TvecLLconvert();
    ~TvecLLconvert() override;

    // The chosen file opened; false when it gave nothing.
    bool openFile(const std::string& file);

    TllConvert state;
    TllImageConvert image;
    TprojPanel *spL, *tpL;
    TProjParams spP, tpP;  // what the panels show and change

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void doDraw2(plat::Canvas& canvas);
    void refresh();
    void save();
    void showSystems();
    void showButtons();
    void initPreview2(double x1, double y1, double x2, double y2);

    std::unique_ptr<TgridRender> render;
    std::unique_ptr<TcolourRange> cr;
};

// Registers the page as the maker of "TvecLLconvert".
void registerVecLLconvertDialog();
