#pragma once
// The Rubber sheet page (TtriDlg): a drawing (a .dra file, or a copy of the live layer) laid
// under a grid of control points, drawn over a faint background drawing, calibrated image or
// project (ECW and MrSID images offered only where the raster manager reads them),
// and bent as the Edit tool moves, adds and deletes control points. The state and its rules
// are TrubberSheet's; the page shows them and hands it the user's presses and drags.
//
// Rules:
// - Before a drawing is loaded only the choose button works and the mouse does nothing.
// - The grid size can be chosen until the first change, "Clear changes" after it.
// - Working on the live layer changes it only through "Save to live layer", which replaces its
//   objects by the modified drawing, raises onNeedRedrawlivelayer and closes the dialogue.
// - An empty live layer is told ("The live layer is empty") and the dialogue closes.
// - Dragging redraws only the objects the dragged node can bend, over the cached background
//   with the other objects drawn once at the press; its release draws the whole drawing again
//   in its order. The close-up box (Edit tool) redraws its content only while a button is
//   down or on a full redraw.
#include <memory>
#include <string>
#include <vector>

#include "platform/delay_timer.h"
#include "platform/rect.h"
#include "raster/i_Draw.h"
#include "raster_tools/p_bitmapPage.h"
#include "raster_tools/p_rubberSheet.h"

namespace plat {
class Bitmap;
}
class TcomboBox;
class TQVbutton;
class Tmap;
class Tproject;
class TQVtools;
class Tslider;
class TvecOpenFileButton;
class TvecSaveFileButton;

// The triangulation over the view: each edge dotted blue between the new positions of its
// nodes, a red ring of 6 pixels round the current node; clipped to the view's box.
void drawTriangulation(plat::Canvas& canvas, const Tview& view, const TtriFix& fix);

class TtriDlg : public TbitmapPage {
public:
    enum Ttool { toolPan = 1, toolZoom = 2, toolEdit = 12 };

    TtriDlg();
    ~TtriDlg() override;

    // Sized to the work area less 100 x 150, in a dialogue of the work area less gp(200) each
    // way; with livelayer set, the live start follows 100 ms later.
    TqvDialogue* show();
    void doLayout() override;

    // The file to modify chosen ("live": the live layer); false when it yields no objects.
    bool load(const std::string& filename);
    // The background: a drawing, a calibrated image or a project; another type shows none.
    void loadcontext(const std::string& filename);
    // The buttons' actions.
    void clearChanges();
    void chooseGrid(int rowsAndColumns);
    bool saveControlPoints(const std::string& filename);
    bool loadControlPoints(const std::string& filename);
    bool saveModified(const std::string& filename);
    void saveToLive();
    void setTool(int tool);
    void setOpacity(int percent);

    // The live layer the page works on, when set before show; fired after it was replaced.
    TgobArray* livelayer = nullptr;
    TNotifyEvent onNeedRedrawlivelayer;

    TrubberSheet sheet;
    TvecOpenFileButton* chooseBut;
    TvecOpenFileButton* BackBut;
    TvecOpenFileButton* loadCtrlBut;
    TvecSaveFileButton* saveBut;
    TvecSaveFileButton* saveCtrlBut;
    TQVbutton* clearCtrlBut;
    TQVbutton* saveLiveBut = nullptr;
    TcomboBox* gridBox;
    Tslider* opacityBox;
    TQVtools* tools;
    std::string fname, fcontext;
    int opacity = 40;
    plat::Rect minibox;  // the close-up box's frame

protected:
    void Paint(plat::Canvas& canvas) override;
    // The Edit tool's drags in the close-up box move the current node finely.
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    // The types the background button offers.
    static bSet backgroundTypes();
    void liveStart();
    void loadProject(const std::string& filename);
    void showEnabled();
    void redrawPreview(plat::Canvas& canvas);
    void drawBase(plat::Canvas& canvas, Tview& view);
    void quickDraw(plat::Canvas& canvas, TgobArray& layer);
    void composeTop();
    // The objects a drag of the taken node cannot bend drawn once over the background.
    void startDrag();
    void endDrag();
    void repaint(plat::Canvas& canvas);
    // The close-up box round the current node, 8 times finer; its content drawn afresh when
    // full (else only the triangulation over the last content).
    void drawCloseUp(bool full);
    void redrawTop();
    void down(int x, int y);
    void moved(int x, int y);
    void up(int x, int y);
    void keyUp(int key);
    bool worldAt(int x, int y, double& wx, double& wy);
    double snap();

    TgobArray crd;                       // the background drawing
    std::unique_ptr<plat::Bitmap> tile;  // the background image
    std::unique_ptr<Tproject> backProject;  // the background project and its map (freed first)
    std::unique_ptr<Tmap> backMap;
    double tileX1 = 0, tileY2 = 0, tileMp = 0;
    std::unique_ptr<plat::Bitmap> basebm, topbm, dragbm, basebm2, topbm2;
    std::vector<int> movingObjects;  // of the modified drawing, while dragCached
    bool dragCached = false;
    Tview closeView;  // the close-up box's view
    TdrawFile df;
    Tview vw;  // the preview's view, on basebm or topbm while drawing
    plat::DelayTimer livetimer{100};
    bool dragging = false, loading = false, closeDragging = false;
    int downx = 0, downy = 0, mousex = 0, mousey = 0;
};
