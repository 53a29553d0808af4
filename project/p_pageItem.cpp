/*
 * Keeps the boxes of a page as a tree, places them and draws their contents. Each item owns its
 * children through the vector a and points back to its parent, and positions are in millimetres
 * from the parent's corner. setType decides which single content record an item holds, and
 * filename and drawContent choose by that same type. refreshView turns the millimetres into
 * pixels, while Draw and ScreenRedraw both go through drawItem, which paints one item and leaves
 * its children to the caller.
 */
#include "project/p_pageItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_trig.h"
#include "furniture/i_Collar.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_North.h"
#include "furniture/i_North_draw.h"
#include "furniture/i_imagedata.h"
#include "furniture/i_legdata.h"
#include "furniture/i_locdata.h"
#include "furniture/i_rtfdata.h"
#include "furniture/i_scalebar.h"
#include "furniture/i_scalebar_draw.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "style/i_style.h"

namespace {

// Pixels of a length on paper, held to what a page can use.
int nearest(double pixels) {
    constexpr double kMost = 1 << 24;
    // NaN is caught first because clamp would let it through and it has no int value. The limit of
    // 16,777,216 leaves room to add and subtract such coordinates in an int.
    return std::isnan(pixels) ? 0 : roundEven(std::clamp(pixels, -kMost, kMost));
}

bool isImage(int type) {
    return type == TpageItem::emf || type == TpageItem::image || type == TpageItem::word;
}

}  // namespace

// The handler captures the bare project pointer, so the project must outlive it. One flag runs
// through all the lines, and if it is still false at the end the lines are emptied rather than
// handed back unchanged.
TRtfRender::TokenHandler projectTokens(Tproject* project) {
    if (!project) return {};
    return [project](TRtfRender&, std::vector<std::string>& lines) {
        bool found = false;
        for (std::string& line : lines) line = project->ProcessTokens(line, found, 0, 0);
        if (!found) lines.clear();
    };
}

TpageItem::TpageItem(Tproject* owner) : fppmm(os->getppmm()), project_(owner) {}

TpageItem::~TpageItem() = default;

// Frees all the content records before making the new one, so at most one exists and pointers to
// the old content become invalid, even when the type stays the same. Position, size and children
// are left alone.
void TpageItem::setType(int value) {
    north.reset();
    locData.reset();
    collarData.reset();
    scaleBar.reset();
    TextData.reset();
    imageData.reset();
    rtfdata.reset();
    legData.reset();
    map = nullptr;
    fType = value;
    bm = plat::Bitmap();
    bmTransparent = value != mapBox;
    // Must follow the new bitmap above, which would otherwise replace the one whose format was
    // set.
    if (value == mapBox) bm.setPixelFormat(plat::PixelFormat::pf24bit);
    const std::string dir = project_ ? project_->fdir : std::string();
    const std::string parentDir = project_ ? project_->fparentdir : std::string();
    switch (value) {
        case mapBox:
            collarData = std::make_unique<TcollarData>();
            // Borrowed from the project, not owned.
            map = project_ ? project_->fmap : nullptr;
            break;
        case rtf:
            rtfdata = std::make_unique<TrtfData>();
            rtfdata->itemtype = rtf;
            rtfdata->onTokens = projectTokens(project_);
            break;
        case northArrow:
            north = std::make_unique<Tnorth>();
            north->rootDir = dir;
            north->parentDir = parentDir;
            break;
        case scaleBarBox: scaleBar = std::make_unique<Tscalebar>(); break;
        case text:
            TextData = std::make_unique<TtextData>();
            TextData->onTokens = projectTokens(project_);
            break;
        case emf:
        case image:
        case word:
            imageData = std::make_unique<TimageData>();
            imageData->itemtype = value;
            imageData->onTokens = projectTokens(project_);
            break;
        case legend: legData = std::make_unique<TlegData>(); break;
        case location:
            locData = std::make_unique<TlocData>();
            locData->rootDir = dir;
            locData->parentDir = parentDir;
            break;
        default: break;
    }
}

// Resets margins, colours and border but not type, place, size or children. Of the content records
// only those of a map box and a legend are reset.
void TpageItem::clearValues() {
    leftM = topM = rightM = bottomM = 0;
    colour = "white";
    bordercolour = "black";
    borderwidthmm = 0;
    tint = 0;
    if (fType == mapBox && collarData) collarData->clearValues();
    if (fType == legend && legData) legData->clearValues();
}

