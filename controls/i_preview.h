#pragma once
// The preview box (TpreviewBox): a zoomable, scrollable viewport over a picture its owner
// draws in onRedraw. The box sizes the picture by the zoom, scrolls it with two bars or by
// dragging, paints a page with a drop shadow behind it, and offers zoom buttons, a
// coordinate readout and a zoom-percent readout along its bottom and right edges. For owners
// of map data it keeps a Tview whose world extent lies over the picture.
//
// Spaces: image units (the owner's, with `margin` round the image), canvas pixels (the
// client area less the scroll-bar column and row) and world units (after View with an
// extent). CanvasXY and ImageXY convert between the first two through the zoom and the raw
// origin, the canvas position of the total image's top-left corner.
//
// Pictures: every box without privateBitmap draws into the one shared bitmap sharedBM, which
// only grows; lastCanvas names the box whose picture it holds, and a box that must paint
// while another's picture is there redraws its own first. The screen side is the box's own
// bitmap (its canvas): copies to the screen land there and are shown by Paint. Panning by
// dragging only copies the picture at an offset; the owner draws again once, at the release.
#include <functional>
#include <memory>
#include <string>

#include "controls/i_previewstate.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"

namespace plat {
class Bitmap;
class Canvas;
class ScrollBar;
class Timer;
enum class ScrollCode;
}  // namespace plat
class TPopHint;
class TQVbutton;
class TshadowBox;
class Tview;

// The owner's drawing: the canvas of the picture, or of the copy about to be shown.
using TcanvasEvent = std::function<void(plat::Canvas& canvas)>;

class TpreviewBox : public TqvControl {
public:
    explicit TpreviewBox(plat::Control* aowner);
    ~TpreviewBox() override;

    // The full redraw now; or one redraw 20 ms after the last of several calls.
    void redraw();
    void redraw(unsigned delay);
    void DelayedRedraw() { redraw(static_cast<unsigned>(defaultDelay)); }
    void RepaintImage();
    // Copies the picture to the screen shifted by (px, py); an axis that does not scroll is
    // held at 0, and the value held is returned.
    void Drag(int& px, int& py);
    void ImageXY(double& xd, double& yd, int x, int y) const;
    void CanvasXY(double xd, double yd, int& x, int& y) const;
    // Moves the visible part by image units and redraws.
    void Pan(double dx, double dy);
    // Image point at the canvas centre at the zoom.
    void GoToXY(double centrex, double centrey, double zoom);
    // The world box, with 5 % to spare; nothing without a view.
    void GoToXY(double x1, double y1, double x2, double y2);
    void ZoomToExtent();
    void ZoomToExtentPlus();
    // Onto the rectangle dragged on the canvas; nothing for one without width and height.
    void ZoomToBox(int x1, int y1, int x2, int y2);
    // Lays the world extent (left, bottom, right, top) over the image; none without a bitmap.
    Tview* View(double x1, double y1, double x2, double y2);
    // The view brought up to the zoom and scroll position; none before View with an extent.
    Tview* View();
    // The image sized to the extent's aspect within the canvas at zoom 1, then View.
    Tview* initView(double x1, double y1, double x2, double y2);
    void showCountdown(double percent);
    void doResize(TObject* sender);
    // Ready for the box's next owner: its events and options cleared, except onCoord,
    // onMoved and onClick.
    void clearEvents();

    // --- properties ---
    plat::Canvas* canvas() const { return screenCanvas.get(); }
    plat::Bitmap* screenBitmap() const { return screen.get(); }
    bool withCoord() const { return fwithcoord; }
    void setwithCoord(bool value);
    bool withPan() const { return fwithPan; }
    void setwithPan(bool value) { fwithPan = value; }
    bool panned() const { return fpanned; }
    bool scrolling() const { return fscrolling; }
    bool withOne2one() const { return fwithOne2one; }
    void setOne(bool value);
    bool withPercent() const { return fwithPercent; }
    void setwithPercent(bool value);
    int canvasWidth() const { return fwidth; }
    int canvasHeight() const { return fheight; }
    int imagewidth() const { return fimagewidth; }
    void setWid(int value);
    int imageheight() const { return fimageheight; }
    void setHei(int value);
    plat::Bitmap* imagebm() const { return bm; }
    plat::Bitmap* canvasBm() const { return bm; }
    TPreviewState getstate() const;
    void setState(const TPreviewState& r);
    bool IsOverCanvas() const { return foverCanvas; }
    plat::Point origin() const;
    plat::Rect extentrect() const;
    plat::Point rawOrigin() const { return foriginRaw; }
    void setRawOrigin(plat::Point value) { foriginRaw = value; }
    double zoom() const { return fzoom; }
    void setzoom(double z);
    int dragX() const { return fdragx; }
    int dragY() const { return fdragy; }
    const std::string& tipCaption() const { return fTip; }
    void setTip(const std::string& value);
    plat::ScrollBar* horizontalBar() const { return hscroll; }
    plat::ScrollBar* verticalBar() const { return vscroll; }
    TQVbutton* inButton() const { return inBut; }
    TQVbutton* outButton() const { return outBut; }
    TQVbutton* extentButton() const { return extentBut; }
    TQVbutton* actualButton() const { return actualBut; }

