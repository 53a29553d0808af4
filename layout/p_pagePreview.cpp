/*
 * Draws a page template from a private project, map and item tree. load fills the tree, and the
 * draw overloads set the pixels per millimetre and walk it from the root, each item getting its
 * pixel boxes before it is painted. Items read the canvas from cv, which is set only while a draw
 * runs, so the drawing helpers must not be called outside one. Both load and draw hold a
 * TkeptBinding, so the furniture manager returns to its former project however they end.
 */
#include "layout/p_pagePreview.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_types.h"
#include "foundation/i_base_view.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_legdata.h"
#include "furniture/i_scalebar.h"
#include "layout/p_furniture.h"
#include "layout/p_previewFit.h"
#include "platform/canvas.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

namespace {

constexpr int kShadow = 12;
constexpr TColor kWhite = 0xFFFFFF;

// The furniture manager's bound project, given back when the scope ends.
class TkeptBinding {
public:
    // Reads the binding at construction, so it must be made before anything that can rebind the
    // manager. It does not bind the private project itself.
    TkeptBinding() : bound_(furniture ? furniture->proj : nullptr) {}
    ~TkeptBinding() {
        if (furniture) furniture->proj = bound_;
    }
    TkeptBinding(const TkeptBinding&) = delete;
    TkeptBinding& operator=(const TkeptBinding&) = delete;

private:
    Tproject* bound_;
};

// Clamps before rounding so that huge millimetre values still fit an int once converted. Halves
// round away from zero: 742.5 becomes 743.
int pixel(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); }

}  // namespace

TPagePreview::TPagePreview()
    : project(std::make_unique<Tproject>()), map(std::make_unique<Tmap>(project.get())),
      root(std::make_unique<TpageItem>(project.get())) {
    clear();
}

// The map and the root were built on the project's pointer, so the project goes last. Its page and
// mapBox are cleared first, so it holds no pointer to a freed item.
TPagePreview::~TPagePreview() {
    clear();
    project->page = nullptr;
    project->mapBox = nullptr;
    root.reset();
    map.reset();
    project.reset();
}

void TPagePreview::clear() {
    // The map box may be one of the root's children, so the pointer is dropped before
    // root->clear() frees them.
    project->mapBox = nullptr;
    root->clear();
    root->setType(TpageItem::page);
    project->page = root.get();
}

bool TPagePreview::load(const std::string& filename) {
    clear();
    if (!furniture) return false;
    const TkeptBinding binding;
    bool read = false;
    try {
        log("TpagePreview.load a1");
        // Passes the project's furniture requests during loading on to the global manager, looked
        // up at each call rather than captured.
        project->onNeedFurniture = [](TObject* sender) {
            if (furniture) furniture->doNeedFurniture(sender);
        };
        read = project->loadFromFile(root.get(), filename, true);
        log("TpagePreview.load a");
        // LoadBoxes returns false without touching the page when the file has no "Page" section.
        // Items that loadFromFile already placed under the root then still count as a successful
        // read.
        if (read) read = furniture->LoadBoxes(*root, filename) || root->getcount() > 0;
        log("TpagePreview.load b");
    } catch (const std::exception& e) {
        log(std::string("TpagePreview.load ") + e.what());
        read = false;
    }
    // Set again after success and failure alike, so the private project's page is this root
    // whatever the load did to it.
    project->page = root.get();
    log("TpagePreview.load c");
    return read;
}

void TPagePreview::getSize(double& widthmm, double& heightmm) const {
    widthmm = root->widthmm;
    heightmm = root->heightmm;
}

void TPagePreview::draw(plat::Canvas& canvas, const plat::Rect& into) {
    log("TpagePreview.Draw a1 " + Tos::DoubleToStrUK(root->heightmm, 2));
    const TpageFit fit = fitPage(root->widthmm, root->heightmm, into);
    // Stored before drawing because screenBoxOf offsets every item by its left and top. The other
    // overload leaves box alone, so called directly it draws at the corner last set.
    box = fit.page;
    if (fit.ppmm > 0) draw(canvas, fit.ppmm);
}

void TPagePreview::draw(plat::Canvas& canvas, double ppmm) {
    log("TpagePreview.Draw a");
    // The negated comparison also rejects NaN, which a plain ppmm <= 0 would let through.
    if (!(ppmm > 0) || !std::isfinite(ppmm)) return;
    const TkeptBinding binding;
    cv = &canvas;
    fppmm = ppmm;
    try {
        drawItem(*root);
    } catch (const std::exception& e) {
        log(std::string("TpagePreview.Draw c ") + e.what());
    }
    // Reached after a caught exception too, so cv does not keep pointing at the caller's canvas.
    cv = nullptr;
    printing = false;
}

