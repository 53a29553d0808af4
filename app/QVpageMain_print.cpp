// Saving images and printing on the main window (over TimagePrint, m_imagePrint): the
// menus' Quick print and "Save current view as", the macro processor's printing commands,
// and the Help menu's About.
#include <algorithm>

#include "app/QVpageMain.h"
#include "app/m_about.h"
#include "app/m_imagePrint.h"
#include "app/m_mapView.h"
#include "app/m_pagePanel.h"
#include "app/m_statusPanel.h"
#include "controls/i_menubar.h"
#include "furniture/i_Print.h"
#include "platform/printer.h"
#include "project/p_pageItem.h"

namespace {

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
