#pragma once
// TLLbits moves a georeferenced bitmap from one coordinate system to another through
// latitude and longitude (TlatLong, geometry/i_LL.h): the target extent is that of the
// source's edges taken into the target system, 20 samples an edge; the target keeps the
// source's width and pixel format, its height follows the extent, and it starts white. The
// source is warped onto it through a net of quads, 19 x 19 and then 20 x 20 over the source's
// extent, each drawn as two triangles that are exact affine images of the source (split along
// the quad's diagonal from the lower-left to the upper-right corner).
//
// A quad whose corner either system cannot convert is skipped, and the target stays white
// there. Refused, with the reason in err() and no target: missing systems, a source without
// pixels or world units a pixel not above 0, no edge point that converts, and a target beyond
// plat::kImageByteLimit.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_trans.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

class TlatLong;

class TLLbits : public TqvObject {
public:
    TLLbits();
    ~TLLbits() override;
    TLLbits(const TLLbits&) = delete;
    TLLbits& operator=(const TLLbits&) = delete;

    // Takes the bitmap (the caller's) with its lower-left corner and world units a pixel.
    bool setsource(plat::Bitmap& bm, double x1, double y1, double mp);
    // Loads an image file with its georeference into a bitmap of the converter's own.
    bool setsource(const std::string& value);
    // Warps the source into the target; false without a target.
    bool convert();
    // Saves the target with its lower-left corner (tx1, ty1) and tmp units a pixel.
    bool saveToFile(const std::string& filename);
    plat::Bitmap* target() const { return tbm.get(); }

    std::int32_t c = 20;
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    double smp = 0;
    double tmp = 0;
    TlatLong* sLL = nullptr;  // not owned
    TlatLong* tLL = nullptr;  // not owned
    double tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;

private:
    // The target pixel (fractional) of a source world point.
    bool targetPixel(double x, double y, plat::Point& p) const;
    // One quad of the net, n quads an edge.
    void drawCell(plat::Canvas& target, plat::Canvas& source, int n, int k, int r);
    void drawTriangle(plat::Canvas& target, plat::Canvas& source, const std::array<plat::Point, 3>& clip,
                      const std::array<plat::Point, 3>& parallelogram, const plat::Rect& sourceRect);

    plat::Bitmap* sbm = nullptr;
    std::unique_ptr<plat::Bitmap> ownedSource;
    std::unique_ptr<plat::Bitmap> tbm;
    Tblend blend;
    Ttrans trans;
};
