/*
 * Manages the current printer and carries a page bitmap to paper. Choosing a printer applies its
 * stored settings, lists its papers and ends in refresh, which copies the driver's metrics into
 * the public fields that the size and margin methods use. For printing, StartBM or PageBitmap
 * makes a white bitmap and notes its scale in printdpmm; startEX opens a job at a given scale,
 * PrintBitmap stretches the bitmap onto the job's canvas, and finish sends or abandons the job.
 * The canvas field is set while a job runs and ties these steps together.
 */
#include "furniture/i_Print.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/printer.h"

TPrint* print = nullptr;

namespace {

constexpr const char* kSettings = "settings";
constexpr const char* kPrinters = "printers";
constexpr const char* kCurrentPrinter = "current printer";
constexpr const char* kJobTitle = "Quorvale";

// Rounds to a tenth of a millimetre, which hides the error of whole pixels: 4961 pixels at 600 dpi
// are 210.016 mm and become 210.0.
double toTenth(double mm) { return roundEven(mm * 10) / 10.0; }

}  // namespace

// print is assigned after the constructor has returned, so code that runs during create() still
// finds it null.
TPrint& makePrint() {
    if (!print) print = new TPrint();
    return *print;
}

void freePrint() {
    delete print;
    print = nullptr;
}

TPrint::TPrint() { create(); }

TPrint::~TPrint() {
    // printer_ is null when creation failed before the printer was made.
    if (printer_) printer_->abortJob();
    // The canvas draws on bm, so it goes before the bitmap does.
    bmCanvas_.reset();
    if (!lastPicture.empty()) os->deletefile(lastPicture);
}

void TPrint::create() {
    // Holds the last stage reached, for the error report. The exception ends here, so a manager
    // exists even when its creation stopped halfway.
    std::string step = "a";
    try {
        log("create Tprint");
        debug = Tos::ReadS(os->options(), "printer debug", "no") == "yes";
        step = "a0a";
        // The table gets a function instead of two numbers, so it can ask for the size of the
        // paper as it is turned at that moment.
        papers = std::make_unique<Tpapers>([this] { return std::pair{paperWidth(), paperHeight()}; });
        step = "a0b";
        printer_ = std::make_unique<plat::Printer>();
        step = "a0c";
        const std::string systemName = printer_->name();
        step = "1 " + systemName;
        // Without a stored choice the system's own printer is taken.
        const std::string chosen = settings()->readString(kSettings, kCurrentPrinter, systemName);
        setPrinterName(chosen);
        step = "## " + chosen;
        bool clamped = false;
        const std::int64_t mebibytes = settings()->readInteger(kSettings, "max printer bitmap size", 200);
        // The setting is in MiB and the field in bytes: 200 gives 209715200. The warning shows the
        // figure actually used, worked back to MiB.
        MaximumBitmapSize = printerBitmapBudget(mebibytes, clamped);
        if (clamped)
            reportWarning("The max printer bitmap size of " + std::to_string(mebibytes) + " MiB is out of range: " +
                          std::to_string(MaximumBitmapSize / 1048576) + " MiB is used.");
        MaxDPI = settings()->readInteger(kSettings, "max printer dpi", 600);
        step = "f";
    } catch (const std::exception&) {
        reportError(*this, "Create: " + step);
    }
}

std::string TPrint::printername() const { return printer_ ? printer_->name() : std::string(); }

// The order matters: the printer is selected, then its stored settings are applied, and the
// metrics are read last so that they reflect both. A name that is not installed leaves the current
// printer and the remembered name as they are.
void TPrint::setPrinterName(const std::string& value) {
    log("setPrinterName " + value);
    const std::vector<std::string> installed = plat::Printer::installed();
    if (std::find(installed.begin(), installed.end(), value) != installed.end()) {
        if (printer_->name() != value) printer_->select(value);
        getStoredPrinter();
        settings()->writestring(kSettings, kCurrentPrinter, value);
    }
    PrinterPapers();
    log("refresh");
    refresh();
}

void TPrint::refresh() {
    std::string step = "a";
    try {
        if (!printer_->valid()) {
            step = "nil";
            name = "no printer";
            dpi = 300;
            dotsPermm = 300 / 25.4;
            offsetX = offsetY = 0;
            paperWidthMm = 210;
            paperHeightMm = 297;
            PaperSizeCode = 9;
            landscape = false;
            // The fields now describe an A4 sheet at 300 dpi, so sizes and margins can still be
            // computed without a printer.
            return;
        }
        step = "b";
        readMetrics();
        step = "h";
        name = printer_->name();
    } catch (const std::exception&) {
        reportError(*this, "Refresh: " + step);
    }
}

