/*
 * Draws the map or the page into bitmaps at a chosen resolution and sends them to image files, PDF
 * files or the printer. Map pictures go through drawMap, pages through renderPage, and a page on
 * several sheets calls doPrintPage once for each pane. The printer is reached through
 * TprintTarget, where a page must be started before its bitmap and real resolution are read.
 * Drawing borrows the shared printing flags and the map's view; TprintScope saves them and puts
 * them back on every way out.
 */
#include "app/m_imagePrint.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "app/m_mapView.h"
#include "app/m_printRules.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "foundation/i_date.h"
#include "furniture/i_PDF.h"
#include "furniture/i_Print.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "project/p_tempFile.h"
#include "raster/i_BitMan.h"
#include "raster/i_Render.h"
#include "vector/i_Dra_extract.h"

namespace {

constexpr int kGrey = 0x808080;
// The width given to the PDF writer for map pictures; a page uses its own width instead.
constexpr double kMapPdfWidthMm = 277;

std::string preference(const std::string& key, const std::string& fallback) {
    return preferences ? preferences->read(key, fallback) : fallback;
}

// Null when the bitmap did not take the size asked for, so callers must test the result before
// drawing.
std::unique_ptr<plat::Bitmap> whiteBitmap(int width, int height) {
    auto bm = std::make_unique<plat::Bitmap>();
    bm->setPixelFormat(plat::PixelFormat::pf24bit);
    bm->setSize(width, height);
    if (bm->width() != width || bm->height() != height) return nullptr;
    bm->fill(0xFFFFFF);
    return bm;
}

// A view of paper: millimetres at dpmm dots each, its centre in metres of paper.
void paperView(Tview& view, plat::Bitmap& bm, plat::Canvas& canvas, double widthMm, double heightMm, double dpmm) {
    // The view only borrows the bitmap and the canvas; both must outlive its use.
    view.box = {0, 0, bm.width(), bm.height()};
    view.canvas = &canvas;
    view.bm = &bm;
    view.fIsScreen = false;
    // Half the width, from millimetres to metres: 210 mm gives 0.105.
    view.centrex = widthMm / 2000;
    view.centrey = heightMm / 2000;
    view.rotation = 0;
    view.setppmm(dpmm);
    // The size of one dot in metres of paper: 2 dots per mm give 1 / 2000 = 0.0005.
    view.setmp(1 / (dpmm * 1000));
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the local struct, so no buffer shared with other callers is used.
    localtime_r(&now, &local);
    // The date manager's month name comes first; strftime steps in when there is no manager or it
    // returns an empty name. tm_mon counts from 0.
    std::string month = dateman ? dateman->MonthName(local.tm_mon) : "";
    if (month.empty()) {
        char name[32];
        std::strftime(name, sizeof name, "%B", &local);
        month = name;
    }
    return std::to_string(local.tm_mday) + " " + month + " " + std::to_string(local.tm_year + 1900);
}


// The printer manager behind the seam.
class TprintManagerTarget : public TprintTarget {
public:
    // The resolution asked for. The one a page really got is effectiveDpmm, read after startPage.
    double requestedDpmm() const override { return p().dotsPermm; }
    void setRequestedDpmm(double dpmm) override { p().dotsPermm = dpmm; }
    plat::Canvas* startPage(double widthMm, double heightMm) override { return p().StartBM(widthMm, heightMm); }
    plat::Bitmap* pageBitmap() override { return p().bm.get(); }
    double effectiveDpmm() const override { return p().printdpmm; }
    // Prints the page bitmap either as a job of its own or, between beginPages and endPages, as
    // the next page of one held job.
    bool printPage() override {
        TPrint& pr = p();
        if (pr.debug) {
            pr.PrintBM();
            return true;
        }
        if (!pr.bm) return false;
        // The first page of a held job still has to start the job, which is why isPrinting is
        // tested as well.
        if (held_ && pr.isPrinting) {
            if (!pr.newPage()) return false;
        } else if (!pr.startEX(pr.printdpmm)) {
            return false;
        }
        pr.PrintPageBitmap(*pr.bm);
        // A held job stays open for further pages; a single page is finished at once.
        return held_ || pr.finish();
    }
    // Nothing goes to the printer yet; the job starts with the first printPage.
    void beginPages() override { held_ = true; }
    bool endPages(bool send) override {
        held_ = false;
        TPrint& pr = p();
        // No page was printed, so there is no job to close; asking to send nothing counts as
        // success.
        if (!pr.isPrinting) return send;
        if (send) return pr.finish();
        // The flag is up only around finish(), so this job ends as an aborted one and the next is
        // not affected.
        pr.aborted = true;
        pr.finish();
        pr.aborted = false;
        return false;
    }
    void setCopies(int copies) override { p().copies = copies; }
    void setLandscape(bool landscape) override { p().setlandscape(landscape); }
    double portraitWidth() const override { return p().paperWidthMm; }
    double portraitHeight() const override { return p().paperHeightMm; }
    double paperWidth() const override { return p().paperWidth(); }
    double paperHeight() const override { return p().paperHeight(); }
    std::unique_ptr<plat::Bitmap> paperBitmap(double dpmm) override { return p().PageBitmap(dpmm); }
    // A complete job in itself, not meant for use between beginPages and endPages.
    bool printSheet(const plat::Bitmap& bitmap, const plat::Rect& into, double dpmm) override {
        TPrint& pr = p();
        if (!pr.startEX(dpmm)) return false;
        pr.PrintBitmap(into, bitmap);
        return pr.finish();
    }

private:
    static TPrint& p() { return makePrint(); }
    bool held_ = false;
};

}  // namespace

