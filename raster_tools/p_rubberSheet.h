#pragma once
// The Rubber sheet page's state (TrubberSheet), apart from its form: the drawing as loaded
// (rd, the old vertices) and its copy that follows the control points (ag), the engine with
// its first grid, and what the edit tool's presses, drags, releases and the Delete key do to
// them; the first change locks the grid size until "Clear changes".
//
// Rules:
// - A press within snap of a node takes that node; elsewhere it adds one at the pointer,
//   which moves nothing, and counts as a change.
// - A drag moves the taken node to the pointer and bends the drawing around it (the local
//   update over the view); its release updates again and counts as a change.
// - A deleted node's neighbours are not known any more, so the whole drawing is carried again
//   from its old vertices, as after loading control points.
#include <string>
#include <vector>

#include "foundation/i_base_view.h"
#include "raster_tools/p_rubberGrid.h"
#include "raster_tools/p_triFix.h"
#include "vector/i_Dra_layer.h"

class TrubberSheet {
public:
    // The drawing to modify, copied; its first grid laid. False when it has no objects.
    bool load(const TgobArray& drawing);
    bool loaded() const { return loaded_; }

    // The edit tool over the preview, at world (x, y); snap is 3 pixels in metres.
    void press(double x, double y, double snap);
    void drag(const Tview& view, double x, double y);
    void release(const Tview& view);
    // The node under the pointer deleted (nothing when none is).
    void deleteAt(double x, double y, double snap);
    // The current node moved by (dx, dy) metres, as the close-up box's drags move it.
    void moveCurrent(const Tview& view, double dx, double dy);
    // The objects that moving the taken node can bend (their old boxes meet its triangles), in
    // index order; none without a taken node.
    std::vector<int> movable() const;

    // The first grid laid again and the drawing back as loaded; the grid size free again.
    void clearChanges();
    // The grid size (2 to 20) chosen: as "Clear changes" with that size.
    void chooseGrid(int rowsAndColumns);
    // Control points read (not appended) and the whole drawing carried through them.
    bool loadControlPoints(const std::string& filename);

    TgobArray rd, ag;  // the drawing as loaded, and modified
    TtriFix tf;
    int startGrid = 8;
    int hit = -1;            // the node taken by the last press
    bool changed = false;    // since the grid was laid: "Clear changes" enabled, the grid box not
    TtriBox previewBox;      // the preview's box after the grid was laid

private:
    void layGrid();
    void carryAll();
    void changeMade() { changed = true; }
    bool loaded_ = false;
};
