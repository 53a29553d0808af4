/*
 * Keeps the chosen printer's settings in one QPrinter, paints each job into a temporary PDF and
 * hands that file to CUPS. select or setUp settles the printer; metrics, papers and settings read
 * from it, while apply and setLandscape change it. beginJob copies resolution and page layout into
 * a new job and returns its canvas, newPage separates pages, and endJob prints the file or
 * abortJob drops it. There is at most one job at a time.
 */
#include "platform/printer.h"

#include <cups/cups.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/canvas.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

// Empty until setPrintSetupHook fills it; setUp then shows the real dialog.
PrintSetupHook& setupHook() {
    static PrintSetupHook hook;
    return hook;
}

std::string toStd(const QString& text) { return text.toStdString(); }
QString toQ(const std::string& text) { return QString::fromStdString(text); }

// The resolution the printer's queue prints at by default, in dots per inch; 0 when it names
// none.
int defaultResolution(const QString& printer) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr);
    if (!dest) return 0;
    int dpi = 0;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* attribute = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
            ipp_res_t units = IPP_RES_PER_INCH;
            int y = 0;
            const int x = ippGetResolution(attribute, 0, &y, &units);
            // A resolution per centimetre is converted: 118 gives 299.72, rounded to 300. Only the
            // horizontal value is used, as QPrinter has a single resolution.
            dpi = units == IPP_RES_PER_CM ? int(std::lround(x * 2.54)) : x;
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return dpi;
}

// Codes of 256 and above become 0, which apply reads as "use the millimetres"; A4's 9 passes
// unchanged.
int paperCodeOf(const QPageSize& size) {
    const int code = size.windowsId();
    return code >= 256 ? 0 : code;
}

}  // namespace

// A job is painted as a PDF file into a temporary of its own, on the printer's paper and at
// its resolution, and sent to the printer when it ends; an abandoned job's file is dropped.
struct Printer::Job {
    // Members are destroyed in reverse order, so the canvas goes before its painter, the painter
    // before the PDF it paints on, and the file last.
    QTemporaryFile file{QDir::tempPath() + "/qv-print-XXXXXX.pdf"};
    QPrinter pdf{QPrinter::HighResolution};
    QPainter painter;
    std::unique_ptr<Canvas> canvas;
    std::string title;
    int copies = 1;
};

struct Printer::Impl {
    QPrinter printer{QPrinter::HighResolution};
    QString name;  // empty: none
    std::unique_ptr<Job> job;
};

std::vector<std::string> Printer::installed() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(toStd(name));
    return names;
}

std::string Printer::systemDefault() { return toStd(QPrinterInfo::defaultPrinterName()); }

// Without a default printer the selection fails and the name stays empty.
Printer::Printer() : impl_(std::make_unique<Impl>()) { select(systemDefault()); }

Printer::~Printer() { abortJob(); }

// The system is asked each time, so a printer removed after its selection makes this false.
bool Printer::valid() const {
    return !impl_->name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(impl_->name);
}

std::string Printer::name() const { return toStd(impl_->name); }

bool Printer::select(const std::string& name) {
    const QString wanted = toQ(name);
    // A refused name leaves the former printer and its settings in place.
    if (wanted.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(wanted)) return false;
    impl_->printer.setPrinterName(wanted);
    if (const int dpi = defaultResolution(wanted); dpi > 0) impl_->printer.setResolution(dpi);
    impl_->name = wanted;
    return true;
}

PrinterMetrics Printer::metrics() const {
    const QPrinter& printer = impl_->printer;
    PrinterMetrics m;
    m.dpiX = m.dpiY = printer.resolution();
    QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(m.dpiX);
    // This changes a copy of the layout: with the smallest margins allowed, its paint rectangle is
    // the printable area. A minimum margin of 12 points at 600 dpi gives an offset of 100 pixels.
    layout.setMargins(layout.minimumMargins());
    const QRect printable = layout.paintRectPixels(m.dpiX);
    m.offsetX = printable.left() - full.left();
    m.offsetY = printable.top() - full.top();
    m.paperWidthPx = full.width();
    m.paperHeightPx = full.height();
    // The page size is that of the unturned paper, while the pixel sizes above turn with it:
    // landscape A4 is 210 by 297 mm here, yet wider than tall in pixels.
    const QPageSize size = layout.pageSize();
    m.paperCode = paperCodeOf(size);
    const QSizeF mm = size.size(QPageSize::Millimeter);
    m.paperWidthMm = mm.width();
    m.paperHeightMm = mm.height();
    m.landscape = layout.orientation() == QPageLayout::Landscape;
    return m;
}

std::vector<PrinterPaper> Printer::papers() const {
    std::vector<PrinterPaper> papers;
    if (impl_->name.isEmpty()) return papers;
    for (const QPageSize& size : QPrinterInfo(impl_->printer).supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        papers.push_back({toStd(size.name()), mm.width(), mm.height(), paperCodeOf(size)});
    }
    return papers;
}

PrinterSettings Printer::settings() const {
    const QPrinter& printer = impl_->printer;
    const PrinterMetrics m = metrics();
    PrinterSettings s;
    s.paperCode = m.paperCode;
    s.paperWidthMm = m.paperWidthMm;
    s.paperHeightMm = m.paperHeightMm;
    s.landscape = m.landscape;
    s.resolution = printer.resolution();
    s.copies = printer.copyCount();
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
    // The settings have no automatic value, so it is reported as long side, and apply would then
    // set that.
    case QPrinter::DuplexAuto: s.duplex = PrinterSettings::longSide; break;
    case QPrinter::DuplexShortSide: s.duplex = PrinterSettings::shortSide; break;
    default: s.duplex = PrinterSettings::simplex; break;
    }
    return s;
}

