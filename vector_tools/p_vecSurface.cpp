/*
 * Builds a gridded surface from the points or contour lines of one layer, previews it and saves it
 * as terrain or contours. doOpenFile loads the layer into source, and apply turns it into height
 * points, triangulates and grids them in pts and, if asked, traces contours into g1. Ticking a box
 * or picking a field runs apply at once through doClick2, while typing restarts a timer that ends
 * in typed. The flag built tells typed and doDraw2 whether there is a surface to work on, and
 * contours() decides whether the grid or g1 is drawn and saved.
 */
#include "vector_tools/p_vecSurface.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_listbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "platform/timer.h"
#include "raster/p_3d.h"
#include "raster/p_3d_files.h"
#include "raster/p_3d_points.h"
#include "raster/p_3d_render.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

constexpr int kTypingDelayMs = 1000;
constexpr int kDrawing = 1, kLocations = 2, kCsv = 27, kTerrain = 11;
constexpr TColor kRed = 255, kBlue = 0xFF0000, kGreyText = 0x808080, kGrey = 0x808080;

bSet types(std::initializer_list<int> codes) {
    bSet set;
    for (const int c : codes) set.set(static_cast<std::size_t>(c));
    return set;
}

std::string shown(double d) { return os->DoubleToString(d, 3); }

}  // namespace

