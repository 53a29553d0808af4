// The map view's extract tool (tool 59): the menu of its release and the extracts it makes,
// by the rules of m_extractRules.
#include "app/m_extractRules.h"
#include "app/m_imagePrint.h"
#include "app/m_mapView.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/popup_menu.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_Render.h"
#include "vector/i_Dra_extract.h"

namespace {

// The range is half-open: with dropin 1000 and dropout 5000, a scale of 1000 shows the layer and
// 5000 does not, so two layers that meet at 5000 are not both extracted there.
bool shows(const Tlayer& layer, double scale) {
    return !layer.hidden && layer.dropin <= scale && scale < layer.dropout;
}

}  // namespace

void TMapPanel2::extractMenu() {
    Tview* view = getView();
    if (!view) return;
    extractPopup = std::make_unique<plat::PopupMenu>();
    const bool click = extractIsClick(view->cursorx - view->downx, view->cursory - view->downy);
    // Kept in a member because the choice arrives later, through the menu's callback;
    // doExtractMenu then works out the rectangle from it, for a click or for a drag.
    extractTag = click ? 1 : 0;
    for (const TviewExtractItem& item : extractItems()) {
        const int code = item.code;
        extractPopup->add(os->wd("actions", click ? item.afterClick : item.afterDrag),
                          [this, code](plat::Object*) { doExtractMenu(code); });
    }
    const plat::Point at = clientToScreen({view->cursorx, view->cursory});
    extractPopup->popup(at.x, at.y);
}

void TMapPanel2::doExtractMenu(int code) {
    Tview* shown = getView();
    if (!shown || !livebm) return;
    // The press point and box sizes are read now, at the time of the choice; a rectangle less than
    // one pixel wide or high ends the extract without a message.
    const plat::Rect r = extractRect(extractTag == 1, shown->downx, shown->downy, boxx, boxy, topbm.width(), topbm.height());
    if (r.width() < 1 || r.height() < 1) return;
    if (!extractIsImage(code)) {
        const std::string file = pickImageFile({"Save as DRA file", {1}, "extract"});
        if (!file.empty()) {
            TgobExtract extract;
            // Which objects go in depends on the code: the live layer, the map's layers, or both.
            // Layers out of their scale range are left out, as are files that have no drawing.
            if (extractTakesLive(code) && map_->liveLayer) extract.add(map_->liveLayer.get());
            if (extractTakesLayers(code))
                for (int i = 0; i < map_->getcount(); ++i) {
                    const Tlayer& layer = *map_->getitem(i);
                    if (!shows(layer, shown->scale())) continue;
                    for (int f = 0; f < layer.getcount(); ++f)
                        if (TgobArray* g = layer.drawingOf(f)) extract.add(g);
                }
            shown->box = st.clientRect();
            if (!extract.saveTo(file, *shown, &r)) reportError("The file could not be written: " + file);
        }
        // Reached after a cancelled file choice too, so the view is repainted whether or not
        // anything was written.
        doRePaint(this);
        return;
    }
    doRePaint(this);
    const int factor = extractFactor(code);
    shown->box = st.clientRect();
    Tview at;
    shown->worldXY(at.centrex, at.centrey, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    at.rotation = shown->rotation;
    plat::Bitmap bm(r.width() * factor, r.height() * factor);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    // A large factor can ask for more than the bitmap can hold: a rectangle of 800 by 600 at
    // factor 4 needs 3200 by 2400. If the size was not taken, nothing is drawn or saved.
    if (bm.width() != r.width() * factor || bm.height() != r.height() * factor) return;
    {
        plat::Canvas canvas(bm);
        if (factor == 1) {
            const plat::Point origin = st.liveOrigin();
            // The rectangle is in client pixels but livebm starts at liveOrigin, hence the shift:
            // with an origin of -20, client x 50 is bitmap x 70.
            const plat::Rect source{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
            canvas.stretchDraw({0, 0, bm.width(), bm.height()}, *livebm, source, plat::stretchColorOnColor);
        } else {
            bm.fill(0xFFFFFF);
            at.box = {0, 0, bm.width(), bm.height()};
            at.canvas = &canvas;
            at.bm = &bm;
            at.fIsScreen = false;
            // More pixels over the same ground: 200 pixels at mp 2 cover 400 map units, and at
            // factor 4 the 800 pixels at mp 0.5 cover the same 400.
            at.setppmm(shown->ppmm() * factor);
            at.setmp(shown->mp() / factor);
            {
                TscopedValue<bool> printFlag(printing, true), renderFlag(isPrinting, true);
                if (map_->project)
                    map_->project->Draw(at);
                else
                    map_->Draw(at);
            }
            if (map_->liveLayer) map_->liveLayer->DrawToBitmap(at);
            // The canvas ends with this block while the view lives on for its centre, so the
            // pointers are cleared before they can dangle.
            at.canvas = nullptr;
            at.bm = nullptr;
        }
    }
    if (code == 2) {
        plat::setClipboardImage(bm);
        return;
    }
    const std::string file = pickImageFile({"Save as bitmap image", {3, 4, 5}, "extract"});
    if (file.empty()) return;
    const TextractCalibration c =
        extractCalibration(at.centrex, at.centrey, bm.width(), bm.height(), shown->mp(), factor, shown->rotation);
    saveCalibratedImage(bm, file, at.centrex, at.centrey, c.mp, shown->rotation);
}
