#pragma once
// The location map (TlocData): a small overview map that shows where the main map lies, its
// key lines and its drawing into a pixel box.
//
// Rules:
// - Loading resets the item first. Every key beginning with "file" is an image: expanded
//   against rootDir, it gets a raster tile of its own (a missing file draws nothing); the
//   images are written back as "file 1", "file 2" ... in token form.
// - The scale option sets the metres per pixel: "fixed" from `scale`, "double" and "treble"
//   so that the footprint's mid-lines fill a half or a third of the box's shorter side. Any
//   other option draws as "fixed". "scale" is written for "fixed" only, and then always.
// - Style "grey" greys and "pale" pales the land outside the main map's footprint; the
//   caller's clip is restored afterwards.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

class TbitTile;

namespace plat {
class Canvas;
}

class TlocData {
public:
    TlocData();
    ~TlocData();
    TlocData(const TlocData&) = delete;
    TlocData& operator=(const TlocData&) = delete;

    void clearValues();
    void clearFiles();
    void loadfromList(const TStringList& list);
    void SaveToList(TStringList& list) const;
    // The corners of the main map's view in world coordinates: top-left, top-right,
    // bottom-right, bottom-left.
    void Draw(plat::Canvas& canvas, const plat::Rect& box, double ppmm, double x1, double y1, double x2, double y2,
              double x3, double y3, double x4, double y4);
    // Adds the image file at the path (expanded) with its tile.
    void addFile(const std::string& path);

    struct Image {
        std::string path;
        std::unique_ptr<TbitTile> tile;
    };
    std::vector<Image> files;
    double scale = 50000;
    std::string style = "none";     // "none", "grey" or "pale"
    std::string colourstr = "red";  // of the footprint
    std::string scaleStr = "fixed";  // "fixed", "double" or "treble"
    double linewidth = 0.4;         // millimetres
    std::string rootDir, parentDir;

private:
    plat::Bitmap centrebm;  // the box's pixels turned grey, kept between draws
};
