/*
 * Lets printing code run without a printer or a real page and leaves what it did in public fields.
 * Printing by page goes from startPage, which makes the bitmap and canvas, to printPage; printing
 * by sheets hands finished bitmaps to printSheet. On the page side, drawPage uses the offsets of
 * the latest setSheet, so setSheet has to come first. The fail flags take effect after the call
 * has been recorded.
 */
#pragma once
// Stand-ins for the printing routines' seams (m_imagePrint.h): a printer that records what it
// is asked and keeps its bitmaps, with the printer manager's caps, and a page that records
// its sheets and draws a black square at (10, 10)-(30, 30) mm from its top-left corner.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/m_imagePrint.h"
#include "foundation/i_base_view.h"
#include "furniture/i_papers.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_Render.h"

class RecordingPrinter : public TprintTarget {
public:
    struct Sheet {
        plat::Rect into;
        double dpmm;
        int width, height;
    };
    double requestedDpmm() const override { return requested; }
    void setRequestedDpmm(double dpmm) override { requested = dpmm; }
    plat::Canvas* startPage(double widthMm, double heightMm) override {
        ++starts;
        if (failStart) return nullptr;
        const TpageBitmapSize size = pageBitmapSize(widthMm, heightMm, requested, maxDpi, maxBytes);
        // A side below one pixel or above 1048576 counts as a failed start; the previous page's
        // bitmap, canvas and effective resolution then stay as they were.
        if (size.width < 1 || size.height < 1 || size.width > (1 << 20) || size.height > (1 << 20)) return nullptr;
        // The canvas draws on *bm, so it goes before that bitmap is replaced.
        canvas.reset();
        bm = std::make_unique<plat::Bitmap>();
        bm->setPixelFormat(plat::PixelFormat::pf24bit);
        bm->setSize(int(size.width), int(size.height));
        bm->fill(0xFFFFFF);
        canvas = std::make_unique<plat::Canvas>(*bm);
        effective = size.dotsPermm;
        return canvas.get();
    }
    plat::Bitmap* pageBitmap() override { return bm.get(); }
    double effectiveDpmm() const override { return effective; }
    bool printPage() override {
        // A width of 0 marks a job sent with no page started.
        printedPages.push_back(bm ? bm->width() : 0);
        return !failPrint;
    }
    void setCopies(int value) override { copies = value; }
    void setLandscape(bool value) override { landscape = value; }
    double portraitWidth() const override { return widthMm; }
    double portraitHeight() const override { return heightMm; }
    // Landscape swaps the portrait sides: 210 × 297 mm becomes 297 × 210, which paperBitmap at 10
    // dots per mm turns into 2970 × 2100 pixels.
    double paperWidth() const override { return landscape ? heightMm : widthMm; }
    double paperHeight() const override { return landscape ? widthMm : heightMm; }
    std::unique_ptr<plat::Bitmap> paperBitmap(double dpmm) override {
        auto page = std::make_unique<plat::Bitmap>(int(std::lround(paperWidth() * dpmm)),
                                                   int(std::lround(paperHeight() * dpmm)));
        page->setPixelFormat(plat::PixelFormat::pf24bit);
        page->fill(0xFFFFFF);
        return page;
    }
    bool printSheet(const plat::Bitmap& bitmap, const plat::Rect& into, double dpmm) override {
        sheets.push_back({into, dpmm, bitmap.width(), bitmap.height()});
        // A copy, so the pixels can be examined after the caller's bitmap is gone.
        lastSheet = std::make_unique<plat::Bitmap>(bitmap);
        return !failPrint;
    }

    double requested = 300 / 25.4, effective = 0;
    double widthMm = 210, heightMm = 297;
    int maxDpi = 600;
    std::uint64_t maxBytes = 200u * 1048576u;
    bool landscape = false, failStart = false, failPrint = false;
    int copies = 1, starts = 0;
    // Declared before canvas: members are destroyed in reverse order, so the canvas goes first.
    std::unique_ptr<plat::Bitmap> bm;
    std::unique_ptr<plat::Canvas> canvas;
    std::vector<int> printedPages;  // the page bitmap's width at each job
    std::vector<Sheet> sheets;
    std::unique_ptr<plat::Bitmap> lastSheet;
};

class RecordingPage : public TpageSurface {
public:
    struct Drawn {
        plat::Rect box;
        double ppmm;
        bool printing, isPrinting, liveOnView;
        double mapPpmm;
    };
    struct SheetSet {
        double width, height, offsetX, offsetY;
    };
    explicit RecordingPage(Tmap* map = nullptr) : map_(map) {}
    double pageWidth() const override { return width; }
    double pageHeight() const override { return height; }
    void setSheet(double w, double h, double x, double y) override { sheetsSet.push_back({w, h, x, y}); }
    void drawPage(Tview& view) override {
        // Taken at the moment of drawing: true only if the map's live layer has this very canvas
        // as its printCv, and false without a map.
        const bool live = map_ && map_->liveLayer && map_->liveLayer->printCv == view.canvas;
        drawn.push_back({view.box, view.ppmm(), printing, isPrinting, live, map_ ? map_->view->ppmm() : 0});
        if (failDraw) throw std::runtime_error("page");
        const SheetSet& s = sheetsSet.back();
        const double d = view.ppmm();
        view.canvas->setBrushColour(0);
        // Page position less the sheet's offset, in pixels: at 10 pixels per mm an offsetX of 20
        // puts the square from -100 to 100, so only its right half falls on this sheet.
        view.canvas->fillRect({int(std::lround((10 - s.offsetX) * d)), int(std::lround((10 - s.offsetY) * d)),
                               int(std::lround((30 - s.offsetX) * d)), int(std::lround((30 - s.offsetY) * d))});
    }
    void screenBoxes(Tview&) override { ++screenBoxCalls; }
    void redraw() override { ++redraws; }

    double width = 297, height = 210;
    bool failDraw = false;
    std::vector<Drawn> drawn;
    std::vector<SheetSet> sheetsSet;
    int screenBoxCalls = 0, redraws = 0;

private:
    // Not owned and may be null; drawPage reads it each time, so the map must outlive those calls.
    Tmap* map_;
};
