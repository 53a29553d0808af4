#pragma once
// The Merge and clip page's state over its engine: the texts of its nine edits and what a
// change of one does to the others, the drag of the extract rectangle on the guide map, the
// source and pixel summaries, the size check of raster extracts, the guide map's geometry
// and the settings section the page writes.
//
// Rules:
// - Lengths show in the current linear unit with 2 decimals and no unit name and read back
//   as metres; text that is no number reads 0.
// - A corner edit sets extent and centre from the four corners; any other edit sets the
//   corners from centre and extent. A drag changes centre and extent only: the corner texts
//   wait for the next edit or save.
// - Only a hit of exactly 512 (inside, near no edge) moves the rectangle; edges resize it,
//   corners combine two edges.
// - A raster extract may be saved while the raster limit is greater than its pixels times 3.
#include <array>
#include <string>

#include "foundation/i_base_types.h"
#include "platform/rect.h"

class Tmerge;

// The page's edits in the order of its make-up.
enum class TmergeEdit { centreX, centreY, width, height, minX, minY, maxX, maxY, spacing };
constexpr int kMergeEdits = 9;

// The guide map's view: metres a pixel and the map point at the bitmap's centre.
struct TguideView {
    double mpp = 0, centrex = 0, centrey = 0;
    int width = 0, height = 0;
    bool drawsTiles = false;  // the union and tiles are drawn: more than 150 pixels each way
    // The pixel of a map point, x right and y down from the bitmap's top-left.
    void toPixel(double x, double y, int& px, int& py) const;
    plat::Rect box(double x1, double y1, double x2, double y2) const;
};

class TmergePageState {
public:
    explicit TmergePageState(Tmerge& engine) : mg(engine) {}

    // --- the edits ---
    const std::string& text(TmergeEdit e) const { return texts[static_cast<std::size_t>(e)]; }
    // The user's change of one edit: the engine follows, and the edits it rewrites.
    void edited(TmergeEdit e, const std::string& value);
    // The centre and size texts, the corner texts, all eight, from the engine.
    void writeCentreAndSize();
    void writeCorners();
    void writeAll();
    // The extent as the size texts show it (rounded).
    void readShownExtent();

    // --- tiles ---
    // After the sources changed: the engine's refresh, the centre at the union's middle when
    // recentring, every text rewritten.
    void refreshTiles(bool recentre);
    // "No files found", "1 file found", "N files found", and " (*.ext)".
    std::string fileStr() const;
    bool hasSources() const;

    // --- raster size ---
    // The pixel text, " (too large)" added when the save is refused; empty for other kinds.
    std::string pixelStr(double limit) const;
    bool sizeAllowed(double limit) const;

    // --- the guide map ---
    TguideView guide(int width, int height) const;
    // A tile's name is written when its box is wider than 50 pixels.
    static bool nameShown(const plat::Rect& tileBox) { return tileBox.width() > 50; }
    // The extract rectangle on the guide map.
    plat::Rect selectBox(const TguideView& view) const;
    // The mouse moved by (dx, dy) pixels with part `hit` of the rectangle held.
    void drag(int hit, int dx, int dy, double mpp);

    // --- settings ---
    // The section's lines: format, folder, centre, extent, spacing (contours only), files.
    void section(TStringList& lines) const;

private:
    std::string length(double metres) const;
    double metres(TmergeEdit e) const;
    void setText(TmergeEdit e, const std::string& value) { texts[static_cast<std::size_t>(e)] = value; }

    Tmerge& mg;
    std::array<std::string, kMergeEdits> texts;
};
