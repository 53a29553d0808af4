/*
 * Builds the common frame of the terrain dialogs and ties its lifetime to the window. The
 * constructor makes the renderer and the controls, with refresh and save disabled; display then
 * sizes the page, hosts it in a dialogue and runs layout, which hands over to the subclass through
 * onResize2. Painting draws the line above the preview and a title built from fname and fname2.
 * Closing the window frees the page, so a pointer to it must not be kept beyond that.
 */
#include "vector_tools/p_3dDlg.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_filebutton.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "raster/p_3d_render.h"

namespace {

bSet types(std::initializer_list<int> codes) {
    bSet set;
    for (const int c : codes) set.set(static_cast<std::size_t>(c));
    return set;
}

constexpr int kTerrain = 11, kArcGrid = 44, kAsc = 154, kBmp = 3, kTiff = 4, kJpeg = 5;

}  // namespace

T3dDlg::T3dDlg() : TqvControl(nullptr), xdivide(os->gp(300)) {
    render = std::make_unique<TgridRender>();
    preview = new TpreviewBox(this);
    preview->setwithPan(true);
    preview->setwithPercent(false);
    openBut = new TvecOpenFileButton(this, "surface", kTerrain, types({kTerrain, kArcGrid, kAsc}));
    openBut->setCaption(os->wd("clip", "Choose source surface"));
    refreshBut = new TQVbutton(this);
    refreshBut->setCaption(os->wd("general", "Refresh preview"));
    refreshBut->setEnabled(false);
    saveBut = new TvecSaveFileButton(this, "surface", kTiff, types({kBmp, kTiff, kJpeg}));
    saveBut->setCaption(os->wd("clip", "Save result as"));
    saveBut->setEnabled(false);
}

T3dDlg::~T3dDlg() = default;

void T3dDlg::display() {
    const plat::Rect area = plat::workArea();
    setBounds(0, 0, area.width() - 100, area.height() - 150);
    dlg = new TqvDialogue(nullptr, true);
    dlg->setBounds(area.left + os->gp(100), area.top + os->gp(100), area.width() - os->gp(200),
                   area.height() - os->gp(200));
    dlg->setWin(this);
    layout();
    dlg->setCaption(caption);
    // The handler runs while the dialogue is closing, so page and dialogue are queued for freeing
    // instead of deleted on the spot. dlg is cleared first, and the local host keeps the pointer
    // for the second call.
    dlg->onFree = [this](TObject*) {
        TqvDialogue* host = dlg;
        dlg = nullptr;
        Tos::freeLater(this, 0);
        Tos::freeLater(host, 0);
    };
    dlg->show();
}

void T3dDlg::layout() {
    preview->setwithCoord(true);
    preview->setBounds(xdivide, os->gp(24), width() - xdivide, height() - os->gp(24));
    x = os->gp(4);
    y = os->gp(4);
    saveBut->setBounds(x, height() - os->gp(24), saveBut->width(), os->gp(20));
    // Called last because the subclass places its controls from x and y, which are set just above.
    if (onResize2) onResize2();
}

void T3dDlg::fitPreview(double x1, double y1, double x2, double y2) {
    // A box 1000 wide and 400 high gives max(50, 20) = 50, so the view runs 50 beyond the box on
    // all four sides.
    const double m = std::max((x2 - x1) / 20, (y2 - y1) / 20);
    preview->initView(x1 - m, y1 - m, x2 + m, y2 + m);
    preview->ZoomToExtent();
    preview->redraw();
}

void T3dDlg::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setFontName(os->fontname());
    canvas.setPenColour(0);
    const int top = preview->boundsRect().top - 1;
    canvas.polyline({{xdivide, top}, {width(), top}});
    std::string text = os->wd("general", "Preview");
    // With both paths set the title reads "Preview: image  +  surface"; with one, just that path
    // follows the colon.
    if (!fname2.empty() || !fname.empty()) {
        text += ": " + fname2;
        if (!fname2.empty() && !fname.empty()) text += "  +  ";
        text += fname;
    }
    canvas.setFontColour(0);
    canvas.textOut(xdivide + os->gp(4), os->gp(4), text);
}