std::unique_ptr<TprintTarget> printManagerTarget() { return std::make_unique<TprintManagerTarget>(); }

// Works on a 24-bit copy, so the caller's bitmap keeps its format. A failure is reported here, and
// callers just pass the result on.
bool saveBitmapFile(const plat::Bitmap& bm, const std::string& file) {
    plat::Bitmap flat(bm);
    flat.setPixelFormat(plat::PixelFormat::pf24bit);
    if (TBitmapRead().saveAs(flat, file)) return true;
    reportError("The file could not be written: " + file);
    return false;
}

// Like saveBitmapFile, but the centre, metres per pixel and rotation are saved with the picture.
// The user sees a short message, while the reason goes to the log.
bool saveCalibratedImage(const plat::Bitmap& bm, const std::string& file, double cx, double cy, double mp,
                         double rotation) {
    plat::Bitmap flat(bm);
    flat.setPixelFormat(plat::PixelFormat::pf24bit);
    TbitMan& man = sharedBitman();
    if (man.saveCalibratedAllWays(flat, file, cx, cy, mp, rotation)) return true;
    log("saving " + file + ": " + man.err());
    reportError("The file could not be written: " + file);
    return false;
}

// Saves the project map's view and the printing state, and puts them back when it goes;
// the busy cursor meanwhile.
class TimagePrint::TprintScope {
public:
    // Remembers the flags and the live layer's canvas as found, not as false and null, so a scope
    // inside another gives back the outer one's values.
    explicit TprintScope(Tmap& map)
        : map_(map), wasPrinting_(printing), wasRendering_(isPrinting),
          wasCanvas_(map.liveLayer ? map.liveLayer->printCv : nullptr) {
        if (map_.view) map_.view->saveView(saved_);
        plat::Application::setBusyCursor(true);
    }
    ~TprintScope() {
        // Both steps write remembered values, so it does no harm that renderPage may already have
        // done them.
        lower();
        restore();
        plat::Application::setBusyCursor(false);
    }
    TprintScope(const TprintScope&) = delete;
    TprintScope& operator=(const TprintScope&) = delete;

