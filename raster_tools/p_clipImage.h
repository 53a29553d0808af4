#pragma once
// The clip page's images: the part of a calibrated image inside the clip box, and the mask of
// polygons that whitens what lies outside them (or, inverted, inside them).
//
// Rules:
// - The clipped image keeps the source's pixel format; a 1-, 4- or 8-bit image its palette.
//   Pixels of the plan beyond the source are white.
// - The mask is 1 bit a pixel, white where the image stays, black where it goes: each
//   polygon (type 6) with all its rings as one shape by the odd-even rule, so inner rings are
//   holes; a pixel is inside when its centre is.
// - A clip is saved with a world file from the box's south-west corner, through the raster
//   manager's save (a temporary committed with its world file); a layer showing the file is
//   reloaded.
#include <string>

#include "foundation/i_base_object.h"
#include "raster_tools/p_clipBox.h"

namespace plat {
class Bitmap;
}
class TgobArray;

// The mask over width x height pixels centred on the map point (centrex, centrey), mp metres a
// pixel.
void clipMask(plat::Bitmap& mask, int width, int height, double centrex, double centrey, double mp,
              const TgobArray& polygons, bool inverted);
// The pixels of bm where the mask is black become white.
void applyMask(plat::Bitmap& bm, const plat::Bitmap& mask);
// The plan's part of the source.
void clippedImage(const plat::Bitmap& source, const TclipPlan& plan, plat::Bitmap& out);

class TclipImage : public TqvObject {
public:
    // Saves the clip of the source image (the whole image as loaded) into target: by the box
    // as it stands, or with polygons by their box and mask. False with the reason in err().
    bool save(const plat::Bitmap& source, TclipBox& clip, const TgobArray* polygons, bool inverted,
              const std::string& target);
    // The same, reading from the image file only the pixels the clip takes (TIFFs by their
    // strips or tiles, BMPs by rows): an image beyond the image limit clips as long as the
    // clip itself keeps within it.
    bool saveFromFile(const std::string& image, TclipBox& clip, const TgobArray* polygons, bool inverted,
                      const std::string& target);

private:
    bool planClip(TclipBox& clip, const TgobArray* polygons, bool inverted, TclipPlan& plan);
    // The clip of `part` by the plan `from` (part's own shift), masked and saved by `plan`.
    bool finish(const plat::Bitmap& part, const TclipPlan& from, const TclipPlan& plan, const TgobArray* polygons,
                bool inverted, const std::string& target);
};
