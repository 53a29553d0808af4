#pragma once
// Saving images and printing (TimagePrint): the main window's routines that turn the map
// view and the page into image files, PDF files and prints — "Save current view as", quick
// print, the page on one sheet, and the page tiled over several sheets. The main window
// hosts one (QVpageMain_print.cpp); the decisions are m_printRules'.
//
// Rules:
// - Every render saves the project map's view first and restores it afterwards, and raises
//   the printing flags only while it draws (TprintScope): the flags, the live layer's print
//   canvas and the saved view come back on every path, failures included.
// - A temporary page image is a free name of the instance's temporary folder, removed on
//   every path.
// - A file that cannot be written, a page file of a type that cannot be written and a quick
//   print on paper of 20 mm or less are reported; nothing is written or printed then.
// - The printer, the page, the image-size page, the file picker and the print dialogs are
//   seams: the printer manager, the page layout view and the dialogs in the program, stand-ins
//   in tests. Without an image-size page the image keeps its source's size; without a print
//   dialog every pane is printed.
// - A tiled print is one job of a page a pane; without a dialog, a page of the paper turned a
//   quarter turns the printer first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layout/p_printPanes.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

class TMapPanel2;
class Tmap;
class Tview;
namespace plat {
class Canvas;
}

// The printer manager as these routines use it.
class TprintTarget {
public:
    virtual ~TprintTarget() = default;
    // The requested resolution, dots per millimetre.
    virtual double requestedDpmm() const = 0;
    virtual void setRequestedDpmm(double dpmm) = 0;
    // A white 24-bit page bitmap of that size in millimetres, within the printer's caps;
    // its canvas, none when it cannot be made.
    virtual plat::Canvas* startPage(double widthMm, double heightMm) = 0;
    virtual plat::Bitmap* pageBitmap() = 0;
    // The resolution the page bitmap was made at.
    virtual double effectiveDpmm() const = 0;
    // The page bitmap as one job; false when it could not be sent.
    virtual bool printPage() = 0;
    virtual void setCopies(int copies) = 0;
    virtual void setLandscape(bool landscape) = 0;
    // The paper as it stands (portrait order), and as it is turned now.
    virtual double portraitWidth() const = 0;
    virtual double portraitHeight() const = 0;
    virtual double paperWidth() const = 0;
    virtual double paperHeight() const = 0;
    // A white 24-bit bitmap of the paper at dpmm.
    virtual std::unique_ptr<plat::Bitmap> paperBitmap(double dpmm) = 0;
    // One job at dpmm printing the bitmap into the rectangle; false when not sent.
    virtual bool printSheet(const plat::Bitmap& bitmap, const plat::Rect& into, double dpmm) = 0;
    // Between these, printPage adds each page to one job, which endPages sends (or abandons
    // when not send); false when it could not be sent.
    virtual void beginPages() {}
    virtual bool endPages(bool send) { return send; }
};

// The printer manager (global print, made on first use) behind TprintTarget.
std::unique_ptr<TprintTarget> printManagerTarget();

// The page layout view as printing draws it.
class TpageSurface {
public:
    virtual ~TpageSurface() = default;
    virtual double pageWidth() const = 0;  // millimetres
    virtual double pageHeight() const = 0;
    // The sheet being printed: its size and where it starts on the page (mm).
    virtual void setSheet(double width, double height, double offsetX, double offsetY) = 0;
    // The page (the part on the sheet) into the view.
    virtual void drawPage(Tview& view) = 0;
    // The screen boxes again for the map's view, and the page redrawn on screen.
    virtual void screenBoxes(Tview& mapView) = 0;
    virtual void redraw() = 0;
};

// What a file picker is asked.
struct TimagePick {
    std::string title;       // a term of the group "general"
    std::vector<int> types;  // file-type codes, the first the default
    std::string history;
};

struct TimagePrintHooks {
    // The image-size page: the target's size for the source; false when cancelled.
    std::function<bool(const plat::Bitmap& source, int& width, int& height)> imageSize;
    // The shared file picker: the chosen name, empty when cancelled.
    std::function<std::string(const TimagePick& pick)> pickFile;
    // The print dialog on the preview, out holding the page, the paper, the overlap and the
    // event that prints a pane: true when confirmed (it has printed the panes chosen, and
    // out.overlap is the one chosen). Unset: every pane is printed.
    std::function<bool(const plat::Bitmap& preview, TprintOut& out)> printDialog;
    // The quick print's dialog on the page bitmap: true to print, with the copies.
    std::function<bool(const plat::Bitmap& page, int& copies)> quickDialog;
    // The status bar's progress: -1 shows it, 0 hides it.
    std::function<void(int percent)> progress;
};

class TimagePrint {
public:
    // map: the project's map; mapView: the map view showing it (none in some tests).
    TimagePrint(Tmap& map, TMapPanel2* mapView, TprintTarget& printer);
    ~TimagePrint();
    TimagePrint(const TimagePrint&) = delete;
    TimagePrint& operator=(const TimagePrint&) = delete;

    // The items of "Save current view as": "1", "pdf 1", "live", "layer n", "bitmap", "pdf".
    void doSaveView(const std::string& option);
    // The map view as an image file, r times the on-screen size; quick-printed without a name.
    bool saveImage(const std::string& file, double r);
    bool quickPrint(const plat::Bitmap& bm, double mp);
    // Option 0: one sheet, to the file or the printer; 1: the print dialog; 2: every pane.
    bool printpage(int option, const std::string& file);
    // The image-size page's callbacks: the target filled.
    void doSaveImage(plat::Bitmap& target);
    void doSavePageImage(plat::Bitmap& target);
    // One pane of a tiled print.
    void doPrintPage(const TprintOut& out);

    TpageSurface* page = nullptr;  // the page layout view, none while absent
    TimagePrintHooks hooks;
    double forcedpmm = 0;  // one-shot resolution of the next page render
    int percent = 0;
    std::unique_ptr<plat::Bitmap> tempPrintBm;

private:
    class TprintScope;
    // The page (its sheet) at the printer's resolution into the printer's page bitmap;
    // false when none could be made.
    bool renderPage(double widthMm, double heightMm, bool bothFlags, TprintScope& scope);
    // Options 1 and 2 of printpage.
    bool printTiled(int option);
    // Every pane of the page, the printer turned first for a page of the paper turned.
    bool printEveryPane(TprintOut& out);
    // The map drawn again into the target, f times finer than the view shows it.
    void drawMap(plat::Bitmap& target, double f, Tview& view);
    bool writePageFile(const std::string& file);
    bool saveExtract(const std::string& option);
    void setPercent(int value);
    std::string pick(const TimagePick& what);
    // The map's view, which the map view shows.
    Tview& mapView() const;

    Tmap& map_;
    TMapPanel2* mapPanel_;
    TprintTarget& printer_;
};

// The shared file picker asked to save: the chosen name, empty when cancelled.
std::string pickImageFile(const TimagePick& what);

// The bitmap in the format of the file's extension (BMP directly); false, reported, when
// it cannot be written.
bool saveBitmapFile(const plat::Bitmap& bm, const std::string& file);
// The same with every calibration the image can carry (the world file; unrotated, the
// trailer and a TIFF's GeoTIFF tags) for an image centred on (cx, cy) at mp a pixel, the
// image and its world file saved as one set.
bool saveCalibratedImage(const plat::Bitmap& bm, const std::string& file, double cx, double cy, double mp,
                         double rotation);
