/*
 * Turns a file name into a picture, a list or a message. Naming a file or resizing the panel runs
 * render, which clears the last result, asks decidePreview what to show, and then either fills one
 * list over the whole panel or draws into bm through renderKind. A false return and an exception
 * from the drawing methods end in the same maroon message. Paint copies the finished bm, while the
 * lists are child controls that tabChosen shows or hides.
 */
#include "exchange/p_vecFile_panel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

#include "controls/i_Edit.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "database/i_sql_core.h"
#include "database/i_sql_man_draw.h"
#include "exchange/p_vecFile_document.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "raster/i_BitMan.h"
#include "raster/i_ecw.h"
#include "raster/p_3d_files.h"
#include "raster/p_3d_render.h"
#include "raster/p_styleCtrl.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr TColor kBlack = 0;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kHatch = 0xFFF0E1;  // the null pattern's hatch, left as the solid brush
constexpr int kBmpType = 3;
constexpr int kTerType = 11;
constexpr const char* kUnread = "the file does not read as its type";

std::string general(const std::string& term) { return os->wd("general", term); }

// The hourglass while the panel works; painting fills the panel meanwhile.
class TbusyScope {
public:
    explicit TbusyScope(bool& flag) : flag_(flag) {
        flag_ = true;
        plat::Application::setBusyCursor(true);
    }
    // Runs on every way out of render, early returns and exceptions included. The flag is cleared
    // outright and not restored to an earlier value, so scopes on the same flag must not be
    // nested.
    ~TbusyScope() {
        flag_ = false;
        plat::Application::setBusyCursor(false);
    }
    TbusyScope(const TbusyScope&) = delete;
    TbusyScope& operator=(const TbusyScope&) = delete;

private:
    bool& flag_;
};

// A windowed image (TIFF, uncompressed BMP) at least twice the box's size each way is read
// reduced, each pixel the mean of those it covers, and stretched into the box: every tile is
// decoded once and no band of full resolution is made. False when the image is not read so.
bool drawReduced(plat::Canvas& canvas, const plat::Rect& box, const std::string& filename) {
    plat::DecodedImage image;
    if (box.width() <= 0 || box.height() <= 0 || !image.loadFromFile(filename) || !image.isWindowed()) return false;
    // The smaller ratio is taken so that the reduced image still covers the box both ways: 5000 x
    // 3000 pixels for a box of 400 x 300 give min(12, 10) = 10 and a reduced image of 500 x 300.
    const int factor = std::min(image.width() / box.width(), image.height() / box.height());
    plat::ImageLock lock;
    if (factor < 2 || !image.lockReduced({0, 0, image.width(), image.height()}, factor, lock)) return false;
    const bool grey = image.pixelFormat() == plat::ImagePixelFormat::grey8;
    // Rounded up so that a partial block at the right or bottom edge keeps its pixel: 5005 columns
    // at factor 10 give 501.
    const int w = (image.width() + factor - 1) / factor, h = (image.height() + factor - 1) / factor;
    plat::Bitmap reduced(w, h);
    reduced.setPixelFormat(plat::PixelFormat::pf24bit);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = lock.data + std::size_t(lock.stride) * y;
        std::uint8_t* to = reduced.scanLine(y);
        if (!grey) {
            // Rows are copied one by one, because the stride of the lock need not equal that of
            // the bitmap.
            std::memcpy(to, from, std::size_t(w) * 3);
            continue;
        }
        for (int x = 0; x < w; ++x) to[3 * x] = to[3 * x + 1] = to[3 * x + 2] = from[x];
    }
    canvas.stretchDraw(box, reduced, {0, 0, w, h}, plat::stretchHalftone);
    return true;
}

}  // namespace

TfilePreview::TfilePreview(plat::Control* owner) : TqvControl(owner) {
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    tabs = new Ttabs(this);
    tabs->backcolour = dlgColour;
    tabs->backcolour2 = dlgColour;
    previewT = tabs->add(general("Preview"));
    dataT = tabs->add(general("Attributes"));
    extentT = tabs->add(general("extent"));
    styleT = tabs->add(general("Styles"));
    tabs->onTab = [this](TObject*) { tabChosen(); };
    tabs->setVisible(false);
}

// The member ssr is destroyed after this body has run, while the list is not deleted here. Without
// the detaching it would be left holding pointers to freed records.
TfilePreview::~TfilePreview() {
    if (!ls) return;
    ls->setLines({});  // its items are records of ssr
    ls->model.ssr = nullptr;
}

