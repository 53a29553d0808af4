#pragma once
// The clip page (TclipPage): a calibrated image cut to a box (option 11: four edge edits
// and edges dragged on the preview) or to the polygons of a drawing (option 12, with
// "Invert clip"), saved as a new georeferenced image. The box and its rules are TclipBox's,
// the images TclipImage's; the page shows them and hands them the user's changes.
//
// An image beyond the image limit is shown reduced (TreducedView), and its clip read from the
// file alone.
#include <memory>
#include <string>

#include "controls/i_previewstate.h"
#include "raster_tools/p_bitmapPage.h"
#include "raster_tools/p_clipBox.h"

namespace plat {
class Bitmap;
}
class TcheckBox;
class Tedit;
class TgobArray;
class TvecOpenFileButton;
class TvecSaveFileButton;

class TclipPage : public TbitmapPage {
public:
    TclipPage();
    ~TclipPage() override;

    // The life cycle of every bitmap page, 1000 x 800, captioned by the operation's name.
    TqvDialogue* display();
    void doLayout() override;

    // The open button's and the polygon button's results, and the save button's.
    bool openImage(const std::string& filename);
    bool openPolygons(const std::string& filename);
    bool saveTo(const std::string& filename);
    // An edge edit's text changed.
    void edgeTyped(int edge);

    int option = 11;
    TvecOpenFileButton* openBut;
    TvecOpenFileButton* polyBut;
    TvecSaveFileButton* saveFileBut;
    Tedit* edits[4];  // west, south, east, north
    TcheckBox* invertBox;
    TclipBox clip;
    std::unique_ptr<TgobArray> polys;
    std::unique_ptr<plat::Bitmap> rawbm;  // the image, or a reduced copy when not wholeImage
    bool wholeImage = true;
    int imageWidth = 0, imageHeight = 0;  // of the image file
    int shownFactor = 1;                  // file pixels a side of each pixel of rawbm
    std::string fname, polyName;
    double ppp = 1;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void reenter();
    void showEdges();
    void redrawImage(plat::Canvas& canvas);
    void boxOverlay(plat::Canvas& canvas);
    void down(int x, int y);
    void moved(int x, int y);
    // The removed part tinted and the polygons outlined over the preview.
    void maskPreview(plat::Canvas& canvas);

    TPreviewState state;
    plat::Rect clipPixels;  // the box as last painted, preview pixels
    int over = 0, downx = 0, downy = 0;
    bool dragging = false;
    std::string readout;
};
