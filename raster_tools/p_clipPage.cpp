/*
 * Runs the page on which a calibrated image is clipped, by a box of four edges (option 11) or by
 * the polygons of a drawing (option 12). Opening an image fills the shared clip with its extent
 * and scale, and typing, dragging, painting and saving all work on that one box. Painting also
 * feeds the mouse: redrawImage records the zoom as ppp and boxOverlay records the box in preview
 * pixels, which moved uses for its hit test and drag. Until an image has been opened, the mouse
 * and save handlers return at once.
 */
#include "raster_tools/p_clipPage.h"

#include <algorithm>

#include "controls/i_checkbox.h"
#include "controls/i_messages.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "raster/i_BitMan.h"
#include "raster_tools/p_bitmapOps.h"
#include "raster_tools/p_clipImage.h"
#include "raster_tools/p_reducedView.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

const char* const kEdgeCaptions[4] = {"West edge", "South edge", "East edge", "North edge"};
constexpr TclipEdge kEdges[4] = {TclipEdge::west, TclipEdge::south, TclipEdge::east, TclipEdge::north};
constexpr int kRed = 0x0000FF, kWhite = 0xFFFFFF, kNavy = 0x800000;

}  // namespace

TclipPage::TclipPage()
    : TbitmapPage("clip"),
      openBut(new TvecOpenFileButton(this, "raster", 4, fileTypes({3, 4, 5}))),
      polyBut(new TvecOpenFileButton(this, "vector", 1, fileTypes({1}))),
      saveFileBut(new TvecSaveFileButton(this, "raster", 4, fileTypes({3, 4, 5}))),
      invertBox(new TcheckBox(this)),
      rawbm(std::make_unique<plat::Bitmap>()) {
    setColour(os->levelcolour(1));
    openBut->setCaption(wd("Choose file to clip"));
    openBut->onResult = [this](TObject*) { openImage(openBut->filename()); };
    polyBut->setCaption(wd("Choose polygon file"));
    polyBut->setVisible(false);
    polyBut->onResult = [this](TObject*) { openPolygons(polyBut->filename()); };
    saveFileBut->setCaption(wd("Save clipped image as"));
    saveFileBut->setEnabled(false);
    saveFileBut->onResult = [this](TObject*) { saveTo(saveFileBut->filename()); };
    invertBox->setCaption(wd("Invert clip"));
    invertBox->setColour(os->levelcolour(1));
    invertBox->setVisible(false);
    // A full redraw is asked for, since the mask is drawn within redrawImage and not in the
    // overlay.
    invertBox->onClick = [this](TObject*) { preview->redraw(); };
    for (int i = 0; i < 4; ++i) {
        edits[i] = new Tedit(this);
        edits[i]->leftCaption = wd(kEdgeCaptions[i]);
        // The edits stay hidden until openImage knows that there is an extent to show and which
        // option is in use.
        edits[i]->setVisible(false);
        // i is captured by value, because the handler runs long after the loop has ended.
        edits[i]->onChange = [this, i](TObject*) { edgeTyped(i); };
    }
    // The control column is 200 scaled pixels wide, or more if the open button with its margins
    // needs it.
    xdivide = std::max(os->gp(200), openBut->width() + os->gp(8));
}

TclipPage::~TclipPage() = default;

TqvDialogue* TclipPage::display() { return TbitmapPage::display(1000, 800, BitOpName(option)); }

void TclipPage::doLayout() {
    const int x = os->gp(4), row = os->gp(24);
    openBut->setBounds(x, x, openBut->width(), os->gp(20));
    // The edits share their rows with the polygon button and the invert box. This works because
    // openImage shows one set or the other, by option.
    for (int i = 0; i < 4; ++i) edits[i]->setBounds(os->gp(80), x + row * (i + 1), os->gp(80), os->gp(20));
    polyBut->setBounds(x, x + row, polyBut->width(), os->gp(20));
    // The extra 40 leaves room for the polygon file's name, which Paint writes under the button:
    // before scaling, the button ends at 48, the name starts at 52 and this box at 68.
    invertBox->setBounds(x, x + row + os->gp(40), invertBox->getNwidth(), os->gp(20));
    saveFileBut->setBounds(x, height() - row, saveFileBut->width(), os->gp(20));
    reenter();
}