void TpageItem::clear() { a.clear(); }

TpageItem* TpageItem::getItem(int index) const {
    return index >= 0 && index < getcount() ? a[index].get() : nullptr;
}

int TpageItem::add() {
    a.push_back(std::make_unique<TpageItem>(project_));
    // The link that all climbing through the tree relies on; the constructor does not set it.
    // Children are held by pointer, so their addresses survive growth and reordering of the
    // vector.
    a.back()->parent = this;
    return getcount() - 1;
}

int TpageItem::add(int boxType, double left, double top, double width, double height) {
    const int index = add();
    TpageItem& child = *a[index];
    child.setType(boxType);
    child.leftmm = left;
    child.topmm = top;
    child.widthmm = width;
    child.heightmm = height;
    return index;
}

// The new child ends at index 0, which is why 0 is returned, and the index of each earlier child
// rises by one.
int TpageItem::addOnTop(int boxType, double left, double top, double width, double height) {
    a[add(boxType, left, top, width, height)]->sendToBack();
    return 0;
}

std::vector<std::unique_ptr<TpageItem>>::iterator TpageItem::find(const TpageItem* item) {
    return std::find_if(a.begin(), a.end(), [item](const auto& child) { return child.get() == item; });
}

// Compares addresses among the direct children only, so a deeper descendant gives -1.
int TpageItem::getIndex(const TpageItem* item) const {
    const auto at = std::find_if(a.begin(), a.end(), [item](const auto& child) { return child.get() == item; });
    return at == a.end() ? -1 : static_cast<int>(at - a.begin());
}

int TpageItem::getid() const {
    if (!parent) return -1;
    // In 32-bit arithmetic that wraps, as the files' ids of very deep items were written.
    std::uint32_t sum = 0, factor = 1;
    for (const TpageItem* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        sum += factor * static_cast<std::uint32_t>(ancestor->getIndex(this));
        factor *= 100;
    }
    return static_cast<std::int32_t>(sum);
}

// Destroys the child with its whole subtree and nulls the caller's pointer; an item that is not a
// direct child is left as it is, pointer included.
void TpageItem::Delete(TpageItem*& item) {
    const auto at = find(item);
    if (at == a.end()) return;
    a.erase(at);
    item = nullptr;
}

// Up means one index higher, where deepestAt prefers the item over the siblings it overlaps.
bool TpageItem::moveUp() {
    const int i = parent ? parent->getIndex(this) : -1;
    if (i < 0 || i + 1 >= parent->getcount()) return false;
    std::swap(parent->a[i], parent->a[i + 1]);
    return true;
}

bool TpageItem::moveDown() {
    const int i = parent ? parent->getIndex(this) : -1;
    if (i < 1) return false;
    std::swap(parent->a[i], parent->a[i - 1]);
    return true;
}

bool TpageItem::sendToBack() {
    const int i = parent ? parent->getIndex(this) : -1;
    if (i < 1) return false;
    // Rotating keeps the others in order: with A B C D and i = 2 the result is C A B D.
    std::rotate(parent->a.begin(), parent->a.begin() + i, parent->a.begin() + i + 1);
    return true;
}

bool TpageItem::BringToFront() {
    const int i = parent ? parent->getIndex(this) : -1;
    if (i < 0 || i + 1 >= parent->getcount()) return false;
    // With A B C D and i = 1 the result is A C D B.
    std::rotate(parent->a.begin() + i, parent->a.begin() + i + 1, parent->a.end());
    return true;
}

bool TpageItem::isOrHolds(const TpageItem* item) const {
    for (const TpageItem* p = item; p; p = p->parent)
        if (p == this) return true;
    return false;
}

bool TpageItem::reparent(TpageItem* newparent, bool updateLocation) {
    // Moving an item into itself or a descendant would make the branch own itself and cut it off
    // from the tree.
    if (!parent || !newparent || isOrHolds(newparent)) return false;
    const auto at = parent->find(this);
    if (at == parent->a.end()) return false;
    // Read before the move, since both climb through the old parent.
    const double left = actualLeft(), top = actualTop();
    // Ownership is taken out before the erase, which would otherwise destroy this item in the
    // middle of its own method.
    std::unique_ptr<TpageItem> self = std::move(*at);
    parent->a.erase(at);
    newparent->a.push_back(std::move(self));
    parent = newparent;
    if (updateLocation) {
        // Keeps the place on the page: an item at 50 mm moved into a parent at 30 mm gets 20. A
        // centred item is centred again the next time actualLeft or actualTop is called.
        leftmm = left - newparent->actualLeft();
        topmm = top - newparent->actualTop();
    }
    return true;
}

