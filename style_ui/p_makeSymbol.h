#pragma once
// The symbol maker (TmakeSymbol): outlines, from the figures of drawn characters or the lines
// and polygons of a drawing, turned into a custom symbol on the grid -100..100 and added to
// a style set in memory, in a style-set or project file or embedded in a drawing.
//
// Rules:
// - The outlines (g) keep their source units: bitmap pixels with y up for characters,
//   drawing units for a drawing. Each load replaces them and puts the origin (x0, y0) at the
//   centre of their bounds.
// - The side of the bounds farthest from the origin maps to 100 grid units; x and y keep
//   one scale. Points are written with two decimals, rings joined by "999 999".
// - A maker without outlines, or whose outlines have no extent about the origin, saves
//   nothing and reports "The symbol has no outlines to save".
// - Files are written whole through a temporary (the drawing writer, the settings store);
//   a file of a type that holds no style set is refused and reported.
// - Saving leaves the maker as it was, so one maker can add its symbol to several sets.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "vector/i_Dra_layer.h"

class Tstylesetrec;

class TmakeSymbol {
public:
    // Whether the character image is ink at a pixel (x right, y down from the top).
    using TinkTest = std::function<bool(int x, int y)>;
    // The side of the square bitmap the characters are drawn into.
    static constexpr int kBitmapSide = 1200;

    TmakeSymbol();

    // The figures of characters drawn at the bitmap's top-left corner, in bitmap pixels with y
    // down: each figure a ring; rings are nested into polygons, and a polygon whose inside
    // point is not ink is dropped (the counters of letters).
    void loadFigures(const std::vector<Txyvalues>& figures, const TinkTest& ink);
    // The lines and polygons of a drawing, in file order, with all their rings; other objects
    // are skipped. An unreadable drawing leaves no outlines.
    void Load(const std::string& filename);

    // The definition lines of the symbol numbered (id mod 10000) + 40000, in the style-set
    // file form "<n>.<key>=<value>"; false (and nothing appended) without an extent.
    bool saveTo(int id, std::vector<std::string>& list) const;
    // A new symbol style under the set's next free symbol number; the set is marked changed
    // and edited. False (reported) without outlines.
    bool saveTo(Tstylesetrec& ssr) const;
    // Into the style set of a drawing, project or style-set file; false (reported) without
    // outlines, for another type of file, or when the file cannot be written.
    bool saveTo(const std::string& filename) const;
    // The outlines as a drawing in their source units; false (reported) when it cannot be
    // written.
    bool SaveAsDRA(const std::string& filename);

    bool empty() const { return g.getcount() == 0; }
    // The outlines' bounds.
    void bounds(double& x1, double& y1, double& x2, double& y2) const;

    TgobArray g;
    double x0 = 0, y0 = 0;
    std::string name;

private:
    void centreOrigin();
    // The scale that maps the farthest side to 100; 0 without an extent.
    double scale() const;
};
