#pragma once
// The status bar (TstatusPanel) along the top row beside the menu bar: the scale box, then
// the north arrow turned with the view, then the mouse position in the map's units with the
// National Grid reference and the latitude and longitude where the map's system gives them,
// and a GPS position at the right end. During long work the scale box gives way to the
// progress bar with the running operation's caption and, where the work can stop, "Press
// escape key to abort...". What it shows is decided in m_statusState; this control draws it.
//
// Rules:
// - Idle (scale box and position) and busy (progress bar, caption, abort hint) switch on
//   the percent events (doPercent); while busy, setView only keeps the view.
// - The north arrow, the glyph table's up arrow in DejaVu Sans, is drawn again only when the
//   view's rotation or the bar's height changed.
// - The parts the bar calls are the main window's: each is unset while absent and skipped.
//   A scale chosen in the box (or a rotation from the orientation dialog) sets the map
//   view's scale and redraws it; a chosen scale first goes onto the view history, as does
//   a rotation.
// - The GPS poll reads "gps.txt" in "Quorvale/GPS/" of the data home when its one-shot timer
//   fires (doGpsTimer); nothing starts the timer.
// - "mini1.jpg" to "mini3.jpg" beside the program, when all three read, animate the
//   progress bar; without "mini1.jpg" the bar draws itself plainly.
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "app/m_statusState.h"
#include "foundation/i_base_control.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "platform/timer.h"
#include "style/i_gradient.h"

class TlatLong;
class TMapPanel2;
class TProgress;
class TScaleControl;
class Tview;

class TstatusPanel : public TqvControl {
public:
    explicit TstatusPanel(plat::Control* aowner);
    ~TstatusPanel() override;

    // Shows the mouse position of the view; none shows no position.
    void setView(Tview* value);
    Tview* view() const { return fview; }
    // The percent event of os, the main form, the map view and the workers.
    void doPercent(TObject* sender);
    void setZoom(double value);
    // The north arrow for the view's rotation, when that or the bar's size changed.
    void drawnorth();
    // The GPS poll's timer: stops it and reads the position.
    void doGpsTimer(TObject* sender);
    // The scale box's chosen scale; fromDialog for the orientation dialog's rotation.
    void doScale(bool fromDialog);
    void doZoom();

    // --- what tests and the main form read ---
    bool busy() const { return state.busy(); }
    const std::string& progressCaption() const { return labelText; }
    const TpositionTexts& positionShown() const { return shown; }
    const plat::Bitmap& positionBitmap() const { return bm; }
    const plat::Bitmap& northBitmap() const { return nbm; }
    int northDraws() const { return northDraws_; }
    bool animated() const { return run1Bm != nullptr; }

    // --- parts ---
    TScaleControl* scaleBox = nullptr;
    TProgress* progress = nullptr;
    plat::Rect labelBox;    // the progress caption, blue, right of the bar
    std::string labelText;  // empty: hidden
    plat::Bitmap bm;        // the area right of the scale box
    plat::Bitmap nbm;       // the north arrow, a square of the bar's height
    plat::Bitmap nbm1;      // four times that, the arrow's work bitmap
    plat::Rect nbox;        // the arrow's square on the panel
    int fover = 0;          // 0 none, 1 the north arrow, 2 the coordinate text
    bool withpercent = true;  // progress shown
    bool showescape = false;  // the abort hint shown with the progress
    int lastPC = INT_MIN;     // the percent the animated bar drew last
    std::unique_ptr<plat::Bitmap> run1Bm, run2bm, run3bm;
    Tgradient grad;
    double fzoom = 1;
    std::string gpsDir;
    TgpsPosition gps;
    std::unique_ptr<plat::Timer> gpsTimer;  // 500 ms, one shot, made stopped

    // --- the main window's parts ---
    TlatLong* mapLL = nullptr;       // the map's coordinate system, not owned
    TMapPanel2* mapView = nullptr;   // the map view the scale box sets, not owned
    std::function<bool()> showsPage;  // the page view shown or the page tools chosen
    std::function<void()> redrawPage;  // the page view's redraw
    std::function<void()> onCoordinatesClick;  // the project manager on its units page
    std::function<void()> onGps;  // a new GPS position (the main form repaints or recentres)

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseLeave() override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void doResize();
    // The position texts into bm, the north arrow at its left.
    void drawPosition();
    void drawEscape();
    void showBusy(bool value);
    // The animated bar, drawn into the bar's bitmap.
    void animate(plat::Bitmap& bar);
    void loadFrames();
    void openOrientation();
    int barRight() const;
    int percentOf(TObject* sender) const;

    Tview* fview = nullptr;
    TprogressState state;
    TpositionTexts shown;
    double northRotation_ = 0;
    int northSize_ = -1;
    int northDraws_ = 0;
};
