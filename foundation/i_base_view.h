#pragma once
// The view transform: one window onto the map (centre, scale, rotation, output pixels per
// millimetre and pixel box), the conversions between world coordinates and pixels, the
// zoom-to-extent operations, a history of earlier views and the window's mouse state.
//
// World y grows upwards, pixel y downwards. The scale is the denominator N of 1 : N.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/input.h"
#include "platform/rect.h"

class TlongTime;
class Tunits;

namespace plat {
class Bitmap;
class Canvas;
class Control;
}  // namespace plat

// A saved view.
struct ViewRec {
    double centrex = 0, centrey = 0, rotation = 0, scale = 0, ppmm = 0;
    plat::Rect box;
    plat::Canvas* canvas = nullptr;
};

class Tview : public TObject {
public:
    // Screen pixels per millimetre, scale 1:10000, the global units, snapPixels 3.
    Tview();
    ~Tview() override;
    Tview(const Tview&) = delete;
    Tview& operator=(const Tview&) = delete;

    TNotifyEvent onScale;  // fired after every scale change
    std::intptr_t tag = 0;
    double designScale = 0;  // the scale the project was designed at; never made neat
    double centrex = 0, centrey = 0;
    double rotation = 0;  // degrees; positive turns the map clockwise on the output
    double mpy = 0;       // world units per pixel vertically; 0: the same as fmp
    double fscale = 0;
    double fmp = 0;  // world units per pixel horizontally
    double fppmm = 0;
    bool neatScale = false;  // round every new scale to a neat value
    bool fIsScreen = true;
    plat::Rect box;              // the pixels the view fills
    plat::Rect* crop = nullptr;  // the owner's; copied by assign only
    plat::Canvas* canvas = nullptr;
    Tunits* units = nullptr;
    Tunits* units2 = nullptr;
    double centreLong = 0, centreLat = 0;
    double worldx = 0, worldy = 0;  // world position under the mouse
    double long_ = 0, lat = 0;      // longitude and latitude under the mouse
    boxrec extent;                  // the world extent the zoom-to-extent operations show
    Txyvalues xyValues;             // a chain held for the owner
    std::int32_t downx = 0, downy = 0;
    std::int32_t cursorx = 0, cursory = 0;
    std::int32_t snapPixels = 3;
    std::int32_t cursor = 0;
    std::int32_t tool = 0;
    plat::ShiftState shiftState = 0;
    plat::MouseButton button = plat::MouseButton::Left;
    plat::Rect xyBox;     // pixel bounds of the last converted chain, clipped to box
    plat::Rect rawXYbox;  // the same before clipping
    plat::Bitmap* bm = nullptr;
    bool recordViews = false;  // keep the view history
    std::string coordstr, shortCoordStr, latlongstr, coordstr2, projection;
    plat::Control* win = nullptr;

    // --- properties ---
    double scale() const { return fscale; }
    // Below 0.001 gives 0.001; made neat when neatScale is on, unless within 0.2 % of
    // designScale; resets mpy; records the view and fires onScale when a handler is set.
    void setscale(double value);
    double mp() const { return fmp; }
    void setmp(double value);
    double ppmm() const { return fppmm; }
    void setppmm(double value);
    bool isScreen() const { return fIsScreen; }
    std::int32_t getwid() const { return box.right - box.left; }
    std::int32_t gethei() const { return box.bottom - box.top; }
    std::int32_t width() const { return getwid(); }
    std::int32_t height() const { return gethei(); }
    // Created on first use, owned by the view.
    TlongTime* getLongTime();
    TlongTime* LongTime() { return getLongTime(); }

    // --- world edges of the unturned box ---
    double leftx() const;
    double rightx() const;
    double topy() const;
    double bottomy() const;