void TPrint::readMetrics() {
    const plat::PrinterMetrics m = printer_->metrics();
    landscape = m.landscape;
    // Unusable metrics would lead to a division by zero or an empty paper, so resolution, offsets
    // and sizes keep their former values; landscape has already been taken over.
    if (m.dpiX <= 0 || m.paperWidthPx <= 0 || m.paperHeightPx <= 0) {
        reportWarning("Tprint.refresh nil");
        return;
    }
    PaperSizeCode = std::uint16_t(m.paperCode);
    dpi = m.dpiX;
    dotsPermm = dpi / 25.4;
    offsetX = m.offsetX;
    offsetY = m.offsetY;
    // The driver gives the pixels as the paper is turned, and they are swapped back to portrait
    // order. A landscape sheet of 3508 x 2480 pixels at 300 dpi has 2480 across, which is 210.0
    // mm.
    const int across = landscape ? m.paperHeightPx : m.paperWidthPx;
    const int along = landscape ? m.paperWidthPx : m.paperHeightPx;
    paperWidthMm = toTenth(across / dotsPermm);
    paperHeightMm = toTenth(along / dotsPermm);
    // With code 0 the size the driver states in millimetres replaces the one worked out from
    // pixels.
    if (PaperSizeCode == 0) {
        paperWidthMm = toTenth(m.paperWidthMm);
        paperHeightMm = toTenth(m.paperHeightMm);
    }
}

void TPrint::setlandscape(bool value) {
    printer_->setLandscape(value);
    // refresh then sets landscape again from the metrics, so the printer has the last word on the
    // orientation.
    landscape = value;
    refresh();
}

bool TPrint::setUp() {
    const bool confirmed = printer_->setUp();
    if (confirmed) refresh();
    return confirmed;
}

// The settings are looked up under the current printer's name, so the printer must be selected
// first. When false is returned, nothing has been applied.
bool TPrint::getStoredPrinter() {
    std::vector<std::uint8_t> bytes;
    if (settings()->readBinaryStream(kPrinters, printer_->name(), bytes) == 0) return false;
    const std::optional<plat::PrinterSettings> stored = TprinterRecord::read(bytes);
    if (!stored) return false;
    printer_->apply(*stored);
    return true;
}

void TPrint::clearDriverPapers() {
    // The names go first, as their objects are plain pointers to the papers freed on the next
    // line.
    currentPrinterPaperNames.clear();
    driverPapers_.clear();
}

void TPrint::PrinterPapers() {
    clearDriverPapers();
    for (const plat::PrinterPaper& p : printer_->papers()) {
        auto paper = std::make_unique<Tpaper>();
        paper->width = p.widthMm;
        paper->Height = p.heightMm;
        paper->windowsCode = std::uint16_t(p.code);
        // The list holds a plain pointer while driverPapers_ owns the paper. Moving the
        // unique_ptr, or growing the vector, does not move the Tpaper, so the pointer stays good
        // until clearDriverPapers.
        currentPrinterPaperNames.add(p.name, reinterpret_cast<std::intptr_t>(paper.get()));
        driverPapers_.push_back(std::move(paper));
    }
    currentPrinterPaperNames.sort();
}

// Gives the first name in sorted order whose code matches; with no match it is empty, and
// papername then shows just the bracketed word.
std::string TPrint::currentPrinterPaperName() const {
    for (int i = 0; i < currentPrinterPaperNames.count(); ++i)
        if (reinterpret_cast<const Tpaper*>(currentPrinterPaperNames.object(i))->windowsCode == PaperSizeCode)
            return currentPrinterPaperNames[i];
    return {};
}

std::string TPrint::papername() const {
    const bool turned = printer_->metrics().landscape;
    return currentPrinterPaperName() + " (" + os->wd("publish", turned ? "landscape" : "portrait") + ")";
}

double TPrint::paperWidth() const { return landscape ? paperHeightMm : paperWidthMm; }
double TPrint::paperHeight() const { return landscape ? paperWidthMm : paperHeightMm; }
double TPrint::leftmargin() const { return (landscape ? offsetY : offsetX) / dotsPermm; }
double TPrint::topmargin() const { return (landscape ? offsetX : offsetY) / dotsPermm; }

