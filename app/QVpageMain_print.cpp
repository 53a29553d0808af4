// Saving images and printing on the main window (over TimagePrint, m_imagePrint): the
// menus' Quick print and "Save current view as" with the print dialog and the image size
// page, the macro processor's printing commands, and the Help menu's About.
#include <algorithm>

#include "app/QVpageMain.h"
#include "app/m_about.h"
#include "app/m_imagePrint.h"
#include "app/m_mapView.h"
#include "app/m_pagePanel.h"
#include "app/m_statusPanel.h"
#include "controls/i_menubar.h"
#include "furniture/i_Print.h"
#include "layout/p_imagePage.h"
#include "layout/p_printDlg.h"
#include "platform/printer.h"
#include "project/p_pageItem.h"

namespace {

// The print dialog over the page's preview: the chosen panes printed through out's event.
bool printDialog(const plat::Bitmap& preview, TprintOut& out) {
    TprintDlg dlg;
    dlg.bm = &preview;
    dlg.po->sheetwidth = out.sheetwidth;
    dlg.po->sheetheight = out.sheetheight;
    dlg.po->overlap = out.overlap;
    dlg.po->onPrint = out.onPrint;
    const bool confirmed = dlg.execute();
    out.overlap = dlg.po->overlap;
    out.paperwidth = dlg.po->paperwidth;
    out.paperheight = dlg.po->paperheight;
    return confirmed;
}

// The quick print's dialog: one pane, the sheet the paper.
bool quickDialog(const plat::Bitmap& sheet, int& copies) {
    TprintDlg dlg;
    dlg.bm = &sheet;
    dlg.po->sheetwidth = makePrint().paperWidth();
    dlg.po->sheetheight = makePrint().paperHeight();
    if (!dlg.execute()) return false;
    copies = dlg.copies();
    return true;
}

// The image size page: the size chosen for the source.
bool imageSize(const plat::Bitmap& source, int& width, int& height) {
    TimagePage page;
    page.setSourcebm(&source);
    if (!page.execute()) return false;
    width = page.size.wid;
    height = page.size.hei;
    return true;
}

// The page layout view as printing draws it.
class TpageViewSurface : public TpageSurface {
public:
    explicit TpageViewSurface(TpagePanel& page) : page_(page) {}
    double pageWidth() const override { return page_.root->widthmm; }
    double pageHeight() const override { return page_.root->heightmm; }
    void setSheet(double width, double height, double offsetX, double offsetY) override {
        page_.pagewidth = width;
        page_.pageheight = height;
        page_.pageOffsetX = offsetX;
        page_.pageOffsetY = offsetY;
    }
    void drawPage(Tview& view) override { page_.DrawPage(view); }
    void screenBoxes(Tview&) override {
        if (Tview* own = page_.View()) page_.getScreenBoxes(*own);
    }
    void redraw() override { page_.redraw(); }

private:
    TpagePanel& page_;
};

}  // namespace

TimagePrint& TQuorvaleForm::imagePrint() {
    if (!pageSurface && pageBox) {
        pageViewSurface_ = std::make_unique<TpageViewSurface>(*pageBox);
        pageSurface = pageViewSurface_.get();
    }
    if (!imagePrint_) {
        printTarget_ = printManagerTarget();
        imagePrint_ = std::make_unique<TimagePrint>(*map_, mapPanel.get(), *printTarget_);
        imagePrint_->hooks.printDialog = printDialog;
        imagePrint_->hooks.quickDialog = quickDialog;
        imagePrint_->hooks.imageSize = imageSize;
        imagePrint_->hooks.progress = [this](int value) {
            percent = value;
            if (status) status->doPercent(this);
        };
    }
    imagePrint_->page = pageSurface;
    return *imagePrint_;
}

void TQuorvaleForm::doSaveView(const std::string& option) { imagePrint().doSaveView(option); }

void TQuorvaleForm::saveImage(const std::string& file, double r) { imagePrint().saveImage(file, r); }

void TQuorvaleForm::quickPrint(const plat::Bitmap& bm, double mp) { imagePrint().quickPrint(bm, mp); }

bool TQuorvaleForm::printpage(int option, const std::string& file) { return imagePrint().printpage(option, file); }

void TQuorvaleForm::showAbout() {
    TaboutTabs about(this);
    const plat::Rect box = bar ? bar->menuBox : plat::Rect{};  // screen coordinates
    about.execute(box.left, box.bottom);
}

bool TQuorvaleForm::printMenuClick(const std::string& field) {
    if (field != "Print1") return false;
    if (fshowLayout)
        printpage(1, "");
    else
        saveImage("", 3);
    return true;
}

// --- the macro processor's printing commands ---

bool TQuorvaleForm::printerInstalled(const std::string& name) const {
    const std::vector<std::string> names = plat::Printer::installed();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string TQuorvaleForm::currentPrinter() const { return makePrint().printername(); }

void TQuorvaleForm::setPrinter(const std::string& name) { makePrint().setPrinterName(name); }

void TQuorvaleForm::printPage(const std::string& file) { printpage(file.empty() ? 2 : 0, file); }

void TQuorvaleForm::printView(const std::string& file) { saveImage(file, 3); }

void TQuorvaleForm::saveViewImage(const std::string& file, int resolutionFactor) {
    saveImage(file, resolutionFactor);
}