void Printer::apply(const PrinterSettings& s) {
    QPrinter& printer = impl_->printer;
    // A positive code wins over the millimetres. An unknown one gives an invalid size, and the
    // printer keeps its paper.
    const QPageSize size = s.paperCode > 0
                               ? QPageSize(QPageSize::id(s.paperCode))
                               : QPageSize(QSizeF(s.paperWidthMm, s.paperHeightMm), QPageSize::Millimeter);
    if (size.isValid()) printer.setPageSize(size);
    printer.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (s.resolution > 0) printer.setResolution(s.resolution);
    printer.setCopyCount(std::max(s.copies, 1));
    printer.setDuplex(s.duplex == PrinterSettings::longSide    ? QPrinter::DuplexLongSide
                      : s.duplex == PrinterSettings::shortSide ? QPrinter::DuplexShortSide
                                                               : QPrinter::DuplexNone);
}

void Printer::setLandscape(bool landscape) {
    impl_->printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool Printer::setUp() {
    bool confirmed = false;
    if (setupHook()) {
        confirmed = setupHook()(*this);
    } else {
        QPrintDialog dialog(&impl_->printer);
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    // The dialog may have chosen another printer.
    if (confirmed) impl_->name = impl_->printer.printerName();
    return confirmed;
}

// A running job is dropped first, even if the new one then fails. The canvas belongs to the job
// and is good until endJob, abortJob or the next beginJob. The negated test also turns away a NaN
// scale.
Canvas* Printer::beginJob(const std::string& title, int copies, double unitsPerMm) {
    abortJob();
    const QPrinter& printer = impl_->printer;
    if (impl_->name.isEmpty() || !(unitsPerMm > 0)) return nullptr;
    auto job = std::make_unique<Job>();
    if (!job->file.open()) return nullptr;
    // Opening was needed to create the file and its unique name; the PDF is written by that name,
    // and the file is still removed with the job.
    job->file.close();
    job->title = title;
    job->copies = std::max(copies, 1);
    // Format, resolution and layout must be set before the painter begins, since QPrinter refuses
    // such changes while it is active.
    job->pdf.setOutputFormat(QPrinter::PdfFormat);
    job->pdf.setOutputFileName(job->file.fileName());
    job->pdf.setResolution(printer.resolution());
    job->pdf.setPageLayout(printer.pageLayout());
    job->pdf.setFullPage(true);
    job->pdf.setDocName(toQ(title));
    if (!job->painter.begin(&job->pdf)) return nullptr;
    // Pictures go to the printer as they are, not as JPEG.
    job->painter.setRenderHint(QPainter::LosslessImageRendering);
    // A million device pixels hold this many logical units.
    const double perMillion = unitsPerMm * 1e6 * 25.4 / printer.resolution();
    // Windows and viewports take whole numbers, so a large extent keeps the rounding small. Ten
    // units per mm at 600 dpi give 423333, so 600 pixels, one inch, hold 254 units.
    const int extent = int(std::lround(perMillion));
    job->painter.setWindow(0, 0, extent, extent);
    job->painter.setViewport(0, 0, 1000000, 1000000);
    auto canvas = std::make_unique<Canvas::Impl>();
    canvas->painter = &job->painter;
    job->canvas = std::make_unique<Canvas>(std::move(canvas));
    impl_->job = std::move(job);
    return impl_->job->canvas.get();
}

bool Printer::newPage() { return impl_->job && impl_->job->pdf.newPage(); }

bool Printer::endJob() {
    if (!impl_->job) return false;
    // Taken out of impl_ first, so that printing() is false from here and the file is removed on
    // every return.
    std::unique_ptr<Job> job = std::move(impl_->job);
    job->canvas.reset();
    // Ending the painter completes the PDF, which must be whole before CUPS reads it.
    if (!job->painter.end()) return false;
    // The options of the paper, turning, copies and sides, as the print support gives them.
    const QPageLayout layout = impl_->printer.pageLayout();
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("media", layout.pageSize().key().toUtf8().constData(), count, &options);
    if (job->copies > 1) count = cupsAddOption("copies", std::to_string(job->copies).c_str(), count, &options);
    const char* sides = "one-sided";
    switch (impl_->printer.duplex()) {
    case QPrinter::DuplexLongSide: sides = "two-sided-long-edge"; break;
    case QPrinter::DuplexShortSide: sides = "two-sided-short-edge"; break;
    case QPrinter::DuplexAuto:
        // Automatic duplex turns pages over a vertical edge: the long one in portrait, the short
        // one in landscape.
        sides = layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge";
        break;
    default: break;
    }
    count = cupsAddOption("sides", sides, count, &options);
    if (layout.orientation() == QPageLayout::Landscape) count = cupsAddOption("landscape", "", count, &options);
    // The job number is 0 on failure. The file is handed over within the call, so it may go when
    // the job does.
    const int id = cupsPrintFile(impl_->name.toUtf8().constData(), job->file.fileName().toUtf8().constData(),
                                 job->title.c_str(), count, options);
    cupsFreeOptions(count, options);
    return id > 0;
}

void Printer::abortJob() {
    if (!impl_->job) return;
    impl_->job->canvas.reset();
    impl_->job->painter.end();
    impl_->job.reset();  // the file goes with it
}

bool Printer::printing() const { return impl_->job != nullptr; }

// The former hook is returned, so a caller can put it back afterwards.
PrintSetupHook setPrintSetupHook(PrintSetupHook hook) { return std::exchange(setupHook(), std::move(hook)); }

}  // namespace plat
