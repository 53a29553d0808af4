#pragma once
// The small frame of the terrain dialogs (T3dDlg): controls in a left column, a pannable
// preview with a coordinate readout on the right, "Choose source surface", "Refresh preview"
// and "Save result as", in a modeless, maximisable dialogue sized from the work area. The
// page owns its renderer; closing the dialogue frees the page. Subclasses place their controls
// from (x, y) down in onResize2 and draw the preview in onDraw2. Files are chosen through the
// shared picker.
#include <functional>
#include <memory>
#include <string>

#include "foundation/i_base_control.h"

namespace plat {
class Canvas;
}
class TgridRender;
class TopenFileButton;
class TpreviewBox;
class TQVbutton;
class TqvDialogue;
class TvecSaveFileButton;

class T3dDlg : public TqvControl {
public:
    T3dDlg();
    ~T3dDlg() override;
    T3dDlg(const T3dDlg&) = delete;
    T3dDlg& operator=(const T3dDlg&) = delete;

    // Makes the dialogue, lays the page out in it and shows it modelessly.
    void display();
    // The preview fitted to the box grown by a twentieth of its larger side.
    void fitPreview(double x1, double y1, double x2, double y2);

    TqvDialogue* dlg = nullptr;
    TpreviewBox* preview;
    int xdivide;
    std::unique_ptr<TgridRender> render;
    std::string fname, fname2;  // the surface's and the image's paths
    int x = 0, y = 0;
    std::string caption;
    TQVbutton* refreshBut;
    TopenFileButton* openBut;
    TvecSaveFileButton* saveBut;
    std::function<void()> onResize2;
    std::function<void(plat::Canvas& canvas)> onDraw2;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void layout();
};