    plat::MouseMoveEvent onMove;
    plat::MouseEvent onUp, onDown;
    TcanvasEvent onRedraw, onPrePaint;
    TNotifyEvent onPostRedraw, onLeave, onCoord, onMoved, onClick, onRepaint;
    int downx = 0, downy = 0;
    bool zoomToPlus = false;
    bool trackscroll = true;
    // withBackground (the base's flag): the page, its shadow and outline round the picture.
    bool withPostBackground = false;
    int margin = 0;
    int coordWidth;
    int defaultDelay = 2000;
    bool privateBitmap = false;
    bool hidecoord = false;
    plat::Rect canvasRect;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseLeave() override;
    void KeyUp(int& key, plat::ShiftState shift) override;

private:
    void makeButton(TQVbutton*& button, int option, const char* hint, void (TpreviewBox::*action)());
    void zoomIn() { setzoom(fzoom * 1.5); }
    void zoomOut() { setzoom(fzoom / 1.5); }
    void zoomActual() { setzoom(1); }
    void extentAction();
    void fit(bool plus);
    void applyAxis(bool horizontal, int image);
    void updateRanges();
    // Pans without drawing; throws std::overflow_error at a zoom beyond the integers.
    bool panBy(double dx, double dy);
    bool panAxis(plat::ScrollBar& bar, double d, int& origin);
    void scrolled(plat::ScrollBar* bar, plat::ScrollCode code);
    void ensureBitmaps();
    void paintBackground(plat::Canvas& c, bool second);
    void zoomTo(double z, double centrex, double centrey);
    void drawCoordReadout(const std::string& text, const std::string& text2);
    void drawPercent();
    void moveBar(int left);
    void updateCoordinates(int x, int y);
    void fallBack();
    int barWidth() const;

    std::unique_ptr<Tview> fview;
    double initialMp = 1;
    double initialX1 = 0, initialY1 = 0;
    int fdragx = 0, fdragy = 0;
    plat::Bitmap* bm = nullptr;  // sharedBM or privateBm
    std::unique_ptr<plat::Bitmap> privateBm, preBm, coordbm, percentbm;
    std::unique_ptr<plat::Bitmap> screen;
    std::unique_ptr<plat::Canvas> screenCanvas;
    int cursorx = 0, cursory = 0;
    int decplaces = 2;
    int fwidth = 0, fheight = 0;
    int ftotalwidth = 0, ftotalheight = 0;
    int fimagewidth = 0, fimageheight = 0;
    int xpos = 0, ypos = 0;
    double fzoom = 1;
    plat::Point foriginRaw;
    bool fwithOne2one = true;
    bool fscrolling = false;
    bool fwithcoord = false;
    bool fwithPan = false;
    bool fwithPercent = false;
    bool fpanned = false;
    TQVbutton* inBut = nullptr;
    TQVbutton* outBut = nullptr;
    TQVbutton* extentBut = nullptr;
    TQVbutton* actualBut = nullptr;
    plat::ScrollBar* vscroll = nullptr;
    plat::ScrollBar* hscroll = nullptr;
    std::unique_ptr<TshadowBox> sb;
    bool foverCanvas = false;
    std::string fTip;
    std::unique_ptr<TPopHint> ph;
    std::unique_ptr<plat::Timer> redrawTimer;
    bool leftHeld = false;
    bool fitting = false;   // a fit runs: its own failure is not fallen back on again
    bool painting = false;  // Paint runs: copies to the screen need no invalidation
};