    // --- conversions ---
    void screenXYd(double x, double y, double& xd, double& yd) const;
    void screenXYd(const Txyvalues& world, Txyvalues& screen) const;
    // Rounded to the nearest pixel, halves to even; held inside the 32-bit range.
    void screenXY(double x, double y, std::int32_t& xi, std::int32_t& yi) const;
    // The pixel of the first point of the first ring; false when there is none.
    bool screenXY(TpolyXyView xy, std::int32_t& xi, std::int32_t& yi) const;
    // The chain as pixels, repeated pixels dropped; sets xyBox and rawXYbox. True when more
    // than one point is kept.
    bool screenXY(const Txyvalues& xy, Tpoints& a);
    // All rings as pixels in a, their point counts in polys; rings after the first that
    // collapse below 4 points are dropped. True when a ring is kept.
    bool screenXY(TpolyXyView xy, Tpoints& a, TiList& polys);
    // Pixel (fractions allowed) to world.
    void worldXY(double& x, double& y, double xi, double yi) const;
    // Turns a world point about the centre by -rotation.
    void rotateXY(double& x, double& y) const;

    // --- extents and tests ---
    // The world box of everything visible, (x1, y1) the minimum.
    void bounds(double& x1, double& y1, double& x2, double& y2) const;
    // The same box from the turned world corners.
    void RotatedExtent(double& x1, double& y1, double& x2, double& y2) const;
    // The point's pixel lies in box grown by marginPx (left and top edges inside).
    bool InView(double x, double y, std::int32_t marginPx) const;
    // The world box (x1 <= x2, y1 <= y2) is not wholly inside the view grown by marginPx.
    bool needsClip(double x1, double y1, double x2, double y2, std::int32_t marginPx) const;
    // The mouse went more than 3 pixels from where its button went down.
    bool reallyMoved() const;

    // --- zoom and history; the zooms need a box of some width and height ---
    // Shows all of extent, unturned.
    void ZoomToExtent();
    // Shows all of extent at a neat scale, keeping the rotation.
    void ZoomToExtentPlus();
    // Appends centre and metres per pixel unless the last entry holds them; only when
    // recordViews is on.
    void recordView();
    // Steps back to the view before the last one recorded.
    void GoToPriorView();

    // --- copies and saves ---
    void saveView(ViewRec& v) const;
    void restoreView(const ViewRec& v);
    // Centre, rotation and scale equal exactly.
    bool equalView(const ViewRec& v) const;
    // Copies the placement, box, cursor pixel, extent, chain and time; no setter runs.
    void assign(const Tview& source);
    // Empties the history and the chain, zeroes extent and frees the time object.
    void clear();

private:
    Txyzvalues views;  // x, y: centre; z: metres per pixel
    std::unique_ptr<TlongTime> fLongTime;

    double metresPerPixelY() const { return mpy != 0 ? mpy : fmp; }
    // Turns (x, y) about the centre by degrees, clockwise on the output for positive turns.
    void turn(double& x, double& y, double degrees) const;
    // Sine and cosine of the last angle turned by, kept between calls.
    mutable double turnDegrees_ = 0, turnSin_ = 0, turnCos_ = 1;
    // The world-to-screen arithmetic with the view's values read once, for runs of points.
    struct ToScreen {
        double centrex, centrey, sin, cos, left, top, mpx, mpy, boxLeft, boxTop;
        bool turned;
        void apply(double x, double y, double& xd, double& yd) const;
        // The n points as pixels appended to a at kept (a[kept..kept+n-1] is room), as
        // screenXY gives them one by one, each pixel that repeats the one before it dropped;
        // bounds grow over all of them. A point's x and y in one vector where the processor
        // has them. Returns the new kept.
        std::size_t keepPixels(const xyrec* world, std::size_t n, TPoint* a, std::size_t kept,
                               plat::Rect& bounds) const;
    };
    ToScreen toScreen() const;
    // rawXYbox := xyBox, then xyBox is clipped to box.
    void settleXYbox();
    // Centre := the middle of extent; false when extent or box is empty.
    bool centreOnExtent();
};