    // The flags up (isPrinting too when both), the live layer printing onto canvas, and the
    // map's view at the output's resolution with its own scale.
    void raise(bool both, plat::Canvas* canvas, double dpmm) {
        printing = true;
        if (both) isPrinting = true;
        if (map_.liveLayer) map_.liveLayer->printCv = canvas;
        // A dpmm of 0 leaves the map's view alone.
        if (map_.view && dpmm > 0) {
            // Read before the dots change and set again afterwards, so the map keeps its scale at
            // the new resolution.
            const double scale = map_.view->scale();
            map_.view->setppmm(dpmm);
            map_.view->setscale(scale);
        }
    }
    void lower() {
        printing = wasPrinting_;
        isPrinting = wasRendering_;
        if (map_.liveLayer) map_.liveLayer->printCv = wasCanvas_;
    }
    void restore() {
        if (map_.view) map_.view->restoreView(saved_);
    }

private:
    Tmap& map_;
    ViewRec saved_;
    bool wasPrinting_, wasRendering_;
    plat::Canvas* wasCanvas_;
};

// The map and the printer are held by reference and must outlive this object. The map panel may be
// null, and methods that use it test for that first.
TimagePrint::TimagePrint(Tmap& map, TMapPanel2* mapView, TprintTarget& printer)
    : map_(map), mapPanel_(mapView), printer_(printer) {}

TimagePrint::~TimagePrint() = default;

void TimagePrint::setPercent(int value) {
    percent = value;
    if (hooks.progress) hooks.progress(value);
}

// A hook takes the place of the picker dialog when one is set; an empty name means cancelled
// either way.
std::string TimagePrint::pick(const TimagePick& what) {
    return hooks.pickFile ? hooks.pickFile(what) : pickImageFile(what);
}

std::string pickImageFile(const TimagePick& what) {
    TFilePickerPlus& picker = sharedFileLinks();
    bSet types;
    for (const int type : what.types) types.set(static_cast<std::size_t>(type));
    picker.setCaption(os->wd("general", what.title));
    picker.setF(types);
    // The first type of the list is the picker's default, so the order of the list matters.
    picker.setDef(what.types.empty() ? 0 : what.types.front());
    const bool chosen = picker.save(what.history);
    picker.setCaption("");
    return chosen ? picker.filename() : std::string();
}

// Dereferences the map's view without a test, so callers must know that there is one.
Tview& TimagePrint::mapView() const { return *map_.view; }

// --- "Save current view as" ---

void TimagePrint::doSaveView(const std::string& option) {
    // "live" and anything beginning with "layer " are saved as drawings and take no part in the
    // bitmap steps below.
    if (option == "live" || option.rfind("layer ", 0) == 0) {
        saveExtract(option);
        return;
    }
    // "1" and "pdf 1" mean the map, "bitmap" and "pdf" the page; any other option does nothing.
    const bool mapOption = option == "1" || option == "pdf 1";
    const bool pdf = option == "pdf" || option == "pdf 1";
    if (!mapOption && option != "bitmap" && option != "pdf") return;
    // Frees the rendered page on every return below, including a cancelled pick.
    struct Release {
        TimagePrint& owner;
        ~Release() { owner.tempPrintBm.reset(); }
    } release{*this};
    const plat::Bitmap* source = nullptr;
    if (mapOption) {
        if (!mapPanel_ || !mapPanel_->getView() || !mapPanel_->livebm) return;
        source = mapPanel_->livebm;
    } else {
        // The page is rendered to a temporary file and read back into tempPrintBm, which
        // doSavePageImage needs later. The file is wanted only inside this block.
        const TtempFile temp("bmp");
        if (temp.path().empty() || !printpage(0, temp.path())) return;
        tempPrintBm = std::make_unique<plat::Bitmap>();
        if (!tempPrintBm->loadFromBmpFile(temp.path())) {
            reportError("The file could not be read: " + temp.path());
            return;
        }
        source = tempPrintBm.get();
    }
    int width = source->width(), height = source->height();
    // The hook may change the width and height, or cancel with false; without it the picture keeps
    // the source's size.
    if (hooks.imageSize && !hooks.imageSize(*source, width, height)) return;
    const auto target = whiteBitmap(width, height);
    if (!target) return;
    if (mapOption)
        doSaveImage(*target);
    else
        doSavePageImage(*target);
    const TimagePick what = pdf ? TimagePick{"Save as PDF file", {33}, "image"}
                                : TimagePick{"Save as bitmap image", {3, 4, 5}, "image"};
    const std::string file = pick(what);
    if (file.empty()) return;
    // The kind of the chosen file decides here, not the option that was asked for.
    if (imageFileOf(file) == TimageFile::pdf) {
        TPDF writer;
        if (!writer.BMtoPDF(*target, kMapPdfWidthMm, file)) reportError("The file could not be written: " + file);
        return;
    }
    // A page has no single place on the map, so it is saved without calibration.
    if (!mapOption) {
        saveBitmapFile(*target, file);
        return;
    }
    const Tview& view = mapView();
    // The view's metres per pixel belong to the source's width. They are adjusted to the chosen
    // width so that the picture still covers the same ground.
    saveCalibratedImage(*target, file, view.centrex, view.centrey, resizedImageMp(view.mp(), width, source->width()),
                        view.rotation);
}