// --- the preview ---

void TfilePreview::setFilename(const std::string& name) {
    fname = name;
    render();
}

void TfilePreview::render() {
    TbusyScope busyScope(busy);
    TpreviewReports reports(fname);
    fstep = "none";
    fvalid = true;
    fmessage.clear();
    tabs->setVisible(false);
    dra.reset();
    dataT->enabled = false;
    styleT->enabled = false;
    ftype = os->getFileType(fname);
    makeLists();
    // Decided before the two list views branch off, so that a missing file gets its message in
    // those modes too.
    const TpreviewDecision decision = decidePreview(fname, limit);
    const bool absent = decision.missing;
    // The styles view wins when both flags are set. Both views return here and so skip the bitmap
    // and the tabs; their failure path prepares bm for itself.
    if (!absent && asStyles) return showFileStyles();
    if (!absent && asData) return showFileData();

    sizeBitmap();
    plat::Canvas canvas(bm);
    if (!prepareBitmap(canvas)) return;
    if (absent) {
        centreText(canvas, decision.message, kBlack);
    } else {
        fstep = fileTypeStep(ftype);
        // Collects both kinds of failure, a false return as kUnread and an exception as its own
        // text. The reason goes to the log, and the panel shows just the text made from the step.
        std::string failure;
        try {
            if (!decision.message.empty()) centreText(canvas, decision.message, kBlack);
            else if (!renderKind(canvas, decision.kind)) failure = kUnread;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            logFailure(fstep, failure);
            centreText(canvas, invalidText(fstep), maroon);
            fvalid = false;
        }
    }
    if (tabsShown()) {
        tabs->setSel(previewT);
        tabs->redrawtabs();
    }
    setPercent(0);
    os->doPercent(this);  // the program's progress display back to 0 too
    invalidate();
}

void TfilePreview::sizeBitmap() {
    // A panel of no width or height still gets a bitmap of at least 1 x 1, so there is something
    // to make a canvas on.
    if (bm.width() != width() || bm.height() != height()) bm.setSize(std::max(width(), 1), std::max(height(), 1));
}

bool TfilePreview::prepareBitmap(plat::Canvas& canvas) {
    try {
        canvas.setBrushColour(dlgColour);
        canvas.fillRect({0, 0, bm.width(), bm.height()});
        canvas.setPen(Tos::dottedpen(kBlack));
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.rectangle({0, 0, bm.width(), bm.height()});
        // One pixel in from each side, so that the pattern does not cover the dotted frame drawn
        // just before.
        Tos::NullFill(canvas, {1, 1, bm.width() - 1, bm.height() - 1});
        canvas.setTextAlign(plat::taCenter);
        canvas.setFontName(os->fontname());
        canvas.setFontSize(os->fontsize());
        canvas.setPen(plat::solidPen(kBlack));
        return true;
    } catch (const std::exception& e) {
        logFailure("prepare", e.what());
        return false;
    }
}

// False means an unreadable file and makes render mark it invalid. A kind without a preview gets a
// plain message and true, so valid() stays true for it.
bool TfilePreview::renderKind(plat::Canvas& canvas, TpreviewKind kind) {
    switch (kind) {
        case TpreviewKind::layer: return layerPreview(canvas);
        case TpreviewKind::raster: return rasterPreview(canvas);
        case TpreviewKind::ecw: return ecwPreview(canvas);
        case TpreviewKind::grid: return gridPreview(canvas);
        case TpreviewKind::document: return documentPreview(canvas);
        case TpreviewKind::lines: return textLines();
        case TpreviewKind::none: break;
    }
    centreText(canvas, general("No preview available"), kBlack);
    return true;
}

void TfilePreview::centreText(plat::Canvas& canvas, const std::string& text, TColor colour) {
    // Kept for message() and messageColour(), which report what was written without reading the
    // bitmap.
    fmessage = text;
    fmessageColour = colour;
    canvas.setTextAlign(plat::taCenter);
    canvas.setFontColour(colour);
    canvas.setOpaqueText(false);
    const plat::TextMetrics m = canvas.textMetrics();
    const int h = m.ascent + m.descent;
    // The alignment centres the text across, but the height has to be worked out: in a bitmap 300
    // high, an ascent of 12 and a descent of 4 put the top of the text at 142.
    canvas.textOut(bm.width() / 2, (bm.height() - h) / 2, text);
}