// Option 1 means contours and any other value means points. The result boxes and the interval edit
// are made for points only and stay null otherwise, so the other methods test them before use.
TvecSurface::TvecSurface(int option) : source(option == 1 ? TsurfaceSource::fromContours : TsurfaceSource::fromPoints) {
    const bool fromContours = source.option == TsurfaceSource::fromContours;
    frame.caption = os->wd("actions", fromContours ? "Create surface from contours" : "Create surface from points");
    pts = std::make_unique<T3dPoints>();
    pts->onPercent = onPercent;
    pts->render->mincolour = kGrey;
    pts->render->showedges = true;
    openBut->setCaption(os->wd("actions", fromContours ? "Choose file of contours" : "Choose file of points"));
    openBut->multiselect = false;
    openBut->setF(fromContours ? types({kDrawing}) : types({kDrawing, kLocations, kCsv}));
    openBut->files.defaultext = kDrawing;
    refreshBut->setVisible(false);
    saveAsTerrain(true);
    saveBut->onResult = [this](TObject*) { doSave(); };
    const auto box = [this](const std::string& caption, bool ticked) {
        auto* b = new TcheckBox(this);
        b->setCaption(os->wd("actions", caption));
        b->setchecked(ticked);
        // The boxes work in pairs, and doClick2 keeps each pair exclusive by ticking one and
        // clearing the other.
        b->asRadio = true;
        b->setEnabled(false);
        b->onClick = [this](TObject* sender) { doClick(sender); };
        return b;
    };
    zbox = box(fromContours ? "Use contour line's own Z value for height" : "Use point's own Z value for height", true);
    dataBox = box("Use data value for height", false);
    fieldBox = new TlistBox(this);
    fieldBox->setEnabled(false);
    fieldBox->onClick = [this](TObject* sender) { doClick(sender); };
    const auto edit = [this] {
        auto* e = new Tedit(this);
        e->settext("0");
        e->setenabled(false);
        e->onChange = [this](TObject* sender) { doClick(sender); };
        return e;
    };
    cellEdit = edit();
    if (!fromContours) {
        surfaceBox = box("Result as surface (DTM)", true);
        contourBox = box("Result as contours", false);
        stepEdit = edit();
    }
    timer = std::make_unique<plat::Timer>();
    timer->setInterval(kTypingDelayMs);
    timer->setEnabled(false);
    timer->onTimer = [this](TObject* sender) { doClick(sender); };
    frame.onOpenFiles = [this](TObject*) { doOpenFile(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onPreDraw = [this](plat::Canvas& canvas) { doDraw2(canvas); };
}

// Defined here because the header only declares T3dPoints, and unique_ptr needs the complete type
// to delete it.
TvecSurface::~TvecSurface() = default;

// A ticked but disabled box does not count: with equal heights there are no levels to trace, so
// the result falls back to the surface.
bool TvecSurface::contours() const { return contourBox && contourBox->checked() && contourBox->enabled(); }

TgobArray* TvecSurface::layer() const { return frame.g.getcount() > 0 ? frame.g.getitem(0) : nullptr; }

// Sets the file types offered for saving. The live layer and selection targets go with drawings
// only, as a terrain grid is no set of vector objects.
void TvecSurface::saveAsTerrain(bool terrain) {
    saveBut->setF(terrain ? types({kTerrain}) : types({kDrawing}));
    saveBut->files.defaultext = terrain ? kTerrain : kDrawing;
    saveBut->files.withlive = saveBut->files.withLiveAppend = saveBut->files.withSelect = !terrain;
}

void TvecSurface::showCell() {
    // The handler is detached while the text is set, so that a value put in by the program does
    // not start the typing timer.
    cellEdit->onChange = nullptr;
    cellEdit->settext(shown(source.cellsize));
    cellEdit->onChange = [this](TObject* sender) { doClick(sender); };
}

void TvecSurface::doOpenFile() {
    TgobArray* g = layer();
    // Cleared before the test for a layer, so that a surface of the previous file is no longer
    // drawn if nothing was opened.
    built = false;
    if (!g) return;
    // load copies the layer's box, so the bounds have to be brought up to date first.
    g->updateBounds();
    source.load(*g);
    std::vector<std::string> names;
    for (int i = 0; i < source.fields.count(); ++i) names.push_back(source.fields[i]);
    fieldBox->setItems(names);
    fieldBox->setItemIndex(0);
    zbox->setchecked(true);
    dataBox->setchecked(false);
    zbox->setEnabled(true);
    dataBox->setEnabled(true);
    fieldBox->setEnabled(false);
    // From contours the cell size is known as soon as the layer is loaded. From points it is still
    // 0 here and apply fills it in.
    if (source.option == TsurfaceSource::fromContours) showCell();
    apply();
}

// Rebuilds everything from the current controls: heights, triangulation, grid, contours and the
// enabling of the result controls. It is the only place that sets built to true.
void TvecSurface::apply() {
    TgobArray* g = layer();
    if (!g) return;
    source.fromZ = zbox->checked();
    // An item index of -1 becomes field 0, the caption.
    source.field = std::max(0, fieldBox->itemIndex());
    setPercent(1);
    const Txyzvalues xyz = source.points(*g);
    // The old result is dropped before the steps that can fail, so an early return leaves no
    // surface or contour lines to preview.
    built = false;
    g1.clearObjects();
    if (xyz.empty()) {
        setPercent(0);
        return;
    }
    setPercent(50);
    pts->setXyz(xyz);
    // A size of 0 means that none has been chosen since the file was loaded. Later builds keep the
    // size, whether it was this default or typed.
    if (source.cellsize <= 0) {
        source.cellsize = pts->defaultCell;
        showCell();
    }
    if (!pts->GridFromTin(source.cellsize)) {
        reportError(pts->err());
        setPercent(0);
        return;
    }
    built = true;
    const bool varied = pts->maxz > pts->minz;
    // Heights from 10 to 110 give 100 / 25 = 4, raised to the neat interval 5.
    const double d = TsurfaceSource::defaultInterval(pts->minz, pts->maxz);
    bool saveOn = varied;
    if (source.option == TsurfaceSource::fromPoints) {
        stepEdit->onChange = nullptr;
        // Each rebuild from points puts the default interval back in place of a typed one.
        stepEdit->settext(shown(d));
        stepEdit->onChange = [this](TObject* sender) { doClick(sender); };
        // The boxes are enabled before contours() is asked, because its answer depends on the
        // enabled state.
        surfaceBox->setEnabled(varied);
        contourBox->setEnabled(varied);
        if (contours()) {
            if (!pts->SaveAsContours(g1, d)) reportError(pts->err());
            saveOn = g1.getcount() > 0;
        }
        // Only the edit that belongs to the chosen result is usable: the interval for contours,
        // the cell size for a surface.
        stepEdit->setenabled(contours());
        cellEdit->setenabled(varied && !contours());
        saveAsTerrain(!contours());
    } else {
        cellEdit->setenabled(true);
        saveAsTerrain(true);
    }
    frame.saveEnabled = saveOn;
    saveBut->setEnabled(saveOn);
    setPercent(0);
    invalidate();
}

void TvecSurface::doClick2(TObject* sender) {
    if (sender == zbox || sender == dataBox || sender == fieldBox) {
        // A click in the field list counts as choosing the data value, just like its box.
        const bool data = sender != zbox;
        zbox->setchecked(!data);
        dataBox->setchecked(data);
        fieldBox->setEnabled(data);
    } else if (surfaceBox && (sender == surfaceBox || sender == contourBox)) {
        surfaceBox->setchecked(sender == surfaceBox);
        contourBox->setchecked(sender == contourBox);
    } else if (sender == cellEdit) {
        // typeCell stores a valid size at once, and only the rebuilding waits. Refused text
        // neither changes the size nor restarts the timer.
        if (source.typeCell(cellEdit->gettext())) {
            // Switching off and on starts the delay afresh: keys at 0 and 600 ms lead to one
            // rebuild at 1600 ms.
            timer->setEnabled(false);
            timer->setEnabled(true);
        }
        return;
    } else if (stepEdit && sender == stepEdit) {
        timer->setEnabled(false);
        timer->setEnabled(true);
        return;
    } else if (sender == timer.get()) {
        timer->setEnabled(false);
        typed();
        return;
    } else {
        return;
    }
    apply();
    preview->redraw();
}

// Applies a typed value with the least work. A new interval only retraces the contours on the
// existing surface, and a new cell size from points only grids the same triangulation again.
void TvecSurface::typed() {
    if (!built) return;
    setPercent(10);
    if (contours()) {
        double interval = 0;
        // Written as a negated comparison so that a NaN is refused along with zero and negative
        // numbers.
        if (!os->StrToDouble(stepEdit->gettext(), interval) || !(interval > 0)) return setPercent(0);
        if (!pts->SaveAsContours(g1, interval)) reportError(pts->err());  // refused: the lines stay
    } else if (source.option == TsurfaceSource::fromContours) {
        // Resampling depends on the cell size, so the height points themselves change and the
        // triangulation must be redone.
        apply();  // the contours resampled for the new cell
    } else if (!pts->GridFromTin(source.cellsize)) {
        reportError(pts->err());
    }
    setPercent(90);
    preview->redraw();
    setPercent(0);
}

void TvecSurface::doSave() {
    const std::string target = saveBut->filename();
    bool saved = false;
    if (!contours()) {
        TTer ter;
        saved = pts->grid() && ter.saveAs(*pts->grid(), target);
        if (!saved) reportError(os->wd("general", "writing file failed") + ": " + ter.err());
    } else {
        saved = frame.SaveResultAs(g1, target, 0);
    }
    if (saved && frame.showDone) frame.showDone();
}

void TvecSurface::doDraw2(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view || !built) return;
    // The view has to be given this canvas before pts draws through it.
    view->canvas = &canvas;
    if (source.option == TsurfaceSource::fromContours) canvas.setPenColour(kRed);
    pts->Draw(*view);
    if (!(pts->maxz > pts->minz)) return;
    if (contours()) {
        pts->render->PreviewContours(*view, g1);
        return;
    }
    const Tgrid* grid = pts->grid();
    if (!grid) return;
    // The pen is kept and put back at the end, so that whatever is painted next is not dotted.
    const plat::Pen before = canvas.pen();
    plat::Pen dotted;
    dotted.colour = kBlue;
    dotted.style = plat::PenStyle::Alternate;
    canvas.setPen(dotted);
    const double cell = grid->cellsize();
    const auto line = [&](double xa, double ya, double xb, double yb) {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        view->screenXY(xa, ya, x1, y1);
        view->screenXY(xb, yb, x2, y2);
        canvas.polyline({{x1, y1}, {x2, y2}});
    };
    // Three rows of cell 10 from miny 0 give lines at 0, 10 and 20.
    for (std::uint32_t r = 0; r < grid->rows(); ++r)
        line(grid->minx(), grid->miny() + r * cell, grid->maxx(), grid->miny() + r * cell);
    for (std::uint32_t c = 0; c < grid->cols(); ++c)
        line(grid->minx() + c * cell, grid->miny(), grid->minx() + c * cell, grid->maxy());
    canvas.setPen(before);
}

void TvecSurface::doResize2() {
    int top = y;
    for (TcheckBox* b : {zbox, dataBox}) {
        b->setBounds(x, top, xdivide - x, os->gp(16));
        top += os->gp(20);
    }
    fieldBox->setBounds(4 * x, top, xdivide - 6 * x, os->gp(100));
    top += os->gp(104);
    // With gp returning its argument, the cell edit lies at y + 40 + 104 + 20 = y + 164 in both
    // modes, and the interval edit 44 lower.
    if (surfaceBox) {
        surfaceBox->setBounds(x, top, xdivide - x, os->gp(16));
        top += os->gp(20);
        cellEdit->setBounds(os->gp(120), top, os->gp(50), os->gp(20));
        top += os->gp(24);
        contourBox->setBounds(x, top, xdivide - x, os->gp(16));
        top += os->gp(20);
        stepEdit->setBounds(os->gp(120), top, os->gp(50), os->gp(20));
    } else {
        top += os->gp(20);
        cellEdit->setBounds(os->gp(180), top, os->gp(50), os->gp(20));
    }
}

void TvecSurface::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    for (Tedit* e : {cellEdit, stepEdit}) {
        if (!e) continue;
        const plat::Rect r = e->boundsRect();
        canvas.setFontColour(e->enabled() ? 0 : kGreyText);
        canvas.textOut(x + os->gp(16), r.top + os->gp(3), os->wd("", e == cellEdit ? "cell width" : "contour interval"));
        canvas.textOut(r.right + os->gp(4), r.top + os->gp(3), "m");
    }
}

void registerVecSurfaceDialog() {
    registerVecDialog("TvecSurface", [](int option, const std::string& caption) {
        auto* page = new TvecSurface(option);
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
