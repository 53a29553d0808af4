#pragma once
// The rules of the world map dialog (TworldMap): the nine world projections, and the map of
// one of them built from a world outline drawing in latitude and longitude: an optional
// background (the whole projected world), the land and an optional graticule with the tropics
// and polar circles, each object converted into the projection.
//
// Rules:
// - Mercator leaves out land wholly south of -60 degrees and parallels outside -60..85; its
//   meridians run from -60 to 85.
// - Orthographic and Azimuth Equal Area take the centre given; a line loses its vertices on
//   the far side, and a line or polygon with none visible is deleted; polygons keep theirs.
// - A vertex less than 1 map unit from the next one in x and in y is removed, except in
//   latitude and longitude.
// - Styles: background 5, parallels 1, tropics and polar circles 2, equator 3 ("Equator"),
//   meridians 0; land keeps its own.
// - The outline is "llworld.dra" of the per-user folder, copied there from the program
//   folder when missing; without either the user is told and the map has no land.
#include <cstdint>
#include <memory>
#include <string>

#include "geometry/i_LL.h"
#include "vector/i_Dra_layer.h"

class TgobArrays;

struct TworldProjection {
    std::int32_t code;
    int parallelPoints, meridianPoints;
};
extern const TworldProjection kWorldProjections[9];

class TworldMap {
public:
    static constexpr const char* kOutlineFile = "llworld.dra";
    static constexpr int kBackground = 5, kParallel = 1, kCircle = 2, kEquator = 3, kMeridian = 0;

    // The outline in the per-user folder, copied from the program folder when missing; empty,
    // after the message, when neither has it.
    static std::string outlineFile();
    // Reads the outline; false (after outlineFile's message) without one.
    bool loadOutline();

    // The map of the projection row into g: background, land, grid, as ticked.
    void build(TgobArrays& g);
    // One object converted; false when it is to be deleted (no vertex visible).
    bool convert(Tgob& gob);
    bool centred() const { return code == 65 || code == 3007; }

    std::int32_t code = 101;
    double centreLat = 0, centreLong = 0;
    bool land = true, background = false, grid = false;
    TlatLong LL;
    TgobArray* outline = nullptr;  // the caller's, or outline_ once loaded

private:
    void makeBackground(TgobArray& layer);
    void makeGrid(TgobArray& layer);
    void addLine(TgobArray& layer, Txyvalues xy, int style, const std::string& caption);
    bool hidden() const;
    std::unique_ptr<TgobArray> outline_;
};