void TfilePreview::drawFrame(plat::Canvas& canvas) {
    canvas.setPen(Tos::dottedpen(kBlack));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kHatch);
    // Stops short of the bottom by the height of the strip, because Paint moves bm down by that
    // much when the tabs show. With a panel 400 high and a strip of 24, rows 376 to 399 of bm fall
    // outside the panel.
    canvas.rectangle({0, 0, bm.width(), bm.height() - tabHeight()});
}

// --- layers ---

bool TfilePreview::layerPreview(plat::Canvas& canvas) {
    // Outside the try below, so an exception while reading reaches render and marks the file
    // invalid, unlike one raised later while listing or drawing.
    std::unique_ptr<TgobArray> layer = readPreviewLayer(fname, ftype, [this](TObject* reader) {
        setPercent(static_cast<const TqvObject*>(reader)->percent());
    });
    if (!layer) return false;
    tabs->setVisible(true);
    // fstep is set ahead of each stage so that the handler can name the one that failed. A tab is
    // enabled after its list is filled; a failure therefore leaves that tab and the later ones
    // disabled, but the preview still counts as valid.
    try {
        fstep = "data 1";
        fillAttributes(layerAttributes(*layer), false);
        dataT->enabled = true;
        fstep = "data 2";
        fstep = "extent 1";
        fillExtent(layerExtent(*layer));
        fstep = "extent 2";
        if (layerHasStyles(*layer)) {
            fstep = "styles 1";
            fillStyles(layerStyles(*layer), false);
            styleT->enabled = true;
            fstep = "styles 2";
        }
        fstep = "draw 1";
        drawLayer(canvas, *layer);
        fstep = "draw 2";
    } catch (const std::exception& e) {
        logFailure(fstep, e.what());
    }
    setPercent(0);
    // Only a layer of type 1 is kept; one of another type is freed on return.
    if (ftype == 1) dra = std::move(layer);
    return true;
}

void TfilePreview::drawLayer(plat::Canvas& canvas, TgobArray& layer) {
    drawFrame(canvas);
    df.QuickDraw(canvas, bm.width(), bm.height() - tabHeight(), layer);
}

// --- images ---

bool TfilePreview::rasterPreview(plat::Canvas& canvas) {
    TbitMan& raster = sharedBitman();
    drawFrame(canvas);
    TBitmapRead reader;
    if (!reader.loadFromFile(fname) || reader.width() == 0 || reader.height() == 0) return false;
    const TfitBox fit = fitImage(bm.width(), bm.height(), tabHeight(), static_cast<int>(reader.width()),
                                 static_cast<int>(reader.height()));
    // With no room for the image the drawing is skipped, yet the calibration below is still read
    // and listed.
    if (!(fit == TfitBox{}) && !drawImage(canvas, reader, {fit.left, fit.top, fit.right, fit.bottom})) return false;
    TcalibrationView view;
    if (!rasterCalibrationView(fname, raster, view)) return false;
    fillExtent(calibrationLines(view));
    // Shown last, when nothing can fail any more. A failure before this leaves the strip hidden,
    // so its message is painted centred in the whole panel.
    tabs->setVisible(true);
    return true;
}

bool TfilePreview::drawImage(plat::Canvas& canvas, TBitmapRead& reader, const plat::Rect& box) {
    if (ftype == kBmpType && reader.depth() == 1) {
        plat::Bitmap whole;
        if (!sharedBitman().GetAsBmp(whole, fname)) return false;
        Tos::BitmapToBox(canvas, whole, box);
    } else if (!drawReduced(canvas, box, fname)) {
        reader.Draw(canvas, box, {0, 0, static_cast<int>(reader.width()), static_cast<int>(reader.height())});
    }
    return true;
}

