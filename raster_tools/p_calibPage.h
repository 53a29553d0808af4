#pragma once
// The calibration page (TcalibPage): reference points placed on an image and their map
// positions typed, or a scale, a distance or the image's extent, by one of six methods
// (p_calibMath); the calibration written in place, or a turned or stretched copy written as a
// new image (p_calibImage). In vector mode the page only chooses a drawing and makes an empty
// layer for it.
//
// The preview shows the image with its points (red circles labelled A, B, ...); the
// magnifier in the control column shows the selected point eight times finer. Dragging a
// point moves it, dragging elsewhere pans; in method 6 a click (a release under 4 pixels from
// its press) adds a point.
//
// An image beyond the image limit is shown reduced (TreducedView): its points stay in file
// pixels, the preview and the magnifier placing the reduced pixels over the file pixels they
// cover. Methods 1 to 4 write its calibration alone; method 5 stretches it as the stretch
// reads such a file, and what the stretches cannot read is refused with their reason.
#include <memory>
#include <string>

#include "controls/i_previewstate.h"
#include "raster_tools/p_bitmapPage.h"
#include "raster_tools/p_calibMath.h"

namespace plat {
class Bitmap;
}
class Tbutton;
class TcheckBox;
class Tedit;
class TgobArray;
class TvecOpenFileButton;
class TvecSaveFileButton;

class TcalibPage : public TbitmapPage {
public:
    explicit TcalibPage(bool asVector);
    ~TcalibPage() override;

    void setOption(int method) { option = method; }
    // The life cycle of every bitmap page: the page the work area less 100 by 150 pixels, its
    // dialogue the work area less 200 scaled pixels each way,
    // captioned "Calibrate bitmap: " and the method's name.
    TqvDialogue* display();
    void doLayout() override;

    // The open button's result.
    bool openFile(const std::string& filename);
    // Selects a point (-1 none).
    void setLast(int index);
    // The edits' changes: x, y, distance or scale, d.p.i.
    void typed(Tedit* edit);
    // The preview's mouse, in its control pixels.
    void press(int x, int y);
    void move(int x, int y);
    void release(int x, int y);
    // Method 6: the selected point deleted.
    void deletePoint();
    // "Save calibration", and "Save modified image as" once its target is chosen.
    bool saveCalibration();
    bool saveModified(const std::string& target);
    // The rotation A to B in radians; 0 with fewer than two points.
    double rotation() const;
    // Which save button shows, and whether it is enabled, by the method and the points.
    void updateSaveButtons();
    // Where the magnifier shows, in the page's pixels; empty in method 4.
    const plat::Rect& magnifierBox() const { return detailBox; }

    const bool asVector;
    int option;
    TcalibPts pt;
    TcalibValues values;
    std::string fname;
    int w = 0, h = 0;
    int lastHit = -1, hitMode = -1;
    double ppp = 1;
    std::unique_ptr<plat::Bitmap> rawbm;  // the image, or a reduced copy of it
    int shownFactor = 1;                  // file pixels a side of each pixel of rawbm
    std::unique_ptr<TgobArray> g;  // vector mode

    TvecOpenFileButton* openbut;
    Tedit* dEdit;
    Tedit* dpiEdit;
    Tedit* xEdit;
    Tedit* yEdit;
    Tbutton* delBut;
    TcheckBox* qvBox = nullptr;
    Tbutton* saveBut = nullptr;
    TvecSaveFileButton* saveFileBut;

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void reenter();
    void redrawImage(plat::Canvas& canvas);
    void drawPoints();
    void drawMagnifier(plat::Canvas& canvas);
    bool ownRecord() const;
    // The point's pixel position with the drag offset while it is dragged.
    xyrec shownAt(int index) const;
    void showDistance();
    bool refuse(const std::string& reason);

    TPreviewState state;
    plat::Rect detailBox, rotateBox;
    bool dragging = false, detailDragging = false;
    int downx = 0, downy = 0, dragx = 0, dragy = 0;
};
