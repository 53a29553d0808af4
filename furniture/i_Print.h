#pragma once
// TPrint (global print): the printer manager over the system's current printer. It keeps the
// printer chosen across sessions ("current printer" in section "settings"), applies the
// settings kept for it (section "printers", TprinterRecord in hexadecimal), reads its
// resolution, paper, orientation and printable-area offsets, lists its driver's papers and
// owns the page-size table (Tpapers). A page is printed as one 24-bit page bitmap: the caller
// draws it into StartBM's canvas (sized by MaxDPI and MaximumBitmapSize), then a job maps one
// logical unit onto one pixel of the bitmap (startEX) and the bitmap is stretched onto the
// paper (PrintBitmap, or all in one: PrintBM).
//
// Calling orders: page print: StartBM, draw, then startEX(printdpmm), PrintBitmap(bitmap's
// rectangle), finish, or PrintBM. Quick print: setlandscape, PageBitmap, draw, startEX,
// PrintBitmap(the paper's rectangle), finish. Several pages as one job: startEX, then each
// page's bitmap with newPage between them, finish. One job on another printer: read printername,
// write the other, print, write the first back.
//
// Rules:
// - refresh is the only place where the printer's metrics change; every setter ends in it.
//   Without a printer: "no printer", 300 dpi, 210 x 297 mm, paper code 9, portrait, offsets 0.
// - Paper sizes are kept in portrait order, in millimetres to 0.1 mm; paperWidth and
//   paperHeight give them as the paper is turned.
// - Failures of creation and refresh are reported through the reporting seam: "Create: " or
//   "Refresh: " and the step reached; settings that cannot be read give "Tprint.refresh nil".
// - The debug picture (displayBM) goes to a file of its own in the temporary folder, removed
//   by the next one and by the manager's end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "furniture/i_papers.h"
#include "platform/rect.h"

namespace plat {
class Bitmap;
class Canvas;
class Printer;
}  // namespace plat

class TPrint : public TqvObject {
public:
    TPrint();
    ~TPrint() override;
    TPrint(const TPrint&) = delete;
    TPrint& operator=(const TPrint&) = delete;

    // Re-reads the current printer's settings.
    void refresh();
    // The current printer's name; empty when there is none.
    std::string printername() const;
    // Makes an installed printer current with its kept settings and remembers it; any name
    // then re-reads the papers and settings.
    void setPrinterName(const std::string& name);
    void setlandscape(bool value);
    // The system's set-up dialog; refreshes when confirmed.
    bool setUp();
    // Applies the settings kept for the current printer; false when none are kept or they
    // are of another length or version.
    bool getStoredPrinter();
    // Rebuilds currentPrinterPaperNames from the driver, sorted by name.
    void PrinterPapers();
    // The current paper's driver name with its orientation word in brackets.
    std::string papername() const;
    std::string currentPrinterPaperName() const;
    double paperWidth() const;
    double paperHeight() const;
    double leftmargin() const;
    double topmargin() const;

    // The page bitmap's canvas for a page of the size; none when it cannot be made.
    plat::Canvas* StartBM(double widthmm, double heightmm);
    // A new white 24-bit bitmap of the paper at dpmm dots a millimetre.
    std::unique_ptr<plat::Bitmap> PageBitmap(double dpmm);
    // Starts a job for the whole paper at dpmm logical units a millimetre; none when it
    // cannot start.
    plat::Canvas* startEX(double dpmm);
    // The whole bitmap stretched into DestRect of the job's canvas, in logical units.
    void PrintBitmap(const plat::Rect& DestRect, const plat::Bitmap& Bitmap);
    // The bitmap stretched over the whole paper, from its top-left corner.
    void PrintPageBitmap(const plat::Bitmap& Bitmap);
    // The page bitmap as one job; in debug mode shown instead.
    void PrintBM();
    // Saves the page bitmap in the temporary folder and opens it in the picture viewer.
    void displayBM();
    // The running job's next page, blank; false without a job.
    bool newPage();
    // Ends the job (abandons it when aborted); false when it could not be sent.
    bool finish();

    int copies = 1;
    bool debug = false;
    bool aborted = false;
    std::string name = "no printer";  // as the system lists it
    int dpi = 300;
    double dotsPermm = 300 / 25.4;
    double printdpmm = 300 / 25.4;
    int offsetX = 0, offsetY = 0;  // device pixels
    double paperWidthMm = 210, paperHeightMm = 297;  // portrait
    bool landscape = false;
    std::uint16_t PaperSizeCode = 9;
    std::uint32_t MaximumBitmapSize = 200u * 1048576u;  // bytes
    int MaxDPI = 600;
    std::unique_ptr<plat::Bitmap> bm;
    std::unique_ptr<Tpapers> papers;
    TStringList currentPrinterPaperNames;  // each line's object its Tpaper in mm, owned
    plat::Canvas* canvas = nullptr;        // the running job's
    bool isPrinting = false;
    std::string lastPicture;  // the last debug picture

private:
    void create();
    void readMetrics();
    void clearDriverPapers();

    std::unique_ptr<plat::Printer> printer_;
    std::unique_ptr<plat::Canvas> bmCanvas_;
    std::vector<std::unique_ptr<Tpaper>> driverPapers_;
};

// The printer manager, none until the main window makes it (makePrint); freed at the end of
// the run.
extern TPrint* print;
TPrint& makePrint();
void freePrint();
