#pragma once
// Text to outlines (TtextPath): a caption drawn as a path in a large font on a private 1 x 1
// bitmap, the path flattened and read back as points and types (a, b), its closed figures
// made integer rings (xyi, path pixels, y down, capital tops at 0), and those placed in map
// units by i_FontPath_place, or stretched between two points.
//
// The caller sets the font name and style on canvas() before load or stretchText. Needs the
// font manager (fontman) of the desktop services. The outlines are the toolkit's glyph
// outlines of the font the desktop draws the name with.
#include <memory>
#include <string>

#include "foundation/i_base_records.h"
#include "topology/i_FontPath_place.h"

namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

class TtextPath {
public:
    TtextPath();
    ~TtextPath();
    TtextPath(const TtextPath&) = delete;
    TtextPath& operator=(const TtextPath&) = delete;

    plat::Canvas& canvas() const { return *cv; }

    // Makes the rings of the caption in the canvas font, at the size whose capitals are 100 mm
    // tall; sets w and h.
    void load(const std::string& caption);
    // The loaded rings in map units, one part of xy per ring, in path order.
    void place(TpolyXyValues& xy, double x, double y, double rotation, double height, int hjustify,
               int vjustify) const;
    // Makes and places the caption so that it runs from (x1, y1) to (x2, y2), left-justified.
    void stretchText(TpolyXyValues& xy, double x1, double y1, double x2, double y2, double height, int vjustify,
                     const std::string& caption);

    int w = 0;      // width of the loaded caption, path pixels
    int h = 0;      // reference height, path pixels
    Tpoints a;      // the path's points
    TbList b;       // their types
    TpolyPoints xyi;  // the rings

private:
    // Draws the caption by its capital tops at (0, 0) into a path and reads it back.
    void makePath(const std::string& caption);

    std::unique_ptr<plat::Bitmap> bm;
    std::unique_ptr<plat::Canvas> cv;
};
