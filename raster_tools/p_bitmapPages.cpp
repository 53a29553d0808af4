/*
 * Opens pages and owns their dialogues from showing to freeing. Whatever open or openRubberSheet
 * shows passes through keep, which stores the dialogue and hooks its onFree. A closing dialogue is
 * only noted in closing_ and the timer started; freeClosed then destroys the noted ones together.
 */
#include "raster_tools/p_bitmapPages.h"

#include <algorithm>

#include "controls/i_forms.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "raster_tools/p_bitmapOps.h"
#include "raster_tools/p_calibPage.h"
#include "raster_tools/p_clipPage.h"
#include "raster_tools/p_mergePage.h"
#include "raster_tools/p_modPage.h"
#include "raster_tools/p_tracePage.h"
#include "raster_tools/p_wmsPage.h"
#include "raster_tools/p_triDlg.h"

TbitmapPages::TbitmapPages() {
    sweep_.onTimer = [this] { freeClosed(); };
}

TbitmapPages::~TbitmapPages() {
    // Members are destroyed in reverse order, so closing_ and sweep_ are gone before the
    // dialogues; an onFree raised then would reach dead members through closed.
    for (auto& d : dialogues_) d->onFree = nullptr;
}

namespace {

// The terrain rows of the Utilities menu: tiles merged as a grid or as contours.
constexpr int kTerrainMerge = 4002, kContourMerge = 4003;

}  // namespace

bool TbitmapPages::has(int itemCode) {
    if (itemCode == kTerrainMerge || itemCode == kContourMerge) return true;
    const TbitPage page = bitOpening(itemCode).page;
    // This list must match the cases of the switch in open, or the menu's answer and the handler's
    // differ.
    return page == TbitPage::calibration || page == TbitPage::clip || page == TbitPage::modify ||
           page == TbitPage::mergeClip || page == TbitPage::rasterToVector || page == TbitPage::floodFill || page == TbitPage::wms;
}

bool TbitmapPages::open(int itemCode) {
    const auto merge = [this](int fileClass) {
        auto* page = new TmergePage(settings(), fileClass);
        page->onPercent = onPercent;
        return page->display();
    };
    // Tested first because bitOpening knows only codes between 1000 and 2000 and would give page
    // none for 4002.
    if (itemCode == kTerrainMerge || itemCode == kContourMerge) {
        keep(merge(mergeClass::terrain));
        return true;
    }
    const TbitOpening opening = bitOpening(itemCode);
    TqvDialogue* shown = nullptr;
    switch (opening.page) {
        case TbitPage::mergeClip: shown = merge(mergeClass::raster); break;
        case TbitPage::rasterToVector: shown = (new Tr2v2Page())->display(); break;
        case TbitPage::floodFill: shown = (new Tr2vFloodPage())->display(); break;
        case TbitPage::wms: shown = (new TwmsTabs())->display(); break;
        case TbitPage::calibration: {
            auto* page = new TcalibPage(false);
            // The method is set before display, so the page is first shown with it; 1005 arrives
            // here as option 5.
            page->setOption(opening.option);
            shown = page->display();
            break;
        }
        case TbitPage::clip: {
            auto* page = new TclipPage();
            page->option = opening.option;
            shown = page->display();
            break;
        }
        case TbitPage::modify: shown = (new TmodPage())->display(opening.option); break;
        // Leaves before keep, which dereferences its argument, so a null dialogue from an
        // unmatched code never gets there.
        default: return false;
    }
    keep(shown);
    return true;
}

void TbitmapPages::openRubberSheet(TgobArray* livelayer, const TNotifyEvent& onRedrawLive) {
    auto* page = new TtriDlg();
    page->livelayer = livelayer;
    page->onNeedRedrawlivelayer = onRedrawLive;
    keep(page->show());
}

void TbitmapPages::keep(TqvDialogue* shown) {
    shown->onFree = [this](TObject* sender) { closed(sender); };
    dialogues_.emplace_back(shown);
}

std::vector<TqvDialogue*> TbitmapPages::openDialogues() const {
    std::vector<TqvDialogue*> open;
    for (const auto& d : dialogues_)
        if (std::find(closing_.begin(), closing_.end(), d.get()) == closing_.end()) open.push_back(d.get());
    return open;
}

void TbitmapPages::closed(TObject* dialogue) {
    // Matched by address against the owned dialogues, so an unknown sender adds nothing; a
    // dialogue noted twice is still erased once.
    for (const auto& d : dialogues_)
        if (d.get() == dialogue) closing_.push_back(d.get());
    sweep_.start();
}

void TbitmapPages::freeClosed() {
    std::erase_if(dialogues_, [this](const std::unique_ptr<TqvDialogue>& d) {
        return std::find(closing_.begin(), closing_.end(), d.get()) != closing_.end();
    });
    // Cleared only after the erase, whose test reads it; the pointers left in it by then point to
    // freed dialogues.
    closing_.clear();
}
