/*
 * Converts one drawing, image or terrain grid from one projection to another. openFile lets the
 * state determine the kind of file, and that kind decides who draws, converts and saves: drawings
 * go through the frame and its layers, images through the image converter, grids through the
 * state's target grid. The panels edit copies of the two projections, which doClick2 passes to the
 * state. Button states are derived from the state again after each such step.
 */
#include "vector_tools/p_vecLLconvert.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "raster/p_3d.h"
#include "raster/p_3d_render.h"
#include "raster/p_LatLong_bits.h"
#include "raster/p_LatLong_panel.h"
#include "style/i_colour_range.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecSave.h"

namespace {

constexpr int kLeftColumn = 400;
constexpr TColor kBlue = 0xFF0000;
constexpr int kDrawing = 1, kTerrain = 11;

// Each code sets the bit of its own number, so {3, 4, 5} sets bits 3, 4 and 5.
bSet types(std::initializer_list<int> codes) {
    bSet set;
    for (const int c : codes) set.set(static_cast<std::size_t>(c));
    return set;
}

}  // namespace

// The image converter is built on the state, so the state has to stay declared before it in the
// class.
TvecLLconvert::TvecLLconvert() : image(state) {
    xdivide = kLeftColumn;
    frame.caption = os->wd("actions", "Convert projection");
    state.onPercent = onPercent;
    openBut->files.group = "ll convert";
    openBut->setF(types({1, 3, 4, 5, 6, 11, 125, 146}));
    openBut->files.defaultext = kDrawing;
    openBut->multiselect = false;
    openBut->files.withlive = openBut->files.withSelect = false;
    // These assignments replace the handlers the buttons had, so that opening, refreshing and
    // saving run through this page's own methods.
    openBut->onPreClick = [](TObject*) {};
    openBut->onResult = [this](TObject*) { openFile(openBut->filename()); };
    refreshBut->onClick = [this](TObject*) { refresh(); };
    saveBut->onResult = [this](TObject*) { save(); };
    const auto panel = [this](TProjParams& pp) {
        auto* p = new TprojPanel(this);
        // The panel receives a pointer, not a copy, so the parameters must be members that live as
        // long as the page.
        p->setPP(&pp);
        p->setenabled(false);
        p->onChange = [this](TObject* sender) { doClick(sender); };
        p->onChangeHeight = [this](TObject*) { doResize2(); };
        return p;
    };
    // The copies are filled before the panels are made, which take them up at once.
    spP.assign(state.sLL.getP());
    tpP.assign(state.tLL.getP());
    spL = panel(spP);
    tpL = panel(tpP);
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onDraw2 = [this](plat::Canvas& canvas) { doDraw2(canvas); };
    showButtons();
}

TvecLLconvert::~TvecLLconvert() = default;

// Brings the state's projections into the panels. The panels are given their parameters again
// because the contents changed behind them.
void TvecLLconvert::showSystems() {
    spP.assign(state.sLL.getP());
    tpP.assign(state.tLL.getP());
    spL->setPP(&spP);
    tpL->setPP(&tpP);
    spL->setenabled(state.opened);
    tpL->setenabled(state.opened);
}

void TvecLLconvert::showButtons() {
    frame.refreshEnabled = state.refreshEnabled;
    frame.saveEnabled = state.saveEnabled;
    refreshBut->setEnabled(state.refreshEnabled);
    saveBut->setEnabled(state.saveEnabled);
}

bool TvecLLconvert::openFile(const std::string& file) {
    // The old result is cleared first, so a file that fails to open does not leave the previous
    // one on show.
    image.clear();
    frame.g.clear();
    frame.fname = file;
    bool opened = state.open(file, frame.g);
    // An image is opened twice: the state finds out its kind, then the image converter reads it.
    if (opened && state.fClass == TllConvert::raster) opened = image.open(file);
    const bool vector = opened && state.fClass == TllConvert::vector;
    // The frame draws drawings by itself; images and grids are left to doDraw2.
    frame.defaultdraw = vector;
    if (vector) {
        saveBut->setF(types({kDrawing}));
        saveBut->files.defaultext = kDrawing;
        saveBut->files.withlive = saveBut->files.withLiveAppend = saveBut->files.withSelect = true;
        // An image or grid opened earlier has set this flag in initPreview2, so it is taken back
        // before the frame fits the drawing.
        frame.suppressInit = false;
        frame.initPreview();
    } else if (opened) {
        frame.g.add();  // an empty layer, so that the preview asks for the image or grid
        const bool grid = state.fClass == TllConvert::terrain;
        saveBut->setF(grid ? types({kTerrain}) : types({3, 4, 5}));
        // An image is offered its own type again as the default, so a source of type 4 is saved as
        // type 4 unless changed.
        saveBut->files.defaultext = grid ? kTerrain : os->getFileType(file);
        saveBut->files.withlive = saveBut->files.withLiveAppend = saveBut->files.withSelect = false;
        initPreview2(state.sx1, state.sy1, state.sx2, state.sy2);
    }
    showSystems();
    showButtons();
    preview->redraw();
    invalidate();
    return opened;
}

void TvecLLconvert::doClick2(TObject* sender) {
    // The panel has already changed spP or tpP when it reports, so the copy only needs handing on.
    if (sender == spL) state.setSource(spP);
    else if (sender == tpL) state.setTarget(tpP);
    else return;
    showButtons();
}

