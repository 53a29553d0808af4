#pragma once
// The interactive spaghetti (Tspaghetti), without a widget: line work and overlapping polygons
// made into a planar coverage by the line tidier, steered by hand over a view of it. Presses,
// moves and releases in screen pixels switch boundaries off and on, draw and delete temporary
// lines and close gaps at dangling ends; slivers are absorbed into their largest neighbour.
// The dialog (TvecSpag2, vector_tools_gui) draws this state and stores its results.
//
// Rules:
// - Link switches set `changed`, temporary-line edits `tempchanged`; both only enable the
//   refresh. A rebuild with temporary-line changes makes a new structure (every link on
//   again), else new polygons over the links as switched.
// - The polygons are those of the last rebuild; the links show their switches at once.
// - Snapping is 3 pixels in map units; a dangling node is hit within 4 pixels in x and y; a
//   gap is closed within 20 pixels.
// - A right press on a polygon shows its values through the reporting seam; the delete sound
//   too ("delete").
#include <string>

#include "foundation/i_base_records.h"
#include "platform/input.h"
#include "topology/p_nodesLinks_tidy.h"
#include "vector/i_Dra_layer.h"

class Tview;

class Tspaghetti {
public:
    Tspaghetti();
    ~Tspaghetti();
    Tspaghetti(const Tspaghetti&) = delete;
    Tspaghetti& operator=(const Tspaghetti&) = delete;

    // The structure from line work: a copy of source with the temporary lines, cut.
    void open(const TgobArray& source);
    // The structure straight from a clean coverage.
    void openWellFormed(const TgobArray& source);
    bool opened() const { return gb != nullptr; }

    // The refresh button's state and caption.
    bool pending() const { return refreshEnabled || changed || tempchanged; }
    std::string refreshCaption() const;
    void enableRefresh(bool enable) { refreshEnabled = enable; }
    void rebuild();
    void setDangles(bool on);

    void clearTemporary();
    void clearLastTemporary();
    bool clearEnabled() const { return temp.getcount() > 0; }
    void absorbSlivers();
    // The sliver area from the edit; false (nothing changed) for text that is not a number.
    bool setSliverText(const std::string& text);
    // The polygon is drawn as a sliver.
    bool isSliver(Tgob& polygon) const;
    int sliverCount() const;

    // --- the preview's mouse, in screen pixels; each is true when the preview wants a redraw ---
    bool mouseMove(const Tview& view, int x, int y);
    // Whether the press leaves panning on.
    bool mouseDown(const Tview& view, plat::MouseButton button, plat::ShiftState shift, int x, int y);
    bool mouseUp(const Tview& view, plat::MouseButton button, int x, int y, bool panned);
    bool drawingTemporary() const { return !linexy.empty(); }

    // --- results ---
    // Copies of the current polygons.
    void polygons(TgobArray& out) const;
    void allBoundaries(TgobArray& out);
    void innerBoundaries(TgobArray& out);
    void outerBoundaries(TgobArray& out);
    // The outermost polygons of the last polygon building.
    void outerPolygons(TgobArray& out) const;

    TlinksLite& links() { return tL.LinksLite(); }

    TgobArray ga;    // the source objects
    TgobArray temp;  // the temporary lines
    TTidyLines tL;
    TgobArray* gb = nullptr;  // the current polygons, the tidier's
    double sliverArea = 0;
    bool withDangles = true;
    int hit = -1, temphit = -1, nodeHit = -1, polyhit = -1;
    std::string areaStr;
    Txyvalues linexy;  // the temporary line being drawn
    double cursorx = 0, cursory = 0;  // world, while it is
    bool changed = false, tempchanged = false, refreshEnabled = false;

private:
    void loaded();
    void findHits(const Tview& view, int x, int y);
    std::string areaText(Tgob& polygon) const;
    void addTemporary(const Txyvalues& line);
};

// The area as the coordinate box shows it: hectares with 2 decimals from 1000 m², else m².
std::string spaghettiAreaText(double area);