void TPagePreview::screenBoxOf(TpageItem& item) {
    item.fppmm = fppmm;
    // An automatic legend is sized first, because the corners below use heightmm. A natural height
    // of 40 mm with margins of 2 and 3 gives 45; a maxHeightMM of 30 cuts that to 30, while 0
    // means no limit. The result is written into the item.
    if (item.fType == TpageItem::legend && item.legData && item.legData->autoHeight &&
        item.legData->predefined.empty()) {
        double h = item.legData->NaturalHeightMM(*cv, item.widthmm - item.leftM - item.rightM) + item.topM +
                   item.bottomM;
        if (item.legData->maxHeightMM > 0 && item.legData->maxHeightMM < h) h = item.legData->maxHeightMM;
        item.heightmm = h;
    }
    const double x = item.actualLeft(), y = item.actualTop();
    const auto at = [this](double mmx, double mmy) {
        return plat::Point{pixel(mmx * fppmm) + box.left, pixel(mmy * fppmm) + box.top};
    };
    // Each corner is rounded from its own millimetre position, not from a rounded width, so
    // touching items share an edge. At 2.5 pixels per millimetre, an item ending at 21 mm and one
    // starting there both land on 53.
    const plat::Point a = at(x, y), b = at(x + item.widthmm, y + item.heightmm);
    const plat::Point c = at(x + item.leftM, y + item.topM),
                      d = at(x + item.widthmm - item.rightM, y + item.heightmm - item.bottomM);
    item.screenBox = {a.x, a.y, b.x, b.y};
    item.innerBox = {c.x, c.y, d.x, d.y};
    item.visibleBox = item.screenBox;
}

void TPagePreview::drawItem(TpageItem& item) {
    try {
        screenBoxOf(item);
        if (item.fType == TpageItem::mapBox) {
            drawMap(item);
        } else if (item.fType == TpageItem::page) {
            sb.Draw(*cv, item.screenBox, kShadow);
            cv->setBrushStyle(plat::BrushStyle::Solid);
            cv->setBrushColour(kWhite);
            cv->fillRect(item.screenBox);
        } else {
            // The scale bar takes its scale from the private map's view just before it is drawn,
            // so it agrees with the map in the preview.
            if (item.scaleBar && map->view) item.scaleBar->scale = map->view->scale();
            TColor colour = kWhite;
            int tint = 0;
            if (item.tint > 0 && os->colourFromName(item.colour, colour, tint))
                blend.Tint(*cv, item.screenBox, colour, item.tint);
            const int state = cv->saveState();
            cv->intersectClipRect(item.screenBox);
            item.Draw(*cv);
            cv->restoreState(state);
        }
    } catch (const std::exception& e) {
        log(std::string("TpagePreview.Draw b ") + e.what());
        return;
    }
    // Children come after their parent and so lie on top of it; the page's white fill would
    // otherwise cover them.
    for (std::size_t i = 0; i < item.a.size(); ++i) drawItem(*item.a[i]);
}

void TPagePreview::drawMap(TpageItem& item) {
    Tmap& m = *map;
    if (!m.view || item.screenBox.width() <= 0 || item.screenBox.height() <= 0) return;
    Tview& mv = *m.view;
    if (m.collar) m.collar->ppmm = item.fppmm;
    const int w = item.screenBox.width(), h = item.screenBox.height();
    // Multiplied as double so that large sides cannot overflow an int. 8000 by 8000 is still
    // drawn; anything larger leaves out the collar as well as the map.
    if (static_cast<double>(w) * h > 64e6) return;  // no scratch picture beyond a print's size
    mapbm.setSize(w, h);
    {
        plat::Canvas bc(mapbm);
        bc.setBrushColour(kWhite);
        bc.fillRect({0, 0, w, h});
        // The map is drawn through a copy of its view, with a box starting at 0,0 because the
        // bitmap has its own origin. The item's place on the page enters only when the bitmap is
        // copied to cv.
        Tview v;
        v.assign(mv);
        v.neatScale = false;
        v.setppmm(item.fppmm);
        v.box = {0, 0, w, h};
        v.setscale(mv.scale());
        v.canvas = &bc;
        v.bm = &mapbm;
        const TscopedValue<int> noMargin(m.dragMargin, 0);
        const TscopedValue<plat::Canvas*> liveCanvas(m.liveLayer->printCv, cv);
        if (mv.scale() > 0) m.Draw(v);
        m.fchanged = false;
    }
    printing = true;
    mapbm.draw(*cv, item.screenBox.left, item.screenBox.top);
    if (!m.collar) return;
    const double collar = m.collar->collarmmwidth();
    // The collar takes its width from both sides: an item 200 mm wide with a 5 mm collar leaves
    // 190 mm inside.
    m.collar->innerWidthmm = item.widthmm - 2 * collar;
    m.collar->innerHeightmm = item.heightmm - 2 * collar;
    ViewRec saved;
    mv.saveView(saved);
    // The collar is drawn with the map's own view, bent to the page for the moment. neatScale is
    // kept separately from the ViewRec and put back after restoreView.
    const bool neat = mv.neatScale;
    mv.neatScale = false;
    mv.setppmm(item.fppmm);
    mv.box = item.screenBox;
    mv.canvas = cv;
    m.collar->LL = m.LL.get();
    m.collar->DrawCollar(mv);
    mv.restoreView(saved);
    mv.neatScale = neat;
    m.collar->DrawBorderText(*cv, item.screenBox);
}