void TvecLLconvert::refresh() {
    frame.startOp();
    if (state.fClass == TllConvert::raster) {
        image.convert();
        state.convert(frame.g);  // the states after it
        // Drawings and grids are converted by the state alone. As on opening, a grid gets an empty
        // layer so that the preview asks for it.
        frame.g.add();
    } else {
        state.convert(frame.g);
        if (state.fClass == TllConvert::terrain) frame.g.add();
    }
    frame.endOp();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The result may lie in quite different coordinates, such as metres in place of degrees, so
    // the view is fitted to the converted extent.
    if (state.fClass == TllConvert::vector) {
        frame.initPreview();
    } else if (const TLLbits* bits = image.converter(); bits && state.fClass == TllConvert::raster) {
        initPreview2(bits->tx1, bits->ty1, bits->tx2, bits->ty2);
    } else if (const Tgrid* grid = state.targetGrid()) {
        x1 = grid->minx(), y1 = grid->miny(), x2 = grid->maxx(), y2 = grid->maxy();
        initPreview2(x1, y1, x2, y2);
    }
    showButtons();
    preview->redraw();
}

void TvecLLconvert::save() {
    const std::string target = saveBut->filename();
    bool saved = false;
    if (state.fClass == TllConvert::vector && isLiveWord(target)) {
        // SaveResultAs takes a single layer, so the layers are merged first and the bounds
        // computed for the whole.
        TgobArray merged;
        frame.g.saveTo(merged);
        merged.updateBounds();
        saved = frame.SaveResultAs(merged, target, 0);
    } else if (state.fClass == TllConvert::raster) {
        saved = image.save(target);
    } else if (state.fClass != TllConvert::none) {
        saved = state.save(frame.g, target);
    }
    if (saved && frame.showDone) frame.showDone();
}

void TvecLLconvert::initPreview2(double x1, double y1, double x2, double y2) {
    // The extent comes from the caller, as the frame's own layer is empty and could not give one.
    frame.suppressInit = true;
    // The margin is a twentieth of the longer side: an extent of 10 by 4 gives max(0.2, 0.5) = 0.5
    // and a view of 11 by 5.
    const double m = std::max((y2 - y1) / 20, (x2 - x1) / 20);
    preview->initView(x1 - m, y1 - m, x2 + m, y2 + m);
    preview->ZoomToExtent();
    invalidate({xdivide, 0, width(), os->gp(24)});
}

void TvecLLconvert::doDraw2(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view || state.fClass == TllConvert::vector) return;
    // Nothing may return between here and the end of the method, or the busy cursor would stay on.
    plat::Application::setBusyCursor(true);
    if (const plat::Bitmap* bm = image.target(); bm && state.fClass == TllConvert::raster && bm->width() > 0) {
        const TLLbits& bits = *image.converter();
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        // Map y grows upwards and screen y downwards, so the top left corner takes the smallest x
        // with the largest y.
        view->screenXY(bits.tx1, bits.ty2, left, top);
        view->screenXY(bits.tx2, bits.ty1, right, bottom);
        canvas.stretchDraw({left, top, right, bottom}, *bm, {0, 0, bm->width(), bm->height()}, plat::stretchColorOnColor);
    } else if (Tgrid* grid = state.targetGrid(); grid && state.fClass == TllConvert::terrain) {
        // Both are made when a grid is first drawn and kept for later redraws.
        if (!render) render = std::make_unique<TgridRender>();
        if (!cr) cr = std::make_unique<TcolourRange>();
        // The colours are fitted to the highest value on each drawing, because the grid may have
        // been replaced since the last one.
        cr->TerrainColours(grid->maxz());
        render->cr = cr.get();
        render->showAltitude = true;
        render->showSlope = state.slopeShading();
        render->slopeIntensity = 40;
        render->showDirection = true;
        render->directionIntensity = 7;
        view->canvas = &canvas;
        render->Preview(*view, *grid);
    }
    plat::Application::setBusyCursor(false);
}

// Runs also when a panel changes its height, so that the lower one moves along. At scale 1 an
// upper panel 100 high starts at y + 20 and the lower at y + 20 + 124 = y + 144.
void TvecLLconvert::doResize2() {
    int top = y + os->gp(20);
    for (TprojPanel* p : {spL, tpL}) {
        p->setBounds(x, top, xdivide - 2 * x, p->naturalHeight());
        top += os->gp(24) + p->naturalHeight();
    }
    // Captions and borders are painted by the page, not by the panels, so the column must be
    // repainted when they move.
    invalidate({0, y, xdivide, top});
}

void TvecLLconvert::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    const char* const captions[2] = {"Original projection", "New projection"};
    int i = 0;
    for (TprojPanel* p : {spL, tpL}) {
        const plat::Rect r = p->boundsRect();
        canvas.setFontColour(0);
        canvas.textOut(r.left, r.top - os->gp(17), "  " + os->wd("actions", captions[i++]));
        // The page's pen is kept and put back, so the dotted one does not carry over to later
        // painting.
        const plat::Pen before = canvas.pen();
        plat::Pen dotted;
        dotted.colour = kBlue;
        dotted.style = plat::PenStyle::Alternate;
        canvas.setPen(dotted);
        const plat::Rect f{r.left - 1, r.top - 18, r.right + 1, r.bottom + 1};
        // The first corner is repeated to close the border.
        canvas.polyline({{f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}, {f.left, f.top}});
        canvas.setPen(before);
    }
}

void registerVecLLconvertDialog() {
    registerVecDialog("TvecLLconvert", [](int, const std::string& caption) {
        auto* page = new TvecLLconvert();
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