// Later children overwrite what earlier ones found, so the last one at the point wins. Children
// are searched only when the point lies in this box, so a part that sticks out of its parent is
// not hit there.
void TpageItem::deepestAt(double x, double y, const TpageItem* skip, TpageItem*& found) {
    if (this == skip) return;
    const double left = actualLeft(), top = actualTop();
    if (!trig->inBox(x, y, left, top, left + widthmm, top + heightmm)) return;
    found = this;
    for (const auto& child : a) child->deepestAt(x, y, skip, found);
}

bool TpageItem::reparent() {
    const double x = actualLeft(), y = actualTop();
    TpageItem* root = this;
    while (root->parent) root = root->parent;
    TpageItem* candidate = nullptr;
    // The item itself is skipped with its subtree, so it cannot become its own parent.
    root->deepestAt(x, y, this, candidate);
    if (!candidate || candidate == parent) return false;
    // The corner search has settled left and top, so only right and bottom are compared. If the
    // box found is too small, no shallower one is tried.
    if (candidate->screenBox.right < screenBox.right || candidate->screenBox.bottom < screenBox.bottom) return false;
    return reparent(candidate, true);
}

double TpageItem::actualLeft() {
    if (!parent) return leftmm;
    // Centring stores its result in leftmm, so merely asking for the position can change it: a 50
    // mm item in a 200 mm parent gets 75.
    if (centredH) leftmm = (parent->widthmm - widthmm) / 2;
    return leftmm + parent->actualLeft();
}

double TpageItem::actualTop() {
    if (!parent) return topmm;
    if (centredV) topmm = (parent->heightmm - heightmm) / 2;
    return topmm + parent->actualTop();
}

void TpageItem::refreshView() {
    const double left = actualLeft(), top = actualTop();
    // The far edges are rounded from their own positions, not from a rounded width, so rounding
    // errors do not add up. At 4 pixels per mm, 10 mm with a width of 20 mm runs from 40 to 120.
    paperBox = {nearest(fppmm * left), nearest(fppmm * top), nearest(fppmm * (left + widthmm)),
                nearest(fppmm * (top + heightmm))};
    if (map && map->view) map->view->box = paperBox;
}

std::string TpageItem::filename() const {
    switch (fType) {
        case rtf: return rtfdata ? rtfdata->filename() : "";
        case northArrow: return north ? north->filename : "";
        case location: {
            std::string names;
            if (locData)
                for (const TlocData::Image& file : locData->files) names += (names.empty() ? "" : "|") + file.path;
            return names;
        }
        default: return isImage(fType) && imageData ? imageData->filename() : "";
    }
}

// --- drawing ---

plat::Rect TpageItem::inside(const plat::Rect& t, double ppmm) const {
    return {t.left + nearest(leftM * ppmm), t.top + nearest(topM * ppmm), t.right - nearest(rightM * ppmm),
            t.bottom - nearest(bottomM * ppmm)};
}

