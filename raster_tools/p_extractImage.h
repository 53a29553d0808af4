#pragma once
// The drawing part of the tile merge engine: raster tiles cut and pasted into one image with
// its georeference, and the preview of any extract drawn into a bitmap.
//
// Rules:
// - A merged image takes the first readable meeting tile's pixel format (and palette); all
//   tiles are expected to share one pixel size. Each tile's pixels are drawn one for one at
//   their offset in the rectangle; a tile that cannot be read is skipped, unless part of it
//   is already written, which fails the merge.
// - The extract of one source holds only the pixels it covers, georeferenced at their own
//   lower-left corner, so the file lies where its pixels came from.
// - An image whose pixels times 3 stay under the raster manager's largest bitmap is made
//   whole in bm. A larger one is written to a TIFF target in bands of rows, each tile read
//   only for the rows of the band, so bm stays empty; without a TIFF target (a preview,
//   another type) or in pixels the strip writer does not take it is refused before anything
//   is read where it can be (reported, false).
// - Saves go through the raster manager: the image and its world file committed as one set,
//   the calibration recorded. The image keeps the resolution (dpi) of its source, of the first
//   meeting tile that has one when merged.
// - The preview: the rectangle white with a dotted red outline on the faded dialogue colour,
//   the result drawn over it (drawings, contours in dark red, grids shaded).
#include <memory>
#include <optional>

#include "platform/bitmap.h"
#include "platform/rect.h"
#include "raster_tools/p_extract.h"

class Tview;

// The colour halfway from white to c.
TColor fadedColour(TColor c);

class TmergeImage : public Tmerge {
public:
    TmergeImage();
    ~TmergeImage() override;

    plat::Bitmap bm;  // the raster result (empty when written in bands), or the preview
    std::optional<plat::Rect> previewBox;  // set: a preview of its size is drawn into bm
    double imageLimit() const;

    // Blanks the preview: the faded colour and the rectangle.
    void clearImage();

protected:
    bool makeImage() override;
    void previewStart() override;
    void previewResult() override;

private:
    struct Tplan;
    // Refused (reported) when an image of that size can be neither made whole nor, in pixels
    // that bandable says the strip writer takes, banded.
    bool imageRefused(double width, double height, bool bandable = true);
    bool wholeImage(double width, double height) const;
    // The pieces of the one source, or of each meeting tile, and the output they make.
    bool planSingle(Tplan& plan);
    bool planMosaic(Tplan& plan);
    // The planned image made whole into bm (saved when there is a target) or written in bands.
    bool merge(Tplan& plan);
    bool mergeInBands(Tplan& plan);
    // The pieces' rows top .. top + rows - 1 drawn into the band's first rows.
    bool fillBand(Tplan& plan, int top, int rows, plat::Bitmap& band);
    bool recordSaved(const Tplan& plan);
    // The view of the preview centred on the extract, 10 % to spare.
    void makePreviewView();
    void drawRectangle(bool filled);

    std::unique_ptr<Tview> vw;
};