bool TimagePrint::saveExtract(const std::string& option) {
    if (!map_.view) return false;
    const std::string file = pick({"Save as DRA file", {1}, "dra"});
    if (file.empty()) return false;
    TgobExtract extract;
    if (option == "live") {
        if (map_.liveLayer) extract.add(map_.liveLayer.get());
    } else {
        // Skips the six characters of "layer ", so "layer 2" gives 2. The number counts from 0,
        // and the range is tested before it is used.
        const int n = std::atoi(option.c_str() + 6);
        if (n >= 0 && n < map_.getcount()) {
            const Tlayer& layer = *map_.getitem(n);
            for (int i = 0; i < layer.getcount(); ++i)
                if (TgobArray* g = layer.drawingOf(i)) extract.add(g);
        }
    }
    if (extract.saveTo(file, mapView())) return true;
    reportError("The file could not be written: " + file);
    return false;
}

// --- map images ---

void TimagePrint::doSaveImage(plat::Bitmap& target) {
    if (!mapPanel_ || !mapPanel_->livebm || target.width() < 1) return;
    const plat::Bitmap& live = *mapPanel_->livebm;
    // A picture no wider than the screen's is made by shrinking the live bitmap. A wider one is
    // drawn afresh, because stretching would only enlarge the dots.
    if (live.width() >= target.width()) {
        plat::Canvas canvas(target);
        canvas.stretchDraw({0, 0, target.width(), target.height()}, live, {0, 0, live.width(), live.height()},
                           plat::stretchHalftone);
        return;
    }
    Tview view;
    // The factor is the ratio of the widths: 1600 over 800 draws at 2.
    drawMap(target, static_cast<double>(target.width()) / live.width(), view);
}

// Draws the map as shown on screen with f times as many dots each way. The view is the caller's
// and comes back with the centre and scale of the picture.
void TimagePrint::drawMap(plat::Bitmap& target, double f, Tview& view) {
    Tview& shown = mapView();
    const TmapViewState& st = mapPanel_->st;
    // The box is set to the panel's client area before worldXY turns the middle of that area into
    // map coordinates.
    shown.box = st.clientRect();
    double cx = 0, cy = 0;
    shown.worldXY(cx, cy, st.clientWidth / 2.0, st.clientHeight / 2.0);
    plat::Canvas canvas(target);
    view.box = {0, 0, target.width(), target.height()};
    view.canvas = &canvas;
    view.bm = &target;
    view.fIsScreen = false;
    view.centrex = cx;
    view.centrey = cy;
    view.rotation = shown.rotation;
    // More dots per mm and fewer metres per dot cancel out. With f = 2, 800 dots of 10 m become
    // 1600 dots of 5 m, both 8000 m wide.
    view.setppmm(shown.ppmm() * f);
    view.setmp(shown.mp() / f);
    {
        TprintScope scope(map_);
        // Only the flags are needed: the drawing goes through the view built here, so the map's
        // own view keeps its resolution.
        scope.raise(true, nullptr, 0);
        if (map_.project)
            map_.project->Draw(view);
        else
            map_.Draw(view);
    }
    // Comes after the map so that it lies on top, and after the scope has put the flags back.
    if (map_.liveLayer) map_.liveLayer->DrawToBitmap(view);
    // The canvas ends with this method while the view lives on, so the pointers are cleared.
    view.canvas = nullptr;
    view.bm = nullptr;
}

