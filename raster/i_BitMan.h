#pragma once
// The raster manager (global bitman): the cache of raster tiles, the placing of a tile into
// a map view (turned views too), the final copy with the layer's grey, white-transparency
// and black options, the drawing of a georeferenced bitmap, and the grey and tint
// conversions. It carries the calibration, saving and filter entry points of its bases.
//
// Rules:
// - bitman is made by whichever user needs it first (sharedBitman, or testing for none),
//   freed by the main window's close routine (freeBitman), else at the end of the run.
// - A cached tile is up to date while its file was last changed before the tile was
//   loaded (times at the file system's full resolution); a stale one is freed on the next
//   findOrAdd of its file. Two layers of one file share its tile. The cache has no limit.
// - Tile ids are drawn from 0 to 999,999,998; an id already in the cache is drawn again.
// - The work bitmaps only grow, and are held to plat::kImageByteLimit before they grow.
// - A tile that fails to draw is reported once, with its file and the step reached.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_trans.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "raster/i_BitFilter.h"
#include "raster/i_BitSave.h"
#include "raster/i_BitTile.h"
#include "raster/i_stretch.h"

class Tview;

// Where a tile goes in a view: the source pixels to decode, the view pixels they cover
// (viewBox, relative to the square view while rendering) and the render size w x h.
struct TtilePlacement {
    plat::Rect source;
    plat::Rect viewBox;
    int w = 0, h = 0;
    int D = 0;  // side of the square on the view's diagonal
    bool empty() const { return w <= 0 || h <= 0; }
};

class TbitMan : public TrasterFilters {
public:
    TbitMan();
    ~TbitMan() override;
    TbitMan(const TbitMan&) = delete;
    TbitMan& operator=(const TbitMan&) = delete;

    // --- the tile cache ---
    Ttile* find(std::uint32_t uid) const;
    // The cached tile of that id; a new empty tile under that id when there is none.
    Ttile* add(std::uint32_t uid);
    // Frees the first cached tile of the file.
    void Delete(const std::string& filename);
    // The id of an up-to-date tile of the file, loading it when needed.
    std::uint32_t findOrAdd(const std::string& filename);
    std::size_t tileCount() const { return tiles.size(); }

    // --- drawing into views ---
    void RenderBitmap(Tview& view, Ttile& tile, bool calibrated = true);
    // A bitmap whose lower-left corner lies at world (x1, y1), mp units a pixel, laid over
    // the view at percent opacity (100 copies).
    void RenderBitmap(Tview& view, plat::Bitmap& bitmap, double x1, double y1, double mp, int percent);
    // Where the tile goes in the view, as RenderBitmap places it; the view is left as it was.
    TtilePlacement placement(Tview& view, const Ttile& tile, bool calibrated);
    void refresh(Tview& view);
    void refresh(Tview& view, const plat::Rect& viewbox, plat::Bitmap& bitmap);

    // --- grey and tint ---
    // The top-left width x height pixels become the nearest grey.
    void MakeGray(plat::Bitmap& bitmap, int width, int height);
    // ... the nearest shade between the colour given for black and white.
    void MakeTint(plat::Bitmap& bitmap, int width, int height, int BlackRed, int BlackGreen, int BlackBlue);

    // --- palettes ---
    // Two entries: the colour for black, then white.
    std::vector<int> monoPalette(TColor blackcolour) const;

    plat::Bitmap zoomBm;  // doubling work bitmap of the tile stretch, 24-bit
    plat::Bitmap bm;      // render bitmap, 24-bit
    plat::Rect viewBox;
    double saveR = 0;
    Tblend blend;
    Tstretch stretch;
    double minx = 0, miny = 0, mp = 1.0;  // georeference of the tile being rendered
    bool grayscale = false;
    bool whiteIsTransparent = false;
    bool TransparentMerge = false;
    bool blackTakesPrecedence = false;
    std::int32_t maxSize = 104857600;
    std::mt19937 random;  // draws the tile ids; seeded when the manager is made

private:
    struct Tentry {
        std::uint32_t id;
        std::unique_ptr<Ttile> tile;
    };
    std::uint32_t newId();

    std::vector<Tentry> tiles;
    Ttrans trans;
};

// Made by the first user that needs it; see the rules above.
extern TbitMan* bitman;
// bitman, made here when no user has made it yet.
TbitMan& sharedBitman();
// Frees bitman (nothing when there is none).
void freeBitman();
