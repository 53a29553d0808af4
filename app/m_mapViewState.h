#pragma once
// The map view's decisions, kept apart from its bitmaps and widgets (TmapViewState): which
// redraws may run, the bitmap geometry with its drag margin, the pan offset and the strips
// it uncovers, the zoom box, the ends of a pan or zoom gesture, and the rectangle and circle
// rings of the shape tools. The control (m_mapView) holds the bitmaps and does the drawing.
//
// Rules:
// - Pixel (x, y) of the screen shows pixel (x + margin - dragx, y + margin - dragy) of the
//   base and live bitmaps, which are the client grown by the margin on every side.
// - Nothing is resized or drawn while the client is narrower or lower than 100 pixels;
//   full and live-layer redraws and the redraw on resize do nothing while supressRedraw.
// - A release within 3 pixels of its press is a pan click; a rectangle or circle needs
//   more than 4 pixels.
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"

class Tview;

// The five redraws, from the most to the least work.
enum class TredrawLevel { full, liveLayer, partial, repaint, cursorPaint };

// The zoom box of a zoom drag: its scale and the view it would give on the top bitmap.
struct TzoomBox {
    double scale = 0;  // 0: too small, the release halves or doubles instead
    plat::Rect result;  // empty when scale is 0
};

class TmapViewState {
public:
    static constexpr int minClient = 100;      // pixels, on both axes
    static constexpr int clickPixels = 3;      // a pan release this near its press is a click
    static constexpr int shapePixels = 4;      // a rectangle or circle must be larger
    static constexpr int partialGrowPixels = 3;
    static constexpr int minZoomHalfWidth = 12;
    static constexpr int paleTintPercent = 70;  // white over the base for a pale background
    static constexpr int straightStepPixels = 12;  // the line tool's vertices with Ctrl held
    static constexpr int haloColour = 0x00FFFF;    // yellow, round the texts over the map

    int margin = 0;  // the map's drag margin
    int clientWidth = 0, clientHeight = 0;
    int dragx = 0, dragy = 0;  // pan offset while the pan tool drags
    double zoomscale = 0;
    bool supressRedraw = false;
    bool paleBackground = false;
    bool withCentreCross = false;

    // --- redraws ---
    // The client is large enough to draw into, as its last resize found it.
    bool drawable() const { return fits_ && clientWidth >= minClient && clientHeight >= minClient; }
    // Takes a new client size; false, and nothing taken but that it is too small, below the
    // minimum.
    bool resize(int width, int height);
    // Whether a redraw of that level may run now; viewExists: the map and its view are set.
    bool allows(TredrawLevel level, bool viewExists) const;
    // "Make background pale" and "Show centre of view" of the project's preferences.
    void readPreferences(const TStringList& prefer);
    int baseWidth() const { return clientWidth + 2 * margin; }
    int baseHeight() const { return clientHeight + 2 * margin; }
    plat::Rect clientRect() const { return {0, 0, clientWidth, clientHeight}; }
    // The client's part of the base bitmap: the visible part a live-layer rebuild redoes.
    plat::Rect visibleInBase() const;
    // Where the live bitmap's top-left lands on the top bitmap.
    plat::Point liveOrigin() const { return {dragx - margin, dragy - margin}; }
    // A base-bitmap rectangle on the screen.
    plat::Rect onScreen(const plat::Rect& baseRect) const;
    // The world box grown by 3 pixels' worth of world units on every side.
    static void growPartialBox(double mp, double& x1, double& y1, double& x2, double& y2);

    // --- pan ---
    // The strips of the top bitmap the shifted live bitmap leaves bare: left, top, right,
    // bottom, each only when the offset exceeds the margin on its side.
    std::vector<plat::Rect> bareStrips() const;
    void drag(int dx, int dy) { dragx = dx, dragy = dy; }
    void endDrag() { dragx = dragy = 0; }
    static bool isPanClick(int dx, int dy) { return std::abs(dx) <= clickPixels && std::abs(dy) <= clickPixels; }
    // A release on a marker less than 4 pixels from its press on both axes is a click.
    static bool isMarkerClick(int dx, int dy) { return std::abs(dx) < shapePixels && std::abs(dy) < shapePixels; }
    // The end of a pan at pixel (x, y), the press at the view's down point: the map follows
    // the hand, or a click recentres on the pixel (and zooms out with Shift).
    static void endPan(Tview& view, int x, int y, bool shift);

    // --- zoom ---
    // The zoom box of a drag from (downx, downy) to (x, y) on a top bitmap of that size at
    // the view's scale; sets zoomscale to its scale.
    TzoomBox zoomBox(int downx, int downy, int x, int y, int topWidth, int topHeight, double viewScale);
    // The end of a zoom at pixel (x, y): the middle of press and release becomes the centre,
    // then the box's scale, or the scale doubles (zoomOut) or halves.
    void endZoom(Tview& view, int x, int y, bool zoomOut) const;

    // --- shapes ---
    static bool rectangleLargeEnough(int dx, int dy) {
        return std::abs(dx) > shapePixels && std::abs(dy) > shapePixels;
    }
    // The closed ring press corner, (cursor x, press y), cursor corner, (press x, cursor y).
    static Txyvalues rectangleRing(double downx, double downy, double x, double y);
    // A radius in world units of more than 4 pixels' worth.
    static bool circleLargeEnough(double radius, double mp) { return radius > shapePixels * mp; }
    // 101 points round the centre, the first due north, clockwise, the last the first.
    static Txyvalues circleRing(double cx, double cy, double radius);

    // --- arrows ---
    // The centre after an arrow key: a third of the view's width or height that way.
    static void arrowMove(Tview& view, int dxThirds, int dyThirds);

private:
    bool fits_ = false;
};

// The texts of a full redraw's steps, in order: its failure names the last one reached.
class TredrawSteps {
public:
    static constexpr const char* layers = "Map redraw failed";
    void reach(const char* step) { step_ = step; }
    const char* last() const { return step_; }
    std::string failureText() const { return std::string("doRedraw: ") + step_; }

private:
    const char* step_ = "0";
};
