/*
 * Draws the rows of one layer table through the style manager, and owns the single renderer object
 * that does it. StartDraw notes the view's size and, below full opacity, copies the canvas into a
 * work bitmap. The reader's rows then pass the filter, are converted to screen points and go to
 * the style manager by object kind. FinishDraw blends the kept copy back and reports the rows that
 * threw. The point buffers, column numbers and failure count are members shared by these steps, so
 * one draw must end before another starts.
 */
#include "raster/i_Render.h"

#include <cmath>
#include <exception>
#include <numbers>

#include "controls/i_wordwrap.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "raster/i_Render_chart.h"
#include "style/i_colour_range.h"
#include "style/i_gradient.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_symboldraw.h"

Trender* renderMan = nullptr;
bool isPrinting = false;

namespace {

constexpr double kLeastTextPixels = 4;  // text of this height or less is not drawn
constexpr double kMostTextPixels = 100000;

// Frees the renderer at the end of the run.
struct TrenderEnd {
    // Runs when static objects are destroyed, so a renderer nobody freed still goes through its
    // destructor; after an earlier freeRenderMan the pointer is null and nothing happens.
    ~TrenderEnd() { freeRenderMan(); }
} renderEnd;

std::string number(double d) { return Tos::DoubleToStringUK(d, 6); }

}  // namespace

Trender& makeRenderMan() {
    if (!renderMan) renderMan = new Trender();
    return *renderMan;
}

void freeRenderMan() {
    delete renderMan;
    renderMan = nullptr;
}

Trender::Trender()
    : tempBM_(std::make_unique<plat::Bitmap>()),
      baseBM_(std::make_unique<plat::Bitmap>()),
      grad_(std::make_unique<Tgradient>()),
      chart_(std::make_unique<TchartPainter>()) {
    tempBM_->setPixelFormat(plat::PixelFormat::pf32bit);
    baseBM_->setPixelFormat(plat::PixelFormat::pf24bit);
    styleman->onSymbolDraw = [this](TsymbolDraw& sender) { symbolRender.plotSender(sender); };
}

Trender::~Trender() {
    // The handler installed by the constructor captures this object, so it must go before the
    // object does. The style manager may already be gone by then, hence the test.
    if (styleman) styleman->onSymbolDraw = nullptr;
}

// --- a layer draw ---

void Trender::StartDraw(Tview& vw) {
    styleman->currentMp = vw.mp();
    styleman->beginDraw();
    width = vw.box.right;
    height = vw.box.bottom;
    failed_ = 0;
    firstFailure_.clear();
    // blendBack makes the same test, so opacity must stay unchanged between StartDraw and
    // FinishDraw: otherwise an old copy could be blended, or a fresh one ignored.
    if (opacity >= 100 || !vw.canvas || width <= 0 || height <= 0) return;
    // The bitmap grows in either direction but never shrinks, so only its top-left width by height
    // part belongs to the current draw.
    if (tempBM_->width() < width || tempBM_->height() < height)
        tempBM_->setSize(std::max(width, tempBM_->width()), std::max(height, tempBM_->height()));
    plat::Canvas saved(*tempBM_);
    saved.copyRect({0, 0, width, height}, *vw.canvas, {0, 0, width, height}, plat::Canvas::srcCopy);
}

void Trender::FinishDraw(Tview& vw) {
    blendBack(vw);
    reportFailures();
}

void Trender::blendBack(Tview& vw) {
    if (opacity >= 100 || !vw.canvas || width <= 0 || height <= 0) return;
    const plat::Canvas saved(*tempBM_);
    // The kept background is blended over the finished layer with the remaining share: opacity 30
    // gives it 70 percent, and a negative opacity counts as 0 and gives it 100.
    b_.PercentBlend(*vw.canvas, 0, 0, width, height, saved, 0, 0, width, height, 100 - std::max(0, opacity));
}

void Trender::reportFailures() {
    if (failed_ == 0) return;
    const std::string text = std::to_string(failed_) + (failed_ == 1 ? " row" : " rows") +
                             " of the layer could not be drawn; the first: " + firstFailure_;
    // Cleared before reporting, so the same failures cannot be reported a second time.
    failed_ = 0;
    firstFailure_.clear();
    reportError(text);
}

std::string Trender::viewCondition(const Tview& view) {
    double left = 0, bottom = 0, right = 0, top = 0;
    view.bounds(left, bottom, right, top);
    // The comparisons are strict: for a view from 0 to 100, a box ending exactly at 0 is left out,
    // while a point's box of no size at 50 is found.
    return "qv_minx < " + number(right) + " AND qv_miny < " + number(top) + " AND qv_maxx > " + number(left) +
           " AND qv_maxy > " + number(bottom);
}

void Trender::Draw(Tview& view, int ftype, TliteRead& lt) {
    if (ftype != kDrawingFileType) return;
    laststyle.clear();
    lt.setwherestr(viewCondition(view));
    if (lt.StartRead())
        while (lt.nextRow()) DrawCurrentObject(view, lt);
    // Reached even when the read does not start, so a background kept by StartDraw is still
    // blended back.
    FinishDraw(view);
}