void TpageItem::drawBorder(plat::Canvas& canvas, const plat::Rect& t, double ppmm) const {
    // Written as a negation so that NaN is refused along with zero and negative widths.
    if (!(borderwidthmm > 0)) return;
    // At least one pixel, so that a thin border still shows at a coarse scale.
    int w = std::clamp(nearest(borderwidthmm * ppmm), 1, 1 << 16);
    plat::Pen pen = plat::solidPen(styleman->colourFromName(bordercolour));
    pen.width = w;
    pen.cosmetic = w == 1;
    canvas.setPen(pen);
    // The pen straddles its line, so the rectangle is drawn in by half the width to keep the
    // border within t: 0.5 mm at 12 pixels per mm is 6 pixels, drawn in by 3.
    w /= 2;
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle({t.left + w, t.top + w, t.right - w, t.bottom - w});
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TpageItem::drawNorth(plat::Canvas& canvas, const plat::Rect& inner) {
    const Tmap* projectMap = project_ ? project_->fmap : nullptr;
    const double rotation = projectMap && projectMap->view ? projectMap->view->rotation : 0;
    if (rotation == 0) {
        TnorthDraw().Draw(*north, canvas, inner, fppmm);
        return;
    }
    // Turned with the map about the box's centre.
    const int cx = (inner.left + inner.right) / 2, cy = (inner.top + inner.bottom) / 2;
    Ttrans trans;
    trans.move(canvas, cx, cy, rotation * std::numbers::pi / 180);
    // The box is given relative to the centre: 100 to 200 about 150 becomes -50 to 50.
    TnorthDraw().Draw(*north, canvas, {inner.left - cx, inner.top - cy, inner.right - cx, inner.bottom - cy}, fppmm);
    trans.clear();
}

bool TpageItem::drawLocation(plat::Canvas& canvas, const plat::Rect& inner) {
    Tmap* projectMap = project_ ? project_->fmap : nullptr;
    if (!projectMap || !projectMap->collar || !projectMap->view) return false;
    Tview& view = *projectMap->view;
    // The project's own view is borrowed for the calculation, so it must be restored before
    // returning; the early return above comes before anything is changed.
    view.saveView(vr);
    view.setppmm(fppmm);
    view.setscale(view.scale());
    view.box = projectMap->collar->innerrect;
    const plat::Rect& r = view.box;
    double x[4] = {}, y[4] = {};
    // All four corners are passed, clockwise from top left, because under a rotated view two
    // opposite ones would not describe the area.
    view.worldXY(x[0], y[0], r.left, r.top);
    view.worldXY(x[1], y[1], r.right, r.top);
    view.worldXY(x[2], y[2], r.right, r.bottom);
    view.worldXY(x[3], y[3], r.left, r.bottom);
    locData->Draw(canvas, inner, fppmm, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
    view.restoreView(vr);
    view.setscale(view.scale());
    return true;
}

bool TpageItem::drawContent(plat::Canvas& canvas, const plat::Rect& inner) {
    switch (fType) {
        case rtf:
            if (rtfdata) rtfdata->Draw(canvas, inner, fppmm);
            break;
        case northArrow:
            if (north) drawNorth(canvas, inner);
            break;
        case scaleBarBox:
            if (scaleBar) TscalebarDraw().Draw(*scaleBar, canvas, inner, fppmm);
            break;
        case text:
            if (TextData) TextData->Draw(canvas, inner, fppmm);
            break;
        case emf:
        case image:
        case word:
            if (imageData) imageData->Draw(canvas, inner);
            break;
        case legend:
            if (legData) {
                const Tmap* projectMap = project_ ? project_->fmap : nullptr;
                legData->Draw(canvas, inner, fppmm, projectMap && projectMap->view ? projectMap->view->mp() : 0);
            }
            break;
        // The one type that can report failure, which makes drawItem leave out its border.
        case location: return locData && drawLocation(canvas, inner);
        default: break;
    }
    return true;
}

void TpageItem::drawItem(plat::Canvas& canvas, const plat::Rect& t) {
    // Images, words and locations get their border only after the content, so that the content
    // cannot cover it. North arrows, scale bars and plain text get it only before; rtf, emf and
    // legend get it both times; a map box gets none here.
    const bool borderFirst = fType != mapBox && fType != image && fType != location && fType != word;
    if (borderFirst) drawBorder(canvas, t, fppmm);
    const bool drawn = drawContent(canvas, inside(t, fppmm));
    const bool borderAfter = fType == rtf || isImage(fType) || fType == legend || (fType == location && drawn);
    if (borderAfter) drawBorder(canvas, t, fppmm);
}

void TpageItem::Draw(plat::Canvas& cv) { drawItem(cv, screenBox); }

void TpageItem::ScreenRedraw(plat::Canvas&) {
    if (!onScreen) return;
    // The bitmap's origin is the corner of visibleBox, so an item starting 30 pixels to the left
    // of it is drawn from -30 and cut off by the bitmap's edge.
    const int dx = screenBox.left - visibleBox.left, dy = screenBox.top - visibleBox.top;
    const plat::Rect t{dx, dy, dx + screenBox.width(), dy + screenBox.height()};
    // A map box keeps the pixels it has, since drawItem paints nothing for that type.
    if (fType != mapBox) bm.fill(seeThrough);
    plat::Canvas canvas(bm);
    drawItem(canvas, t);
}