// With r = 1 the panel's own bitmap is used as it is; any other factor draws the map anew. An
// empty file name sends the picture to the printer.
bool TimagePrint::saveImage(const std::string& file, double r) {
    if (!mapPanel_ || !mapPanel_->getView()) return false;
    setPercent(-1);
    // Puts the cursor and the progress back on every return, early ones included.
    struct Done {
        TimagePrint& owner;
        ~Done() {
            plat::Application::setBusyCursor(false);
            owner.setPercent(0);
        }
    } done{*this};
    plat::Application::setBusyCursor(true);
    std::unique_ptr<plat::Bitmap> made;
    Tview drawn;
    const plat::Bitmap* bm = &mapPanel_->topbm;
    const Tview* view = &mapView();
    if (r != 1) {
        const TmapViewState& st = mapPanel_->st;
        made = whiteBitmap(static_cast<int>(std::lround(r * st.clientWidth)),
                           static_cast<int>(std::lround(r * st.clientHeight)));
        // Written as !(r > 0) so that a NaN is refused along with zero and negative factors.
        if (!made || !(r > 0)) return false;
        drawMap(*made, r, drawn);
        bm = made.get();
        // Bitmap and view are exchanged together, because the calibration saved below must belong
        // to the picture drawn.
        view = &drawn;
    }
    if (file.empty()) return quickPrint(*bm, view->mp());
    if (imageFileOf(file) == TimageFile::pdf) {
        plat::Bitmap flat(*bm);
        flat.setPixelFormat(plat::PixelFormat::pf24bit);
        TPDF writer;
        if (writer.BMtoPDF(flat, kMapPdfWidthMm, file)) return true;
        reportError("The file could not be written: " + file);
        return false;
    }
    return saveCalibratedImage(*bm, file, view->centrex, view->centrey, view->mp(), view->rotation);
}

// Prints the picture on one sheet with a frame, the scale and the date. mp must be that of bm,
// since the printed scale is worked out from it.
bool TimagePrint::quickPrint(const plat::Bitmap& bm, double mp) {
    // The layout is worked out from the upright paper size and answers whether the sheet should be
    // turned.
    const TquickSheet s = quickSheet(bm.width(), bm.height(), printer_.portraitWidth(), printer_.portraitHeight());
    if (!s.ok) {
        reportError("The paper is too small for a quick print");
        setPercent(0);
        return false;
    }
    // Turned before the sheet's bitmap is asked for, so that the bitmap is made for the paper as
    // it will be used.
    printer_.setLandscape(s.landscape);
    const std::unique_ptr<plat::Bitmap> sheet = printer_.paperBitmap(s.d);
    if (!sheet) return false;
    {
        plat::Canvas canvas(*sheet);
        Tos::BitmapToBox(canvas, bm, s.image);
        // With a clear brush the rectangle is only a frame and does not paint over the picture
        // beneath.
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.setPenColour(0);
        canvas.setPenWidth(s.penWidth);
        canvas.rectangle(s.image);
        canvas.setFontColour(kGrey);
        canvas.setFontHeight(s.fontHeight);
        const std::string scale = os ? os->wd("units", "scale") : "scale";
        canvas.textOut(s.scaleAt.x, s.scaleAt.y, scale + ": 1:" + quickScaleNumber(s.d, mp));
        canvas.textOut(s.dateAt.x, s.dateAt.y, today());
    }
    // The progress rests at 0 while the dialog waits for the user and goes back to -1 for the
    // printing.
    setPercent(0);
    int copies = 1;
    // The dialog sees the finished sheet and may change the number of copies; without a dialog one
    // copy is printed.
    if (hooks.quickDialog && !hooks.quickDialog(*sheet, copies)) return false;
    setPercent(-1);
    printer_.setCopies(copies);
    const bool sent = printer_.printSheet(*sheet, s.sheet, s.d);
    setPercent(0);
    if (!sent) reportError("The page could not be printed");
    return sent;
}

// --- the page ---

