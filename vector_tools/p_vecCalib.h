#pragma once
// The calibration page (TvecCalib) of the five transforms (codes 101-105): the source
// button, the large picture of the loaded layer with a marker per control point, the inset
// round the current point with its zoom buttons, the coordinate, value and shift fields or
// (102) the unit options, and the save button, in a modeless, maximisable dialogue. Its
// state is TvecCalibState's; the page shows it and hands it the user's choices.
//
// Rules:
// - Opened while useLive is set, the page loads the live layer (its selection with
//   useSelect) 100 ms after showing and offers "Save to live layer" in place of the source
//   and save buttons; that button saves and closes the dialogue.
// - Pictures: the layer quick-drawn to fit the large picture, whose pixel size the inset
//   divides by its zoom; point markers at the pixels of their sources.
// - Closing the dialogue frees the page.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "platform/bitmap.h"
#include "vector_tools/p_vecTransform.h"

namespace plat {
class Timer;
}
class TcheckBox;
class Tedit;
class TQVbutton;
class TqvDialogue;
class TvecOpenFileButton;
class TvecSaveFileButton;

class TvecCalib : public TqvControl {
public:
    explicit TvecCalib(int code);
    ~TvecCalib() override;
    TvecCalib(const TvecCalib&) = delete;
    TvecCalib& operator=(const TvecCalib&) = delete;

    // Makes the dialogue, lays the page out and shows it modelessly.
    void display();
    void doClick(TObject* sender);

    // The pixel of a map position in the large picture, and back.
    void pixelOf(double x, double y, int& px, int& py) const;
    void mapOf(int px, int py, double& x, double& y) const;

    TvecCalibState state;
    TqvDialogue* dlg = nullptr;
    TvecOpenFileButton* chooseBut;
    TvecSaveFileButton* saveBut;
    TQVbutton* plusBut;
    TQVbutton* minusBut;
    TQVbutton* saveLiveBut = nullptr;
    std::vector<TcheckBox*> optBox;
    Tedit* xField = nullptr;
    Tedit* yField = nullptr;
    Tedit* vEdit = nullptr;
    Tedit *dxEdit = nullptr, *dyEdit = nullptr;
    TQVbutton *dxBut = nullptr, *dyBut = nullptr;
    int x0 = 0, y0 = 0;  // the large picture's left and top edge
    double zoom = 3.0;
    int over = -1;  // a point's index, -1 nothing, -2 the inset
    bool dragging = false;
    bool stored = false;  // the last save's result

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void layout();
    void loaded();
    void openLive();
    void save();
    void drawPicture();
    void drawInset();
    void showTarget();
    void optionChosen(int index);
    void shifted(bool right);
    void typed(bool isX);
    void enableControls(bool on);
    void paintCaptions(plat::Canvas& canvas);
    void paintMarkers(plat::Canvas& canvas);
    bool inInset(int x, int y) const;
    int pointAt(int x, int y) const;

    plat::Bitmap bm, bm2;
    double cx = 0, cy = 0, mp = 1;  // the large picture's centre and map units a pixel
    int insetSide = 0;
    int dragX = 0, dragY = 0;
    bool updating = false;  // fields set by the page, not typed
    std::unique_ptr<plat::Timer> livetimer;
};

// Registers the page as the maker of "TvecCalib" (codes 101-105).
void registerVecCalibDialog();
