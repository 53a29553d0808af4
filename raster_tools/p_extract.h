#pragma once
// The tile merge engine Tmerge: a set of adjoining source files of one kind (vector
// drawings, raster images or terrain grids) joined into one extract over a rectangle given by
// its centre and extent. Drawings are clipped to the rectangle and written as one drawing;
// terrain grids are resampled into one grid, written as a .ter file or traced into contour
// lines written as a drawing. The raster kind and the previews draw, and live in the drawing
// tier (p_extractImage), which overrides makeImage and the preview hooks.
//
// Rules:
// - Bounds come from file headers alone (DraBounds, getBounds, calibrations, grid tile
//   names); content is loaded only for tiles that meet the rectangle and freed for the others.
// - RefreshTiles narrows the extent to the union of the tiles, never widens it; makeExtract
//   clamps the rectangle to the union and stores the clamped centre and extent.
// - makeExtract is false, nothing written, without sources, for an empty clamped
//   rectangle, when no terrain tile meets it, or for a contour spacing that is not positive
//   or would give more than maxLevels levels (reported through the seam).
// - Points and texts are taken when they stand in the rectangle, as lines and polygons are
//   cut to it.
// - Outputs go through the atomic writers: a kill leaves the old or the new file whole.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TgobArray;
class Tgob;
class Tgrid;
class TArcGrid;
class TTer;

// One source file: its ground box and, once loaded, its content.
struct TTileRec {
    TTileRec();
    ~TTileRec();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double cellsize = 0;  // of a terrain grid
    double mp = 0;        // ground metres a pixel of a raster image
    std::unique_ptr<TArcGrid> grid;
    std::unique_ptr<TTer> ter;
    std::unique_ptr<TgobArray> g;
    // Frees the loaded content; the box stays.
    void clear();
    // The grid loaded, whichever kind; none when not.
    Tgrid* loadedGrid() const;
};

// The kinds of extract, as file classes.
namespace mergeClass {
constexpr int vector = 1, raster = 2, terrain = 4;
}

class Tmerge : public TqvObject {
public:
    static constexpr double maxLevels = 100000;

    Tmerge();
    ~Tmerge() override;
    Tmerge(const Tmerge&) = delete;
    Tmerge& operator=(const Tmerge&) = delete;

    int fileclass = mergeClass::vector;
    TStringList filelist;  // full paths of the sources; tiles() follows it after RefreshTiles
    double centrex = 0, centrey = 0, extentx = 1000, extenty = 1000;
    double dpi = 0;
    double spacing = 10;
    double mp = 0;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    int format = 0;
    std::string dir;  // ends with the separator
    std::string ext;  // lower case, without the point
    std::string target;
    bool asContours = false;
    bool allFiles = true;

    // Frees every tile and empties the source list.
    void clear();
    // The settings section's "name=value" lines; the source list stays empty.
    void init(const TStringList& settings);
    // One tile per source from its header, the union box, the extent narrowed to it.
    void RefreshTiles();
    // The extract of the kind: written to target when set, previewed when asked.
    bool makeExtract();

    int tileCount() const { return static_cast<int>(tiles.size()); }
    TTileRec& tile(int index) { return *tiles[static_cast<std::size_t>(index)]; }
    // The vector result, also the contour lines; none before the first extract.
    TgobArray* result() const { return g.get(); }
    // The last merged terrain grid, kept until the next extract.
    Tgrid* mergedGrid() const { return merged.get(); }
    // The extract rectangle as makeExtract sees it.
    double left() const { return centrex - extentx / 2; }
    double right() const { return centrex + extentx / 2; }
    double bottom() const { return centrey - extenty / 2; }
    double top() const { return centrey + extenty / 2; }
    // The tile's box meets the rectangle (touching counts).
    bool meets(const TTileRec& t) const;

    // The first contour level above the minimum: (trunc(minz / spacing) + 1) x spacing.
    static double firstLevel(double minz, double spacing);

protected:
    // The raster kind; the drawing tier merges the images.
    virtual bool makeImage() { return false; }
    // The preview of the clamped rectangle: set up before the tiles, drawn after the result.
    virtual void previewStart() {}
    virtual void previewResult() {}
    // Progress: the percent rounded and told; 0 also resets the program's progress.
    void pCent(double value);

    std::vector<std::unique_ptr<TTileRec>> tiles;

private:
    void refreshTile(TTileRec& t, const std::string& file);
    bool clampRectangle();
    void extractVector(TTileRec& t, const std::string& file, double fromPc, double toPc);
    void clipObject(const Tgob& source, int obType);
    void copyWhole(const Tgob& source);
    // A point or text stands in the rectangle (edges included).
    bool holdsAnchor(const Tgob& source) const;
    bool loadTile(TTileRec& t, const std::string& file, double& smallestCell);
    bool mergeTerrain(double cell);
    bool makeContours();
    bool contourSpacingTaken();

    std::unique_ptr<TgobArray> g;
    std::unique_ptr<Tgrid> merged;
};