bool TimagePrint::renderPage(double widthMm, double heightMm, bool bothFlags, TprintScope& scope) {
    // The page is started first, since its bitmap and real resolution belong to the page just
    // begun. The resolution may differ from the one requested.
    plat::Canvas* canvas = printer_.startPage(widthMm, heightMm);
    plat::Bitmap* bm = printer_.pageBitmap();
    const double dpmm = printer_.effectiveDpmm();
    if (!canvas || !bm || !(dpmm > 0)) return false;
    Tview view;
    paperView(view, *bm, *canvas, widthMm, heightMm, dpmm);
    // From here the live layer prints onto the page's canvas and the map's view takes the page's
    // resolution.
    scope.raise(bothFlags, canvas, dpmm);
    page->drawPage(view);
    // Put back at once and not left to the scope's end, because callers redraw the screen's page
    // while the scope still exists.
    scope.lower();
    scope.restore();
    return true;
}

// Option 0 renders the whole page in one piece, to the file if one is named and otherwise to the
// printer; other options print it in panes.
bool TimagePrint::printpage(int option, const std::string& file) {
    if (!page) return false;
    if (option != 0) return printTiled(option);
    TprintScope scope(map_);
    double d = printer_.requestedDpmm();
    // For a file the "image dpi" preference replaces the printer's resolution, and a forcedpmm set
    // by doSavePageImage goes before both.
    if (!file.empty()) d = imageDpmm(preference("image dpi", defaultImageDpi(d)), d);
    if (forcedpmm != 0) {
        d = forcedpmm;
        // Good for one rendering only; cleared at once so that the next print does not inherit it.
        forcedpmm = 0;
    }
    printer_.setRequestedDpmm(d);
    const double width = page->pageWidth(), height = page->pageHeight();
    // The sheet is the page itself, with no offset.
    page->setSheet(width, height, 0, 0);
    const bool drawn = renderPage(width, height, true, scope);
    // Done before the result is tested, so the page on screen is renewed after a failure too.
    page->redraw();
    if (!drawn) {
        reportError("The page could not be rendered");
        return false;
    }
    if (!file.empty()) return writePageFile(file);
    if (printer_.printPage()) return true;
    reportError("The page could not be printed");
    return false;
}

bool TimagePrint::writePageFile(const std::string& file) {
    // The bitmap is there, because this is called only after renderPage has succeeded.
    const plat::Bitmap& bm = *printer_.pageBitmap();
    switch (imageFileOf(file)) {
        case TimageFile::bmp:
        case TimageFile::tif:
        case TimageFile::jpg: return saveBitmapFile(bm, file);
        case TimageFile::pdf: {
            TPDF writer;
            if (writer.BMtoPDF(bm, page->pageWidth(), file)) return true;
            reportError("The file could not be written: " + file);
            return false;
        }
        case TimageFile::none: break;
    }
    reportError("A page cannot be saved as this type of file: " + file);
    return false;
}

// Draws a preview, then lets the dialog or printEveryPane print the panes through the onPrint
// callback, all within one print job.
bool TimagePrint::printTiled(int option) {
    TprintScope scope(map_);
    const double width = page->pageWidth(), height = page->pageHeight();
    page->setSheet(width, height, 0, 0);
    // Two dots per mm, the same 2 that paperView gets below: a page of 210 by 297 mm makes 420 by
    // 594 dots.
    const auto preview = whiteBitmap(static_cast<int>(std::lround(2 * width)), static_cast<int>(std::lround(2 * height)));
    if (!preview) return false;
    {
        plat::Canvas canvas(*preview);
        Tview view;
        paperView(view, *preview, canvas, width, height, 2);
        scope.raise(true, &canvas, 0);
        page->drawPage(view);
        scope.lower();
        scope.restore();
    }
    // Called after the scope has put the map's view back, so the boxes follow the screen's view
    // and not the paper's.
    if (map_.view) page->screenBoxes(*map_.view);
    TprintOut out;
    // Runs for each pane. out and this object both outlive the dialog, which runs inside this
    // method.
    out.onPrint = [this](TObject* sender) { doPrintPage(*static_cast<TprintOut*>(sender)); };
    out.sheetwidth = width;
    out.sheetheight = height;
    out.paperwidth = printer_.paperWidth();
    out.paperheight = printer_.paperHeight();
    out.overlap = pageOverlap(preference("page overlap", "10"), out.paperwidth, out.paperheight);
    // The panes go as one job, sent when they are all printed and abandoned on an exception.
    struct Tjob {
        TprintTarget& printer;
        bool sent = false;
        explicit Tjob(TprintTarget& p) : printer(p) { printer.beginPages(); }
        ~Tjob() {
            if (!sent) printer.endPages(false);
        }
        bool send() {
            // Set before the call, so that the destructor does not end the job a second time if
            // sending throws.
            sent = true;
            return printer.endPages(true);
        }
    } job(printer_);
    bool confirmed = false;
    // Option 2, or a missing dialog, prints every pane without asking. The busy cursor is taken
    // away while the user works in the dialog.
    if (option != 2 && hooks.printDialog) {
        plat::Application::setBusyCursor(false);
        confirmed = hooks.printDialog(*preview, out);
    } else {
        confirmed = printEveryPane(out);
    }
    // send() stands first in the test so that the job is closed even when the user did not
    // confirm.
    if (!job.send() && confirmed) reportError("The page could not be printed");
    // The overlap goes through the same text and limits as when it is read, so the stored value is
    // one that the next print will take unchanged.
    if (confirmed && option != 2 && preferences)
        preferences->write("page overlap",
                           overlapText(pageOverlap(overlapText(out.overlap), out.paperwidth, out.paperheight)));
    return confirmed;
}

