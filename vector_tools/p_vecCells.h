#pragma once
// The state of the "Generate cells" dialog (TvecCells): the shape, the area's centre and
// size, the edge, the rectangles' cell height and the gap as typed, and the tessellation of
// the area into one layer of polygon cells (hexagons, equilateral triangles or rectangles).
//
// Rules:
// - Every length is text in the current linear unit, read as metres (0 when not a number).
// - Counts of columns and rows truncate toward zero; a step that is not positive, or an
//   area too small for one cell, makes no cells.
// - The cells are counted before any is made: past kMaxCells none are made and the user is
//   told how many were asked for.
// - "Cell height" is read, and enabled, for rectangles only.
// - Each cell is a polygon (type 6) with one ring closed on its first vertex.
#include <string>

class TgobArray;

class TvecCells {
public:
    enum Tshape { hexagons = 0, triangles = 1, rectangles = 2 };
    static constexpr double kMaxCells = 1000000;

    // The centre from the map view, written with the decimals that suit its scale.
    void setCentre(double x, double y, double scale);
    bool cellHeightEnabled() const { return option == rectangles; }
    // The number of cells the settings make (0 for a step that is not positive).
    double count() const;
    // Empties the layer and fills it with the cells; false (after the message) when there
    // would be more than kMaxCells, the layer left empty.
    bool apply(TgobArray& layer) const;

    int option = hexagons;
    std::string xText = "0", yText = "0", widText = "1000", heiText = "1000", edgeText = "100", edge2Text = "100",
                gapText = "0";

private:
    struct Tread {
        double xc, yc, w, h, e, e2, g;
    };
    Tread read() const;
};
