#pragma once
// The custom symbol editor's gestures (TsymbolEditState): a copy of one symbol style's
// symbol, a box record per element, and what the pointer does over the square drawing area:
// drawing elements with the tools, selecting, moving, resizing and turning them, dragging,
// inserting and deleting vertices, and dragging the symbol's anchor.
//
// Rules:
// - Positions come in drawing-area pixels (x right, y down); the grid -100..100 (y up) spans
//   the side, so one pixel is 200 / side grid units.
// - What the pointer is over (boxhit): 0 nothing, edges 1 left, 2 top, 4 right, 8 bottom and
//   their corners 3, 9, 12, 6 the top-right corner (turning), 16 inside (moving), 32 a vertex
//   and 64 an edge of the selected line or polygon, 128 the anchor marker, which is drawn and
//   grabbed at the symbol's anchor.
// - A box gesture under 4 pixels either way, or a line or polygon of fewer than two
//   vertices, makes nothing. A polygon's first vertex and its closing vertex move and go
//   together.
// - Every change ends in redraw, which writes the symbol's definition into the style record
//   only when its text differs (opening a symbol changes nothing), then fires onRedraw.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "style/i_symbol.h"

class Tstylerec;
class Tstylesetrec;

// One element's box: the element (not owned) and its extent on the grid.
struct TstyleBoxRec {
    Telement* el = nullptr;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
};

// The editor's tools: id (also the id of its screen cursor), caption, cursor name, the kind
// of element it makes (-1 for "Edit") and whether it draws vertex by vertex.
struct TsymbolTool {
    int id;
    std::string caption;
    std::string cursor;
    int kind;
    bool byVertex;
};
const std::vector<TsymbolTool>& symbolTools();

class TsymbolEditState {
public:
    static constexpr int kEditTool = 12;
    static constexpr int kKeyBackspace = 8, kKeyDelete = 46;

    TsymbolEditState();

    void setSsr(Tstylesetrec* value) { fssr = value; }
    // A fresh copy of the record's symbol; the first element is shown.
    void setSr(Tstylerec* value);
    // One box record per element; nothing selected; redraw.
    void load();
    void setSide(int pixels);
    int side() const { return fside; }
    void setTool(int id);
    int tool() const { return ftool; }

    // --- pointer and keys, in drawing-area pixels ---
    void mouseMove(int x, int y);
    void mouseDown(int x, int y, bool left);
    void mouseUp(int x, int y);
    void keyUp(int key);
    // The pointer's shape for what it is over: the tool's cursor name for nothing.
    std::string pointerName() const;

    // --- the element page's commands ---
    void setele(Telement* el);
    void refreshBounds(int index);
    // Steps the element from its place to another in the drawing order; it stays selected.
    void moveEle(int fromI, int toI);
    void deleteEle();
    void duplicateEle();
    void redraw();
    // The definition into the record when its text differs; true when it was written.
    bool storeDefinition();

    // --- the grid and the drawing area ---
    double mpp() const { return 200.0 / fside; }
    double gridX(double px) const { return (px - fside / 2.0) * mpp(); }
    double gridY(double py) const { return (fside / 2.0 - py) * mpp(); }
    double pixelX(double gx) const { return fside / 2.0 + gx / mpp(); }
    double pixelY(double gy) const { return fside / 2.0 - gy / mpp(); }
    int indexOfBox(const Telement* el) const;

    Tsymbol sy;
    std::vector<TstyleBoxRec> box;
    Telement* fele = nullptr;
    Tstylerec* fsr = nullptr;
    Tstylesetrec* fssr = nullptr;
    Txyvalues xy;                 // the vertices of a line or polygon being drawn
    double downx = 0, downy = 0;  // the press, in grid units
    double curx = 0, cury = 0;    // the cursor, in grid units
    int curpx = 0, curpy = 0;     // the cursor, in pixels
    bool dragging = false;
    int hit = -1, over = -1, boxhit = -1, hitv = -1, hitLoop = -1;

    std::function<void()> onRedraw;             // the drawing area is to be built anew
    std::function<void()> onRepaint;            // only the frames and rubber bands changed
    std::function<void(Telement*)> onShowElement;  // the element page shows the element
    std::function<void()> onOpenImage;          // an image element was made: choose its file
    std::function<void()> onDeleteSound;
    std::function<void()> onStored;             // the record took a new definition

private:
    bool isVertexElement(const Telement* el) const;
    bool vertexHit();
    int boxHitAt(const TstyleBoxRec& b) const;
    void hitTest();
    void dragSelected(int prevx, int prevy);
    void resizeTo();
    void rotateBy(int prevx, int prevy);
    void moveBy(double dx, double dy);
    void moveVertex();
    void finishEle();
    bool finishesRing() const;
    void removeVertex();
    void repaint();

    int fside = 400;
    int ftool = kEditTool;
    double edgex = 0, edgey = 0;  // the point on the edge under the cursor (boxhit 64)
    bool anchorDrag = false;
};