// Turns the paper first if that suits the sheet, then prints the panes. True when at least one was
// printed.
bool TimagePrint::printEveryPane(TprintOut& out) {
    if (paperTurns(out.sheetwidth, out.sheetheight, out.paperwidth, out.paperheight)) {
        // Asks for the other orientation: paper of 210 by 297 is upright and becomes landscape,
        // 297 by 210 goes back to upright. The sizes are read again because the panes are laid out
        // from them.
        printer_.setLandscape(out.paperwidth < out.paperheight);
        out.paperwidth = printer_.paperWidth();
        out.paperheight = printer_.paperHeight();
    }
    out.RefreshPanes();
    return out.printPanes(true) > 0;
}

void TimagePrint::doSavePageImage(plat::Bitmap& target) {
    if (!page || !tempPrintBm) return;
    // A target wider than the rendered page gets a new rendering at its own resolution; otherwise
    // the existing one is shrunk to fit.
    if (tempPrintBm->width() < target.width()) {
        // The dots per mm that fill the target: 4200 dots over 210 mm give 20.
        forcedpmm = target.width() / page->pageWidth();
        const TtempFile temp("bmp");
        if (!temp.path().empty() && printpage(0, temp.path())) {
            plat::Bitmap rendered;
            if (rendered.loadFromBmpFile(temp.path())) {
                plat::Canvas canvas(target);
                canvas.stretchDraw({0, 0, target.width(), target.height()}, rendered,
                                   {0, 0, rendered.width(), rendered.height()}, plat::stretchHalftone);
            }
        }
        // printpage clears this itself once it has read it; this covers the ways on which it was
        // not reached.
        forcedpmm = 0;
        return;
    }
    plat::Canvas canvas(target);
    canvas.stretchDraw({0, 0, target.width(), target.height()}, *tempPrintBm,
                       {0, 0, tempPrintBm->width(), tempPrintBm->height()}, plat::stretchHalftone);
}

// Prints one pane, as the callback of printTiled. The job is held open there, so printPage only
// adds a page to it.
void TimagePrint::doPrintPage(const TprintOut& out) {
    if (!page) return;
    TprintScope scope(map_);
    // Set ahead of the page, because the first printPage starts the job.
    printer_.setCopies(out.copies);
    // The sheet is now one piece of paper, and the offsets choose which part of the page falls on
    // it.
    page->setSheet(out.paperwidth, out.paperheight, out.pageLeftx, out.pageTopy);
    // Raises only the printing flag, not isPrinting, unlike the rendering of a whole page.
    const bool drawn = renderPage(out.paperwidth, out.paperheight, false, scope);
    if (map_.view) page->screenBoxes(*map_.view);
    // A pane that could not be drawn is not sent to the printer; both failures give the same
    // message.
    if (!drawn || !printer_.printPage()) reportError("The page could not be printed");
}