void Trender::Draw(Tview& view, const std::string& filename, const std::string& table) {
    // Opening a missing file would make an empty database of it.
    if (os->getFileType(filename) != kDrawingFileType || !os->FileExists(filename)) return;
    TliteDB db;
    db.setfile(filename);
    if (!db.valid()) return;
    // The reader holds a pointer to the database, so it is declared after it and destroyed first.
    TliteRead reader(&db, table);
    Draw(view, kDrawingFileType, reader);
}

// --- rows ---

void Trender::DrawCurrentObject(Tview& vw, TliteRead& lt) {
    if (lt.columnCount() == 0) return;
    // The column numbers are found once, at the start of a read, and reused for its later rows.
    // Rows of two readers therefore must not be mixed on one renderer.
    if (lt.row() <= 0) lookUpColumns(lt);
    lt.clearvalues();
    if (!passesFilter(lt)) return;
    const std::string kind = lt.getItem(1).gets();
    const std::string style = styleCol >= 0 ? lt.getItem(styleCol).gets() : "";
    if (style != laststyle) laststyle = style;
    styleman->currentMp = vw.mp();
    try {
        drawRow(vw, lt, kind);
    } catch (const std::exception& e) {
        // Only the first failure stores its reason; later ones just raise the count.
        if (failed_++ == 0) firstFailure_ = "row " + std::to_string(lt.row()) + ": " + e.what();
    } catch (...) {
        if (failed_++ == 0) firstFailure_ = "row " + std::to_string(lt.row());
    }
    // The buffers are members reused from row to row, and are emptied here even after a row that
    // threw.
    a_.clear();
    polys_.clear();
}

void Trender::lookUpColumns(TliteRead& lt) {
    xcol = lt.columnIndex("qv_x");
    xycol = lt.columnIndex("qv_xy");
    styleCol = lt.columnIndex("qv_style");
    filtercol = filterColName.empty() ? styleCol : lt.columnIndex(filterColName);
    laststyle.clear();
}

bool Trender::passesFilter(TliteRead& lt) {
    // A filter column the table lacks has the number -1, so every row passes.
    if (filtercol < 0 || filter.count() < 2) return true;
    const std::string value = lt.getItem(filtercol).gets();
    for (int i = 0; i < filter.count(); ++i)
        if (filter[i] == value) return true;
    return false;
}

void Trender::drawRow(Tview& vw, TliteRead& lt, const std::string& kind) {
    if (kind == "point" || kind == "symbol") drawPoint(vw, lt);
    else if (kind == "line") drawParts(vw, lt, false);
    else if (kind == "polygon") drawParts(vw, lt, true);
    else if (kind == "text") drawText(vw, lt);
}

bool Trender::singlePoint(TliteRead& lt, double& x, double& y) {
    if (xcol < 0) return false;
    x = lt.getItem(xcol).getd();
    // The y value is found by position, not by name: it must be the column directly after "qv_x".
    y = lt.getItem(xcol + 1).getd();
    return true;
}

void Trender::drawPoint(Tview& vw, TliteRead& lt) {
    double x = 0, y = 0;
    if (!singlePoint(lt, x, y) || !std::isfinite(x) || !std::isfinite(y)) return;
    std::int32_t xi = 0, yi = 0;
    vw.screenXY(x, y, xi, yi);
    styleman->Point(vw, xi, yi);
}

void Trender::drawParts(Tview& vw, TliteRead& lt, bool polygon) {
    if (xycol < 0 || !lt.getItem(xycol).getXY(xy_)) return;
    if (polygon) {
        // All parts go to the style manager in one call as a single polygon, whereas the parts of
        // a line are drawn one by one and those with fewer than two points are skipped.
        if (vw.screenXY(xy_, a_, polys_)) styleman->Polygon(vw, a_, polys_);
        return;
    }
    for (const Txyvalues& part : xy_)
        if (vw.screenXY(part, a_) && a_.size() > 1) styleman->Polyline(vw, a_);
}

void Trender::drawText(Tview& vw, TliteRead& lt) {
    if (xycol < 0 || !lt.getItem(xycol).getXY(xy_) || xy_.empty() || xy_[0].empty()) {
        double x = 0, y = 0;
        if (!singlePoint(lt, x, y)) return;
        // Without usable "qv_xy" points the row's single point stands in as a path of one point,
        // so the rest of the method handles both cases alike.
        xy_ = {{{x, y}}};
    }
    if (!(vw.mp() > 0)) return;
    const double pixels = std::round(lt.getnamed("qv_labely").getd() / vw.mp());
    // The negated form also rejects a height that is not a number, and the upper bound keeps the
    // conversion to int in range. A label 50 map units high at 2.5 units per pixel is 20 pixels
    // and is drawn.
    if (!(pixels > kLeastTextPixels && pixels < kMostTextPixels)) return;
    const Txyvalues& first = xy_[0];
    a_.clear();
    for (const xyrec& p : first) {
        // One coordinate that is not finite drops the whole text, as its path could not be
        // followed.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        std::int32_t xi = 0, yi = 0;
        vw.screenXY(p.x, p.y, xi, yi);
        a_.push_back({xi, yi});
    }
    const double rotation = lt.getnamed("qv_rotation").getd() * std::numbers::pi / 180;
    styleman->TextObject(vw, a_, int(pixels), lt.getnamed("qv_hjustify").geti(), lt.getnamed("qv_vjustify").geti(),
                         std::isfinite(rotation) ? rotation : 0, lt.getnamed("qv_caption").gets(),
                         lt.getnamed("qv_labelx").getd(), first);
}