bool TfilePreview::ecwPreview(plat::Canvas& canvas) {
    drawFrame(canvas);
    Tecw ecw;
    if (!ecw.fpresent) {
        centreText(canvas, general("No preview available"), kBlack);
        return true;
    }
    ecw.setname(fname);
    // The result of setname is judged by the name and size it leaves behind. The size must be
    // positive before it goes into the fitting.
    if (ecw.fname.empty() || ecw.fwidth <= 0 || ecw.fheight <= 0) return false;
    const TfitBox fit = fitImage(bm.width(), bm.height(), tabHeight(), ecw.fwidth, ecw.fheight);
    if (!(fit == TfitBox{})) {  // else no room to draw in
        // Decoded straight to the size of the box, so no bitmap of the full image is made.
        plat::Bitmap image(fit.right - fit.left, fit.bottom - fit.top);
        if (!ecw.DrawToBMP(image, image.width(), image.height(), {0, 0, ecw.fwidth, ecw.fheight})) return false;
        image.draw(canvas, fit.left, fit.top);
    }
    TcalibrationView view;
    view.width = ecw.fwidth;
    view.height = ecw.fheight;
    // Without a world box the kind keeps its default, and the extent list is still filled from the
    // size.
    if (ecw.worldBox(view.x1, view.y1, view.x2, view.y2, view.mp)) view.kind = 2;
    fillExtent(calibrationLines(view));
    tabs->setVisible(true);
    return true;
}

bool TfilePreview::gridPreview(plat::Canvas& canvas) {
    std::unique_ptr<TgridFile> grid;
    if (ftype == kTerType) {
        auto ter = std::make_unique<TTer>();
        if (!ter->setFilename(fname)) return false;
        grid = std::move(ter);
    } else {
        auto arc = std::make_unique<TArcGrid>();
        if (!arc->setFilename(fname)) return false;
        grid = std::move(arc);
    }
    Tview view;
    view.canvas = &canvas;
    // The whole bitmap, with nothing taken off for the strip, as a grid preview does not show the
    // tabs.
    view.box = {0, 0, bm.width(), bm.height()};
    view.centrex = (grid->minx() + grid->maxx()) / 2;
    view.centrey = (grid->miny() + grid->maxy()) / 2;
    view.setmp(gridPreviewScale(grid->maxx() - grid->minx(), grid->maxy() - grid->miny(), bm.width(), bm.height()));
    // The renderer is kept for later grids, so its settings are applied again on each preview.
    if (!gr) gr = std::make_unique<TgridRender>();
    gr->showAltitude = gr->showSlope = gr->showDirection = true;
    gr->directionIntensity = 20;
    gr->Preview(view, *grid);
    return true;
}

bool TfilePreview::documentPreview(plat::Canvas& canvas) {
    // The page is stretched over all of bm and so replaces the pattern from prepareBitmap, with
    // the dialog colour around the page.
    return drawDocumentPage(canvas, bm.width(), bm.height(), fname, dlgColour);
}

bool TfilePreview::textLines() {
    TStringList lines;
    if (!lines.loadFromFile(fname)) return false;
    ex->setLines(lines);
    // The extent list doubles as the text view here. It is spread over the panel and hides bm;
    // makeLists puts it back below the strip at the next render.
    placeWhole(*ex);
    ex->setVisible(true);
    return true;
}

// --- the styles and data views ---

void TfilePreview::showFileStyles() {
    std::unique_ptr<Tstylesetrec> set = fileStyles(fname, ftype);
    if (!set && ftype != 1) return invalidInView();  // a drawing may hold no styles
    fillStyles(std::move(set), true);
}

void TfilePreview::showFileData() {
    // Replaced before the listing is read, since fileAttributes works on it, and held in the
    // member so that it outlives this call.
    sc = std::make_unique<TsqlCore>();
    std::vector<TattrEntry> lines;
    if (!fileAttributes(*sc, fname, ftype, lines)) return invalidInView();
    fillAttributes(lines, true);
}

void TfilePreview::invalidInView() {
    fstep = fileTypeStep(ftype);
    logFailure(fstep, kUnread);
    // Both lists are hidden first, as a visible one would cover the message drawn into bm.
    if (ls) ls->setVisible(false);
    if (ld) ld->setVisible(false);
    sizeBitmap();
    plat::Canvas canvas(bm);
    if (prepareBitmap(canvas)) centreText(canvas, invalidText(fstep), maroon);
    fvalid = false;
    invalidate();
}

// --- the lists ---

void TfilePreview::makeLists() {
    // Made by the first render, before anything is listed. That is why fillExtent, textLines and
    // tabChosen use ex without a null test, while ld and ls have to be tested.
    if (!ex) {
        ex = new TlistBox(this);
        ex->readonly = true;
    }
    placeBelowTabs(*ex);
    ex->setLines({});
    ex->setVisible(false);
    if (ls) ls->setVisible(false);
    if (ld) ld->setVisible(false);
}