void TclipPage::reenter() {
    preview->onRedraw = [this](plat::Canvas& c) { redrawImage(c); };
    // The overlay belongs to option 11 alone, and an empty event clears it otherwise. option must
    // therefore be set before the layout runs.
    preview->onPrePaint = option == 11 ? TcanvasEvent([this](plat::Canvas& c) { boxOverlay(c); }) : TcanvasEvent();
    preview->onDown = [this](TObject*, plat::MouseButton, plat::ShiftState, int x, int y) { down(x, y); };
    preview->onMove = [this](TObject*, plat::ShiftState, int x, int y) { moved(x, y); };
    // The release position is not used: the box already stands where the last move put it.
    preview->onUp = [this](TObject*, plat::MouseButton, plat::ShiftState, int, int) { dragging = false; };
    preview->onLeave = [this](TObject*) {
        dragging = false;
        readout.clear();
        invalidate();
    };
    // Brings back the view recorded by the last redrawImage. A state with no image width has
    // nothing to restore and is passed over.
    if (state.imagewidth > 0) preview->setState(state);
    placePreview();
    preview->redraw();
}

bool TclipPage::openImage(const std::string& filename) {
    int w = 0, h = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 1;
    TbitMan& man = sharedBitman();
    if (!man.calibrated(filename, w, h, x1, y1, x2, y2, mp)) {
        reportError(wd("The image must be calibrated"));
        return false;
    }
    // The image is loaded into a local bitmap, and the members change after that has succeeded. A
    // file that fails to open leaves the former image, box and polygons in place.
    auto loaded = std::make_unique<plat::Bitmap>();
    const bool whole = plat::fitsImageLimit(w, h);
    TreducedView view;
    // An image within the limit is loaded whole; a larger one comes as a reduced copy for display,
    // and saveTo then goes back to the file for its pixels.
    if (whole ? !man.GetAsBmp(*loaded, filename) : !view.load(filename, *loaded)) {
        reportError(whole ? man.err() : view.err);
        return false;
    }
    shownFactor = view.factor;
    rawbm = std::move(loaded);
    wholeImage = whole;
    imageWidth = w;
    imageHeight = h;
    polys.reset();
    polyName.clear();
    fname = filename;
    clip.open({x1, y1, x2, y2}, mp);
    // The preview is sized in file pixels even when rawbm is reduced, so positions taken from it
    // convert to metres with clip.mp directly.
    preview->setWid(w);
    preview->setHei(h);
    for (Tedit* e : edits) e->setVisible(option == 11);
    polyBut->setVisible(option == 12);
    invertBox->setVisible(option == 12);
    // In option 12 the button stays disabled here; maskPreview enables it once polygons give a box
    // that is not empty.
    saveFileBut->setEnabled(option == 11);
    if (option == 11) showEdges();
    invalidate();
    preview->ZoomToExtentPlus();
    return true;
}

bool TclipPage::openPolygons(const std::string& filename) {
    // Read into a fresh array, so that a failed read keeps the polygons already shown.
    auto g = std::make_unique<TgobArray>();
    if (!readDra(*g, filename)) {
        reportError(os->wd("general", "Invalid values") + ": " + filename);
        return false;
    }
    polys = std::move(g);
    polyName = filename;
    invalidate();
    // This redraw does more than paint: through maskPreview it also sets the clip box and the
    // state of the save button.
    preview->redraw();
    return true;
}

void TclipPage::showEdges() {
    // The text is in the current linear unit, the same unit in which typedEdge reads it back.
    for (int i = 0; i < 4; ++i) edits[i]->settext(units->LinearDim(clip.edge(kEdges[i])));
}