plat::Canvas* TPrint::StartBM(double widthmm, double heightmm) {
    const TpageBitmapSize size = pageBitmapSize(widthmm, heightmm, dotsPermm, MaxDPI, MaximumBitmapSize);
    constexpr std::int64_t kWidest = 1 << 30;
    // Refuses empty sizes and keeps both sides within int for the casts below.
    if (size.width < 1 || size.height < 1 || size.width > kWidest || size.height > kWidest) return nullptr;
    // The old canvas belongs to the bitmap's former size and must go before setSize.
    bmCanvas_.reset();
    if (!bm) {
        bm = std::make_unique<plat::Bitmap>();
        bm->setPixelFormat(plat::PixelFormat::pf24bit);
    }
    bm->setSize(int(size.width), int(size.height));
    // A bitmap that did not take the requested size is treated as not made.
    if (bm->width() != size.width || bm->height() != size.height) return nullptr;
    bm->fill(0xFFFFFF);
    bmCanvas_ = std::make_unique<plat::Canvas>(*bm);
    if (debug) {
        // A clear brush makes the debug frame an outline and keeps the page white inside; the
        // solid brush is put back for the caller.
        bmCanvas_->setBrushStyle(plat::BrushStyle::Clear);
        bmCanvas_->rectangle({0, 0, bm->width(), bm->height()});
        bmCanvas_->setBrushStyle(plat::BrushStyle::Solid);
    }
    // The scale pageBitmapSize settled on, which PrintBM hands to startEX so that one logical unit
    // is one bitmap pixel. The returned canvas stays owned here and is replaced by the next
    // StartBM.
    printdpmm = size.dotsPermm;
    return bmCanvas_.get();
}

// The caller owns this bitmap, and MaxDPI and MaximumBitmapSize are not applied to it. Paper of
// 210 x 297 mm at 10 dots a millimetre gives 2100 x 2970 pixels.
std::unique_ptr<plat::Bitmap> TPrint::PageBitmap(double dpmm) {
    auto page = std::make_unique<plat::Bitmap>(roundEven(paperWidth() * dpmm), roundEven(paperHeight() * dpmm));
    page->setPixelFormat(plat::PixelFormat::pf24bit);
    page->fill(0xFFFFFF);
    printdpmm = dpmm;
    return page;
}

plat::Canvas* TPrint::startEX(double dpmm) {
    canvas = printer_->beginJob(kJobTitle, copies, dpmm);
    isPrinting = canvas != nullptr;
    // PrintPageBitmap turns the paper size into logical units with dotsPermm, so it must hold the
    // job's scale. When no job starts, both scales stay unchanged.
    if (isPrinting) dotsPermm = printdpmm = dpmm;
    return canvas;
}

void TPrint::PrintBitmap(const plat::Rect& DestRect, const plat::Bitmap& Bitmap) {
    if (canvas) canvas->stretchDraw(DestRect, Bitmap, {0, 0, Bitmap.width(), Bitmap.height()}, plat::stretchColorOnColor);
}

void TPrint::PrintPageBitmap(const plat::Bitmap& Bitmap) {
    PrintBitmap({0, 0, roundEven(paperWidth() * dotsPermm), roundEven(paperHeight() * dotsPermm)}, Bitmap);
}

void TPrint::PrintBM() {
    if (debug) {
        displayBM();
        return;
    }
    if (aborted || !bm) return;
    if (!startEX(printdpmm)) return;
    PrintPageBitmap(*bm);
    finish();
}

void TPrint::displayBM() {
    if (!bm) return;
    if (!lastPicture.empty()) os->deletefile(lastPicture);
    // Forgotten at once, so a failure below does not leave the name of a deleted file behind.
    lastPicture.clear();
    std::string name = os->getTempDir() + "print-XXXXXX.bmp";
    // The 4 is the length of ".bmp", which mkstemps leaves in place after the random part.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) return;
    ::close(fd);
    // Noted before saving, so the file is removed later even if the saving fails.
    lastPicture = name;
    if (TBitmapRead().saveAs(*bm, name)) os->ViewFile(name);
}

bool TPrint::newPage() { return printer_->newPage(); }

bool TPrint::finish() {
    bool sent = false;
    if (aborted)
        printer_->abortJob();
    else
        sent = printer_->endJob();
    // Without a canvas, PrintBitmap does nothing until the next startEX. The aborted flag is left
    // as it is, for the caller to reset.
    canvas = nullptr;
    isPrinting = false;
    return sent;
}