void TfilePreview::fillAttributes(const std::vector<TattrEntry>& lines, bool wholePanel) {
    if (!ld) {
        ld = new TlistBox(this);
        ld->readonly = true;
        ld->onDrawItem = [this](TlistBox&, plat::Canvas& c, int i, const plat::Rect& r, bool) { drawAttribute(c, i, r); };
    }
    // drawAttribute looks entries up here by row number, so this list and the lines of ld must
    // change together.
    attributes.clear();
    for (const TattrEntry& e : lines) attributes.add(e.text, e.type);
    ld->setLines(attributes);
    if (wholePanel) placeWhole(*ld);
    else placeBelowTabs(*ld);
    // Below the tabs the list is filled but stays hidden until its tab is chosen.
    ld->setVisible(wholePanel);
}

void TfilePreview::drawAttribute(plat::Canvas& canvas, int index, const plat::Rect& rect) {
    canvas.setBrushColour(kWhite);
    canvas.setFontColour(kBlack);
    if (attributes.object(index) > 0) {
        // Both edges move by 12, which indents the entry and keeps its width: 0 to 200 becomes 12
        // to 212.
        DrawDataItem(canvas, attributes, index, {rect.left + 12, rect.top, rect.right + 12, rect.bottom});
        return;
    }
    canvas.fillRect(rect);
    canvas.setTextAlign(plat::taLeft);
    fontman->VCentredText(canvas, rect.left, rect.top, rect.bottom, attributes[index]);
}

void TfilePreview::fillStyles(std::unique_ptr<Tstylesetrec> set, bool wholePanel) {
    if (!ls) {
        ls = new TlistStyle(this);
        ls->readonly = true;
    }
    ls->setLines({});  // the items are records of the set about to go
    ls->model.ssr = nullptr;
    // This assignment frees the former set. The list is given a bare pointer next, so ssr must
    // stay the owner for as long as the list uses it.
    ssr = std::move(set);
    ls->model.ssr = ssr.get();
    ls->model.obTypes = {1, 2, 6, 20};
    ls->model.sortByType = true;
    ls->model.sortByName = true;
    ls->populate();
    if (wholePanel) placeWhole(*ls);
    else placeBelowTabs(*ls);
    ls->setVisible(wholePanel);
}

void TfilePreview::fillExtent(const std::vector<std::string>& lines) {
    TStringList list;
    for (const std::string& line : lines) list.add(line);
    ex->setLines(list);
}

void TfilePreview::placeBelowTabs(plat::Control& c) {
    // The height is held at 0 when the panel is shorter than the strip.
    c.setBounds(0, tabHeight(), width(), std::max(height() - tabHeight(), 0));
}

void TfilePreview::placeWhole(plat::Control& c) { c.setBounds(0, 0, width(), height()); }

void TfilePreview::tabChosen() {
    const Ttab* chosen = tabs->selected();
    // The preview tab matches none of these tests, so choosing it hides the lists and uncovers the
    // bitmap.
    if (ld) ld->setVisible(chosen == dataT && dataT->enabled);
    if (ls) ls->setVisible(chosen == styleT && styleT->enabled);
    ex->setVisible(chosen == extentT);
    invalidate();
}

// The same whether or not the strip shows, so Paint has to ask tabsShown as well.
int TfilePreview::tabHeight() const { return tabs->tabHeight; }

bool TfilePreview::tabsShown() const { return tabs->visible(); }

// --- sizing and painting ---

void TfilePreview::Resize() {
    // A resize that arrives before the constructor has made the strip is ignored.
    if (!tabs) return;
    try {
        tabs->SetBounds(0, 0, width(), tabs->tabHeight);
    } catch (const std::exception& e) {
        logFailure("place", e.what());
    }
    render();
}

void TfilePreview::Paint(plat::Canvas& canvas) {
    try {
        // While render works, bm may be half drawn, so a repaint in that time fills the panel with
        // the dialog colour. The invalidate that ends a drawn preview brings the finished bitmap.
        if (busy) {
            canvas.setBrushColour(dlgColour);
            canvas.fillRect(clientRect());
            return;
        }
        bm.draw(canvas, 0, tabsShown() ? tabHeight() : 0);
    } catch (const std::exception& e) {
        logFailure("paint", e.what());
    }
}

void TfilePreview::logFailure(const std::string& stage, const std::string& what) const {
    log("** preview of " + fname + " failed at " + stage + ": " + what);
}