void TclipPage::edgeTyped(int edge) {
    // The result is ignored on purpose of the typing flow: a refused or half-typed text stays in
    // the edit while the box keeps its last good edge. Calling showEdges here would overwrite the
    // text under the user's hands.
    typedEdge(clip, kEdges[edge], edits[edge]->gettext());
    preview->RepaintImage();
}

bool TclipPage::saveTo(const std::string& filename) {
    if (fname.empty()) return false;
    TclipImage work;
    const TgobArray* polygons = option == 12 ? polys.get() : nullptr;
    // When the image was reduced, rawbm lacks the full detail, so the clip is read from the file
    // itself.
    const bool ok = wholeImage ? work.save(*rawbm, clip, polygons, invertBox->checked(), filename)
                               : work.saveFromFile(fname, clip, polygons, invertBox->checked(), filename);
    if (!ok) {
        reportError(work.err());
        return false;
    }
    // Saving may have swapped the edges and cut them back to the image, so the edits are filled
    // again from the box.
    if (option == 11) showEdges();
    done();
    return true;
}

void TclipPage::redrawImage(plat::Canvas& canvas) {
    if (!fname.empty()) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        preview->CanvasXY(0, 0, x0, y0);
        // The reduced pixels are stretched over the file pixels they stand for: a copy 2500 wide
        // at factor 4 spans 10000.
        preview->CanvasXY(rawbm->width() * shownFactor, rawbm->height() * shownFactor, x1, y1);
        canvas.stretchDraw({x0, y0, x1, y1}, *rawbm, {0, 0, rawbm->width(), rawbm->height()}, plat::stretchColorOnColor);
        // Image pixels to one preview pixel: a zoom of 0.25 gives 4. It must be set before
        // maskPreview, which scales by it, and clip.drag relies on it later.
        ppp = preview->zoom() > 0 ? 1 / preview->zoom() : 1;
        if (option == 12 && polys) maskPreview(canvas);
    }
    state = preview->getstate();
}

void TclipPage::maskPreview(plat::Canvas& canvas) {
    const int w = preview->canvasWidth(), h = preview->canvasHeight();
    double ix = 0, iy = 0;
    preview->ImageXY(ix, iy, w / 2, h / 2);
    // mpc is metres to one canvas pixel (mp 2 and ppp 4 give 8), and cx, cy the map point at the
    // canvas centre. y is subtracted because image rows run south from the extent's north edge.
    const double mpc = clip.mp * ppp, cx = clip.extent.x1 + clip.mp * ix, cy = clip.extent.y2 - clip.mp * iy;
    plat::Bitmap mask;
    // The mask has the canvas's size and scale, not the image's, so its cost follows the window
    // and not the file.
    clipMask(mask, w, h, cx, cy, mpc, *polys, invertBox->checked());
    sharedBitman().blend.Tint(canvas, w, h, kWhite, 50, &mask, true);
    clip.box = polygonClipBox(polys.get(), clip.extent, invertBox->checked());
    canvas.setPenColour(kRed);
    canvas.setPenWidth(1);
    for (int i = 0; i < polys->getcount(); ++i) {
        const Tgob* g = polys->getItem(i);
        if (!g || g->obType() != 6) continue;
        for (const Txyvalues& ring : g->xy) {
            std::vector<plat::Point> line;
            // The inverse of the mapping above: metres from the centre point divided by mpc, with
            // y turned over, so the outline lies over the mask.
            for (const xyrec& p : ring)
                line.push_back({static_cast<int>(w / 2 + (p.x - cx) / mpc), static_cast<int>(h / 2 - (p.y - cy) / mpc)});
            canvas.polyline(line);
        }
    }
    saveFileBut->setEnabled(!clip.box.empty());
}

