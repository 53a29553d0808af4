#pragma once
// The interactive flood fill (TfloodFill), without a widget: the source line work drawn black
// into a 1-bit picture of the preview's size, a click in an area it encloses captured as a
// polygon following the lines (the flood-fill engine Tflood), a click on a captured polygon
// removing it, a click on a line deleting its stretch between neighbouring crossings (one
// step of undo), and shift-drags drawing temporary straight lines that close gaps. The dialog
// (TvecFlood) draws this state; presses, moves and releases come in screen pixels over a view.
//
// Rules:
// - An area whose pixel box reaches the picture's edge is not closed within the view: the
//   warning sound, and nothing captured.
// - Edges are hit within 3 pixels, the source layers first, then the temporary lines.
// - Captured polygons survive the loading of another source; temporary lines and the undo
//   step do not.
// - The picture is drawn by our own line raster, segments clipped to it first, so huge
//   coordinates cost no more than the picture.
#include <string>
#include <vector>

#include "foundation/i_base_hitlist.h"
#include "platform/bitmap.h"
#include "platform/input.h"
#include "topology/i_Flood.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_stretchDelete.h"

class TgobArrays;
class Tview;

class TfloodFill {
public:
    // What a release did.
    enum class Trelease { nothing, temporaryLine, stretchDeleted, captured, refused, removed };

    TfloodFill();
    ~TfloodFill();
    TfloodFill(const TfloodFill&) = delete;
    TfloodFill& operator=(const TfloodFill&) = delete;

    // The source layers, the caller's (the frame's), after each load: the temporary lines
    // and the undo step go.
    void sourceLoaded(TgobArrays* layers);
    // Sets the engine's checks for cuts and self-cuts.
    void setCutChecks(bool on);
    // The line work (source layers, then temporary lines) drawn into mono at the view's pixels.
    void drawMono(const Tview& view, int width, int height);
    bool monoWhite(int x, int y) const;
    // One row's run of the hover area.
    struct Tspan {
        int y, x1, x2;  // x2 just outside
    };
    // The white area of mono 4-connected to the pixel, as runs, by a span fill with its own
    // stack (no recursion); none when the pixel is not white.
    std::vector<Tspan> hoverSpans(int x, int y) const;

    void mouseMove(const Tview& view, int x, int y);
    // Whether the press leaves panning on.
    bool mouseDown(const Tview& view, plat::ShiftState shift, int x, int y);
    Trelease mouseUp(const Tview& view, int x, int y, bool panned);
    bool drawingTemporary() const { return !linexy.empty(); }
    bool undo();
    bool saveEnabled() const;

    // The source layers merged, polygons as lines of their rings, the temporary lines when
    // includeTemporary; written whole to the drawing, false after "writing file failed".
    bool saveLines(const std::string& file);
    void linesLayer(TgobArray& out) const;

    Tflood fd;
    plat::Bitmap mono;
    TgobArray polys;  // the captured polygons
    TgobArray temp;   // the temporary lines
    Txyvalues linexy;
    double cursorx = 0, cursory = 0;  // world, while a temporary line is drawn
    int mousex = 0, mousey = 0;       // the pixel of the last move
    Tgob* hitgob = nullptr;           // the edge under the cursor, not owned
    Thitrec hitrec;                   // where on it
    bool valid = false;               // the cursor is in an unfilled enclosed area
    bool includeTemporary = false;
    bool saveLinesEnabled = false, includeEnabled = false;  // "Save lines", "Include temporary lines"
    TstretchDelete stretch;

private:
    Trelease capture(const Tview& view, int x, int y);
    void drawChain(const Tview& view, const Txyvalues& chain);
    void blacken(int x, int y);

    TgobArrays* layers = nullptr;
};