void TclipPage::boxOverlay(plat::Canvas& canvas) {
    if (fname.empty()) return;
    // Dragging sets no limit of its own, so the box is held to the image here, before it is drawn.
    clip.cutBack();
    const TmapBox& b = clip.box;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    preview->CanvasXY((b.x1 - clip.extent.x1) / clip.mp, (clip.extent.y2 - b.y1) / clip.mp, x1, y1);
    preview->CanvasXY((b.x2 - clip.extent.x1) / clip.mp, (clip.extent.y2 - b.y2) / clip.mp, x2, y2);
    // y1 comes from the south edge and is the lower one on the canvas, so it goes in as the bottom
    // and y2 as the top.
    clipPixels = {x1, y2, x2, y1};
    const plat::Rect area{0, 0, preview->canvasWidth(), preview->canvasHeight()};
    Tblend& blend = sharedBitman().blend;
    // Strips above and below run the full width, and those left and right fill the height between
    // them. They do not overlap, so no area is tinted twice, and they keep clear of the outline.
    const plat::Rect outside[4] = {{area.left, area.top, area.right, y2 - 1},
                                   {area.left, y1 + 1, area.right, area.bottom},
                                   {area.left, y2 - 1, x1 - 1, y1 + 1},
                                   {x2 + 1, y2 - 1, area.right, y1 + 1}};
    for (const plat::Rect& r : outside)
        if (r.width() > 0 && r.height() > 0) blend.Tint(canvas, r, kWhite, 50);
    canvas.setPenColour(kRed);
    canvas.setPenWidth(1);
    canvas.polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

void TclipPage::down(int x, int y) {
    if (option != 11 || fname.empty()) return;
    // Which edges will move was settled by the last hover in moved, which left them in over.
    dragging = true;
    downx = x;
    downy = y;
}

void TclipPage::moved(int x, int y) {
    if (fname.empty()) return;
    double ix = 0, iy = 0;
    preview->ImageXY(ix, iy, x, y);
    // The two lines are joined by a newline, at which Paint splits them again.
    readout = "X = " + units->LinearDim(clip.extent.x1 + ix * clip.mp) + " " + units->LinearUnitStr() + "\nY = " +
              units->LinearDim(clip.extent.y2 - iy * clip.mp) + " " + units->LinearUnitStr();
    invalidate();
    if (option != 11) return;
    if (!dragging) {
        plat::Cursor cursor = plat::Cursor::Default;
        // The hit test runs while no drag is on. During a drag over stays fixed, so the same edges
        // follow even if the mouse outruns them.
        over = Tos::hitbox(clipPixels, x, y, 3, cursor);
        // The low four bits are the edges, so 3 is the north-west corner. Inside without an edge
        // keeps the default cursor, since a press there moves nothing.
        preview->setCursor(over & 512 && !(over & 15) ? plat::Cursor::Default : cursor);
        return;
    }
    // drag moves downx and downy along with the mouse, so each call applies just the step since
    // the last one. The inside bit is masked off.
    const int moved = clip.drag(over & 15, x, y, downx, downy, ppp);
    if (!moved) return;
    showEdges();
    preview->RepaintImage();
}

void TclipPage::Paint(plat::Canvas& canvas) {
    TbitmapPage::Paint(canvas);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    for (Tedit* e : edits)
        if (e->visible()) {
            fontman->CaptionL(canvas, e, e->leftCaption);
            fontman->CaptionR(canvas, e, units->LinearUnitStr());
        }
    canvas.setFontColour(kNavy);
    if (!fname.empty()) fontman->VCentredText(canvas, xdivide + os->gp(4), os->gp(12), fname);
    if (!polyName.empty())
        fontman->TopTextOut(canvas, os->gp(4), polyBut->boundsRect().bottom + os->gp(4),
                            os->shortenedFilename(canvas, xdivide - os->gp(8), polyName));
    canvas.setFontColour(0xFF0000);
    // The two readout lines start 80 and 64 scaled pixels above the bottom, clear of the save
    // button at 24.
    const int top = height() - os->gp(80);
    std::size_t cut = readout.find('\n');
    if (cut != std::string::npos) {
        canvas.textOut(os->gp(8), top, readout.substr(0, cut));
        canvas.textOut(os->gp(8), top + os->gp(16), readout.substr(cut + 1));
    }
}
