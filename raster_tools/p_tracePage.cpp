/*
 * Runs the pages that turn a calibrated monochrome image into vectors, either the whole image at
 * once or one area at a time by flooding it. Opening an image sets fname, its extent and the tile,
 * which the drawing and mouse methods need. Moving the mouse records what lies under the pointer
 * in hitgob and hit, and the release acts on that record. Temporary lines in temp are drawn with
 * shift and handed to the tracer as extra edges; traced objects collect in g. The flood page fills
 * a copy of the screen picture and, on release, traces just that part of the file.
 */
#include "raster_tools/p_tracePage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "raster/i_BitMan.h"
#include "raster/i_BitTile.h"
#include "topology/p_geomBits.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kNavy = 0x800000, kPale = 0xDCFFFF, kWhite = 0xFFFFFF;
constexpr int kPicked = 3;

bSet typeSet(std::initializer_list<int> types) {
    bSet set;
    for (const int t : types) set.set(static_cast<std::size_t>(t));
    return set;
}

// The top byte is masked off, so a fourth byte in 32-bit pixels cannot make equal colours differ.
int rgbAt(const plat::Bitmap& bm, int x, int y) { return bm.pixel(x, y) & 0xFFFFFF; }

// The span fill on rows of `Bytes` bytes a pixel, seed and fill as they lie in memory; red,
// green and blue (the first three bytes) alone decide, as rgbAt does. Segments of a row are
// examined once, travelling up or down; a run that reaches past the segment it came from
// sends the part beyond back the other way.
template <int Bytes>
plat::Rect fillRows(plat::Bitmap& bm, int x, int y, const std::array<std::uint8_t, 4>& seedBytes,
                    const std::array<std::uint8_t, 4>& fillBytes) {
    struct Tsegment {
        int y, left, right, dy;  // row y from left to right, reached travelling dy
    };
    const int w = bm.width(), h = bm.height();
    const std::uint8_t s0 = seedBytes[0], s1 = seedBytes[1], s2 = seedBytes[2];
    std::array<std::uint8_t, Bytes> pixel{};
    std::memcpy(pixel.data(), fillBytes.data(), Bytes);
    plat::Rect box{x, y, x + 1, y + 1};
    std::vector<Tsegment> stack;
    // Rows off the image and empty spans are dropped here, so the callers below can push without
    // checking.
    auto push = [&stack, h](int row, int left, int right, int dy) {
        if (row >= 0 && row < h && left <= right) stack.push_back(Tsegment{row, left, right, dy});
    };
    // The seed's row is examined going up and the row below it going down. Both are needed: the
    // seed's row sends back only the parts of its run beside x, so the pixel under the seed would
    // otherwise be missed.
    push(y, x, x, -1);
    push(y + 1, x, x, 1);
    while (!stack.empty()) {
        const Tsegment s = stack.back();
        stack.pop_back();
        std::uint8_t* row = bm.scanLine(s.y);
        // Filled pixels no longer match the seed, which is what ends the fill and makes a segment
        // pushed twice harmless.
        auto same = [row, s0, s1, s2](int i) {
            const std::uint8_t* p = row + std::size_t(i) * Bytes;
            return p[0] == s0 && p[1] == s1 && p[2] == s2;
        };
        for (int i = s.left; i <= s.right;) {
            if (!same(i)) {
                ++i;
                continue;
            }
            int left = i, right = i;
            // Only a run that begins at the segment's left end can reach further left; a later one
            // starts just after a pixel that did not match.
            if (i == s.left)
                while (left > 0 && same(left - 1)) --left;
            while (right + 1 < w && same(right + 1)) ++right;
            // one pixel, then the run doubled
            std::uint8_t* run = row + std::size_t(left) * Bytes;
            const std::size_t length = std::size_t(right - left + 1) * Bytes;
            std::memcpy(run, pixel.data(), Bytes);
            // The min keeps source and target apart and stops at the end of the run: five pixels
            // of 3 bytes are copied as 3, then 3, 6 and 3 bytes.
            for (std::size_t done = Bytes; done < length; done *= 2)
                std::memcpy(run + done, run, std::min(done, length - done));
            box = plat::unite(box, plat::Rect{left, s.y, right + 1, s.y + 1});
            push(s.y + s.dy, left, right, s.dy);
            // The part of the run beyond the segment may open onto the row just left. A segment
            // from 5 to 8 with a run from 3 to 10 sends back 3 to 4 and 9 to 10; a run inside the
            // segment gives empty spans, which push drops.
            push(s.y - s.dy, left, s.left - 1, -s.dy);
            push(s.y - s.dy, s.right + 1, right, -s.dy);
            // The pixel at right + 1 is known not to match, or is past the edge, so it is skipped.
            i = right + 2;
        }
    }
    return box;
}

}  // namespace

// Fills the connected area of the seed's colour in a 24- or 32-bit bitmap and returns the box of
// what it filled, right and bottom exclusive. The box is empty, and the bitmap untouched, for
// another format, a seed off the image or a seed already of that colour; the last must leave early
// because fillRows would go on finding matches in what it had filled.
plat::Rect spanFill(plat::Bitmap& bm, int x, int y, int colour) {
    const int w = bm.width(), h = bm.height();
    const int bytes = bm.pixelFormat() == plat::PixelFormat::pf24bit   ? 3
                      : bm.pixelFormat() == plat::PixelFormat::pf32bit ? 4
                                                                        : 0;
    if (bytes == 0 || x < 0 || y < 0 || x >= w || y >= h || rgbAt(bm, x, y) == (colour & 0xFFFFFF)) return {};
    // The seed's bytes, and the colour's as setPixel lays them down.
    std::array<std::uint8_t, 4> seed{}, fill{};
    std::memcpy(seed.data(), bm.scanLine(y) + std::size_t(x) * bytes, bytes);
    // setPixel is used once to learn the byte order of the colour in memory. The seed's bytes are
    // then put back, since fillRows must find the seed still in its old colour to spread from it.
    bm.setPixel(x, y, colour);
    std::uint8_t* at = bm.scanLine(y) + std::size_t(x) * bytes;
    std::memcpy(fill.data(), at, bytes);
    std::memcpy(at, seed.data(), bytes);
    return bytes == 3 ? fillRows<3>(bm, x, y, seed, fill) : fillRows<4>(bm, x, y, seed, fill);
}

// ---------------------------------------------------------------- the page

Tr2v2Page::Tr2v2Page() : Tr2v2Page(false) {}

Tr2v2Page::Tr2v2Page(bool flood)
    : TbitmapPage("modify"),
      openbut(new TvecOpenFileButton(this, "raster", 4, typeSet({3, 4, 5}))),
      openTempBut(new TvecOpenFileButton(this, "raster", 1, typeSet({1}))),
      saveFileBut(new TvecSaveFileButton(this, "vector", 1, typeSet({1}))),
      saveTempBut(new TvecSaveFileButton(this, "vector", 1, typeSet({1}))),
      execBut(new Tbutton(this)),
      clearTempBut(new Tbutton(this)),
      temp(std::make_unique<TgobArray>()),
      floodPage(flood) {
    xdivide = os->gp(300);
    help = {"Click and drag to pan,",
            "shift+click and hold down to start a temporary line - drag the cursor then release to finish the line",
            "click on a temporary line to delete the line,"};
    if (!floodPage) help.push_back("click on a polygon to select or de-select it.");
    if (floodPage) choices.ticks.withIslands = false;
    buildColumn();
    hookPreview();
}

Tr2v2Page::~Tr2v2Page() = default;

// Makes the left column's controls, all but the open button disabled until an image is open. The
// flood page goes without polyBox, smallBox, smallEdit, delBut and saveSelBut, which is why other
// methods test these for null.
void Tr2v2Page::buildColumn() {
    openbut->setCaption(os->wd("actions", "Choose monochrome bitmap"));
    openbut->onResult = [this](TObject*) { openImage(openbut->filename()); };
    openTempBut->setCaption(os->wd("actions", "Import temporary lines"));
    openTempBut->onResult = [this](TObject*) { importTempLines(openTempBut->filename()); };
    saveTempBut->setCaption(wd("Save temporary lines"));
    saveTempBut->onResult = [this](TObject*) { saveTempLines(saveTempBut->filename()); };
    saveFileBut->setCaption(wd("Save vectors as"));
    saveFileBut->onResult = [this](TObject*) { saveVectors(saveFileBut->filename()); };
    clearTempBut->setCaption(wd("Clear temporary lines"));
    clearTempBut->onClick = [this](TObject*) { clearTempLines(); };
    execBut->setCaption(wd("Make vectors"));
    execBut->onClick = [this](TObject*) { makeVectors(); };
    auto box = [this](const char* caption, bool ticked) {
        auto* b = new TcheckBox(this);
        b->setCaption(wd(caption));
        b->setchecked(ticked);
        b->setColour(dlgColour);
        // The handler is attached after the first tick is set, so setting it cannot run
        // optionsChanged while later boxes are still to be made.
        b->onClick = [this](TObject*) { optionsChanged(); };
        return b;
    };
    if (!floodPage) polyBox = box("Create as polygons", true);
    selfBox = box("Remove polygon self-boundaries", true);
    islandBox = box("Subtract islands", !floodPage);
    if (!floodPage) {
        smallBox = box("Ignore polygons smaller than", false);
        smallBox->setCaption(wd("Ignore polygons smaller than") + "...");
        smallEdit = new Tedit(this);
        smallEdit->settext("10");
        smallEdit->onChange = [this](TObject*) { choices.smallText = smallEdit->gettext(); };
        delBut = new Tbutton(this);
        delBut->setCaption(wd("Delete selected polygons"));
        delBut->onClick = [this](TObject*) { deleteSelected(); };
        saveSelBut = new TvecSaveFileButton(this, "vector", 1, typeSet({1}));
        saveSelBut->setCaption(wd("Save selected polygons as"));
        saveSelBut->onResult = [this](TObject*) { saveSelected(saveSelBut->filename()); };
    }
    dangleBox = box("Delete dangles", true);
    tidyBox = box("Tidy lines", true);
    boundsBox = box("With bounding box", true);
    for (TQVbutton* b : std::initializer_list<TQVbutton*>{openTempBut, saveFileBut, saveTempBut, execBut, clearTempBut,
                                                           delBut, saveSelBut})
        if (b) b->setEnabled(false);
    if (smallEdit) smallEdit->setenabled(false);
    for (TcheckBox* b : {polyBox, selfBox, islandBox, smallBox, dangleBox, tidyBox, boundsBox})
        if (b) b->setEnabled(false);
}

// The image and vectors are drawn in onRedraw; the unfinished line and the flood go over them in
// onPrePaint, so mouse moves ask for RepaintImage and not for a full redraw.
void Tr2v2Page::hookPreview() {
    preview->setwithPan(true);
    preview->setwithCoord(true);
    preview->onRedraw = [this](plat::Canvas& c) { redrawPreview(c); };
    preview->onPrePaint = [this](plat::Canvas& c) { rubberBand(c); };
    preview->onDown = [this](TObject*, plat::MouseButton, plat::ShiftState shift, int x, int y) { press(x, y, shift); };
    preview->onMove = [this](TObject*, plat::ShiftState, int x, int y) { move(x, y); };
    preview->onUp = [this](TObject*, plat::MouseButton, plat::ShiftState, int x, int y) { release(x, y); };
}

TqvDialogue* Tr2v2Page::display() {
    const plat::Rect area = os->workarea();
    return TbitmapPage::display(area.width() - 100, area.height() - 150,
                                os->wd("raster", "Convert calibrated monochrome raster to vector"),
                                area.width() - os->gp(200), area.height() - os->gp(200));
}

void Tr2v2Page::doLayout() {
    const int x = os->gp(4), column = xdivide - os->gp(8), boxH = os->gp(16), rowH = os->gp(20);
    openbut->setBounds(x, x, openbut->width(), rowH);
    int y = x + os->gp(24);
    // y runs down the column: a box is placed at y, then y moves on by step, so a larger step
    // leaves a gap before the next group. An indented box is made 20 units narrower.
    auto place = [&](TcheckBox* b, int indent, int step) {
        b->setBounds(x + os->gp(indent), y, column - os->gp(indent ? 20 : 0), boxH);
        y += os->gp(step);
    };
    if (!floodPage) {
        place(polyBox, 0, 20);
        place(selfBox, 12, 20);
        place(islandBox, 12, 20);
        place(smallBox, 12, 20);
        smallEdit->setBounds(x + os->gp(24), y, os->gp(60), rowH);
        y += os->gp(24);
        place(dangleBox, 0, 24);
        place(tidyBox, 0, 48);
        place(boundsBox, 0, 44);
    } else {
        for (TcheckBox* b : {selfBox, dangleBox, tidyBox, islandBox}) place(b, 0, 24);
        place(boundsBox, 0, 44);
    }
    openTempBut->setBounds(x, y, openTempBut->width(), rowH);
    saveTempBut->setBounds(x, y + os->gp(24), saveTempBut->width(), rowH);
    clearTempBut->setBounds(x, y + os->gp(48), clearTempBut->width(), rowH);
    execBut->setBounds(x, y + os->gp(92), execBut->width(), rowH);
    if (delBut) delBut->setBounds(x, height() - os->gp(72), delBut->width(), rowH);
    if (saveSelBut) saveSelBut->setBounds(x, height() - os->gp(48), saveSelBut->width(), rowH);
    saveFileBut->setBounds(x, height() - os->gp(24), saveFileBut->width(), rowH);
    placePreview();
    preview->redraw();
}

void Tr2v2Page::Paint(plat::Canvas& canvas) {
    TbitmapPage::Paint(canvas);
    if (smallEdit) {
        const plat::Rect e = smallEdit->boundsRect();
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        // The unit greys with the edit, though it is painted by the page; optionsChanged therefore
        // invalidates this strip when the edit's state may have changed.
        canvas.setFontColour(smallEdit->enabled() ? 0 : 0xC0C0C0);
        canvas.textOut(e.right + os->gp(4), e.top + (e.height() - canvas.fontHeight()) / 2, "m2");
    }
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    if (!fname.empty()) {
        canvas.setFontColour(kNavy);
        canvas.textOut(xdivide + os->gp(4), os->gp(14) - canvas.fontHeight() / 2, fname);
    }
    canvas.setFontColour(kBlue);
    int y = execBut->boundsRect().top + 30;
    // WordWrap returns the height it used, so the next help line starts below the wrapped one.
    for (const std::string& line : help) y += fontman->WordWrap(canvas, 8, y, xdivide - 16, line);
}

// ---------------------------------------------------------------- files and options

bool Tr2v2Page::openImage(const std::string& filename) {
    TbitMan& man = sharedBitman();
    int width = 0, height = 0, bitdepth = 0;
    if (!man.calibrated(filename, width, height, bitdepth, x1, y1, x2, y2, mp)) {
        reportError(wd("This file is not calibrated"));
        return false;
    }
    if (bitdepth != 1) {
        reportError(wd("This file is not monochrome"));
        return false;
    }
    preview->margin = width / 20;
    choices.imageOpen = true;
    execBut->setEnabled(true);
    if (polyBox) polyBox->setEnabled(true);
    for (TcheckBox* b : {dangleBox, tidyBox, boundsBox}) b->setEnabled(true);
    // optionsChanged governs these two boxes on the other page only, so the flood page enables
    // them here.
    if (floodPage)
        for (TcheckBox* b : {selfBox, islandBox}) b->setEnabled(true);
    openTempBut->setEnabled(true);
    saveFileBut->setEnabled(false);
    if (saveSelBut) saveSelBut->setEnabled(false);
    if (delBut) delBut->setEnabled(false);
    optionsChanged();
    // optionsChanged turns saving on whenever g holds objects, so it has to be turned off after
    // that call.
    saveFileBut->setEnabled(false);
    fname = filename;
    temp->clearObjects();
    saveTempBut->setEnabled(false);
    clearTempBut->setEnabled(false);
    tile = std::make_unique<Ttile>();
    tile->blackcolour = 0x808080;
    tile->setfile(filename, os->getFileType(filename), x1, y1, x2, y2);
    preview->setWid(width);
    preview->setHei(height);
    preview->initView(x1, y1, x2, y2);
    invalidate();
    preview->ZoomToExtentPlus();
    return true;
}

// Copies the ticks into choices first, because what is enabled is worked out from them. Unticking
// "Create as polygons" disables the three boxes under it but leaves their ticks as they are.
void Tr2v2Page::optionsChanged() {
    if (polyBox) choices.ticks.asPolys = polyBox->checked();
    choices.ticks.removeSelfBorders = selfBox->checked();
    choices.ticks.withIslands = islandBox->checked();
    if (smallBox) choices.ticks.ignoreSmall = smallBox->checked();
    choices.ticks.deleteDangles = dangleBox->checked();
    choices.ticks.tidyLines = tidyBox->checked();
    choices.ticks.withBounds = boundsBox->checked();
    if (!floodPage) {
        const bool on = choices.polyOptionsEnabled();
        for (TcheckBox* b : {selfBox, islandBox, smallBox}) b->setEnabled(on);
        smallEdit->setenabled(choices.smallEditEnabled());
        if (g && g->getcount() > 0) saveFileBut->setEnabled(true);
        invalidate(plat::Rect{0, smallEdit->boundsRect().top, xdivide, smallEdit->boundsRect().bottom});
    }
}

TtraceOptions Tr2v2Page::traceOptions() const {
    TtraceOptions o = choices.options();
    // A flood always wants polygons of any size. The user's choice about islands is applied later,
    // when keepCaptured drops the holes.
    if (floodPage) {
        o.asPolys = true;
        o.withIslands = true;
        o.smallestPoly = 0;
    }
    return o;
}

bool Tr2v2Page::makeVectors() {
    if (fname.empty()) return false;
    Tr2v engine;
    double left = x1, top = y2, pixel = mp;
    plat::Bitmap* bm = engine.Open(fname, left, top, pixel);
    bool made = false;
    if (bm) {
        // The earlier vectors are given up only once the file has opened; a conversion that fails
        // or finds nothing then leaves g null.
        g = std::make_unique<TgobArray>();
        const TtraceOptions o = traceOptions();
        engine.asPolys = o.asPolys;
        engine.RemoveSelfBorders = o.removeSelfBorders;
        engine.withBounds = o.withBounds;
        engine.withIslands = o.withIslands;
        engine.tidyLines = o.tidyLines;
        engine.deleteDangles = o.deleteDangles;
        // The engine is lent the temporary lines; the page keeps owning them.
        engine.tempLines = temp.get();
        engine.smallestPoly = o.smallestPoly;
        made = engine.convert(*bm, x1, y2, mp, *g) && g->getcount() > 0;
        if (made)
            saveFileBut->setEnabled(true);
        else
            g.reset();
    }
    // The progress display is cleared on success and failure alike.
    os->percentCaption.clear();
    os->setpercent(0);
    // New vectors start with none picked, so there is nothing to delete or save as a selection.
    if (saveSelBut) saveSelBut->setEnabled(false);
    if (delBut) delBut->setEnabled(false);
    preview->redraw();
    return made;
}

bool Tr2v2Page::tempButtonsOn() const { return temp->getcount() > 0; }

void Tr2v2Page::importTempLines(const std::string& filename) {
    if (temp->getcount() == 0) {
        readDra(*temp, filename);
    } else {
        // Lines already present are kept: the file is read into an array of its own and then
        // appended.
        TgobArray more;
        readDra(more, filename);
        temp->append(more, false, false);
    }
    saveTempBut->setEnabled(tempButtonsOn());
    clearTempBut->setEnabled(tempButtonsOn());
    preview->redraw();
}

bool Tr2v2Page::saveTempLines(const std::string& filename) {
    TwriteDra writer;
    return writer.write(*temp, filename);
}

void Tr2v2Page::clearTempLines() {
    temp->clearObjects();
    // hitgob points at an object of temp, so it must not outlive the objects just cleared.
    hitgob = nullptr;
    saveTempBut->setEnabled(false);
    clearTempBut->setEnabled(false);
    preview->redraw();
}

void Tr2v2Page::deleteSelected() {
    if (g) TtraceChoices::deletePicked(*g);
    // Deleting shifts the indexes in g, so the hovered polygon is unknown until the mouse moves
    // again.
    hit = -1;
    if (saveSelBut) saveSelBut->setEnabled(false);
    if (delBut) delBut->setEnabled(false);
    preview->redraw();
}

bool Tr2v2Page::saveSelected(const std::string& filename) {
    if (!g) return false;
    TwriteDra writer;
    return writer.writeState(*g, filename, kPicked);
}

bool Tr2v2Page::saveVectors(const std::string& filename) {
    if (!g) return false;
    TwriteDra writer;
    return writer.write(*g, filename);
}

// ---------------------------------------------------------------- the preview

void Tr2v2Page::worldAt(int x, int y, double& wx, double& wy) {
    Tview* view = preview->View();
    wx = wy = 0;
    if (view) view->worldXY(wx, wy, x, y);
}

// Draws the raster, then the temporary lines in blue, then the traced objects in red on top. The
// view borrows the canvas for the length of this call and gives it up at the end, so nothing
// between may return early.
void Tr2v2Page::redrawPreview(plat::Canvas& canvas) {
    if (fname.empty() || !tile) return;
    Tview* view = preview->View();
    if (!view) return;
    view->canvas = &canvas;
    sharedBitman().RenderBitmap(*view, *tile, true);
    // The parts of an object are laid end to end in pts with their lengths in counts. A filled
    // object is drawn from all its parts at once, so holes belong to the same polygon; otherwise
    // parts of 5 and 4 points are drawn as points 0 to 4 and 5 to 8.
    auto drawParts = [&](const Tgob& gob, bool filled, TColor pen, TColor fill) {
        std::vector<plat::Point> pts;
        std::vector<int> counts;
        for (const Txyvalues& part : gob.xy) {
            counts.push_back(static_cast<int>(part.size()));
            for (const xyrec& p : part) {
                std::int32_t px = 0, py = 0;
                view->screenXY(p.x, p.y, px, py);
                pts.push_back({px, py});
            }
        }
        canvas.setPen(plat::solidPen(pen));
        if (filled) {
            canvas.setBrushColour(fill);
            canvas.setBrushStyle(plat::BrushStyle::Solid);
            Tos::polygon(canvas, pts, counts, 40);
            return;
        }
        std::size_t at = 0;
        for (const int n : counts) {
            std::vector<plat::Point> line(pts.begin() + static_cast<long>(at), pts.begin() + static_cast<long>(at + n));
            at += static_cast<std::size_t>(n);
            canvas.polyline(line);
            // The last point is set separately so that the line covers its own end.
            if (!line.empty()) canvas.setPixel(line.back().x, line.back().y, pen);
        }
    };
    for (int i = 0; i < temp->getcount(); ++i) {
        const Tgob* t = temp->getItem(i);
        if (t && (t->obType() == 2 || t->obType() == 6)) drawParts(*t, false, kBlue, 0);
    }
    if (g)
        for (int i = 0; i < g->getcount(); ++i) {
            const Tgob* r = g->getItem(i);
            if (!r) continue;
            if (r->obType() == 6)
                drawParts(*r, true, kRed, !floodPage && r->state == kPicked ? kRed : kPale);
            else if (r->obType() == 2)
                drawParts(*r, false, kRed, 0);
        }
    view->canvas = nullptr;
    state = preview->getstate();
}

void Tr2v2Page::rubberBand(plat::Canvas& canvas) {
    if (flooding()) {
        // The cast relies on flooding() being true for no page but a Tr2vFloodPage.
        Tr2vFloodPage* self = static_cast<Tr2vFloodPage*>(this);
        sharedBitman().blend.PercentBlend(canvas, self->floodbm, 0, 0, 10);
    }
    if (linexy.empty()) return;
    Tview* view = preview->View();
    if (!view) return;
    // Both ends are kept in world positions and converted at each paint, so the line fits the view
    // as it is now.
    std::int32_t ax = 0, ay = 0, bx = 0, by = 0;
    view->screenXY(linexy[0].x, linexy[0].y, ax, ay);
    view->screenXY(pointerx, pointery, bx, by);
    canvas.setPen(plat::solidPen(kRed));
    canvas.polyline({{ax, ay}, {bx, by}});
}

void Tr2v2Page::press(int x, int y, plat::ShiftState shift) {
    if (fname.empty() || !(shift & plat::ssShift)) return;
    // Panning is off until release turns it on again; otherwise the same drag would move the
    // picture. A non-empty linexy is the sign that a line is being drawn.
    preview->setwithPan(false);
    double wx = 0, wy = 0;
    worldAt(x, y, wx, wy);
    linexy = {{wx, wy}};
    pointerx = wx, pointery = wy;
}

// Looks for a temporary line first and for a result polygon only when there is none, so hitgob and
// hit are not both set.
void Tr2v2Page::hover(double wx, double wy) {
    hit = -1;
    hitgob = nullptr;
    Tview* view = preview->View();
    // The reach is 3 screen pixels in metres: 1.5 at 0.5 metres a pixel. Without a view the file's
    // own pixel size stands in.
    const double snap = 3 * (view ? view->mp() : mp);
    if (temp->hitEdge(wx, wy, snap, true)) {
        const Thitrec* first = temp->hits().getitem(0);
        if (first) hitgob = temp->getItem(first->index);
    }
    if (hitgob) {
        preview->setCursor(plat::Cursor::HandPoint);
        return;
    }
    if (g) hit = g->hitPoly(wx, wy);
    preview->setCursor(plat::Cursor::Default);
}

void Tr2v2Page::move(int x, int y) {
    if (fname.empty()) return;
    double wx = 0, wy = 0;
    worldAt(x, y, wx, wy);
    pointerx = wx, pointery = wy;
    // While a line is being drawn, what lies under the pointer is left alone and no flood is made.
    if (!linexy.empty()) {
        preview->RepaintImage();
        return;
    }
    hover(wx, wy);
    floodAt(x, y);
}

void Tr2v2Page::deleteHitLine() {
    // The line is looked up again by its address; if it is no longer in temp, nothing is deleted.
    const int at = temp->IndexOf(hitgob);
    if (at >= 0) temp->Delete(at);
    hitgob = nullptr;
    saveTempBut->setEnabled(tempButtonsOn());
    clearTempBut->setEnabled(tempButtonsOn());
    preview->redraw();
}

void Tr2v2Page::release(int x, int y) {
    if (fname.empty()) return;
    // An unfinished line is completed before anything else is considered, so the release that ends
    // it cannot also delete, pick or capture.
    if (!linexy.empty()) {
        double wx = 0, wy = 0;
        worldAt(x, y, wx, wy);
        linexy.push_back({wx, wy});
        temp->add(2, linexy);
        linexy.clear();
        saveTempBut->setEnabled(true);
        clearTempBut->setEnabled(true);
        preview->setwithPan(true);
        preview->redraw();
        return;
    }
    // The flood page passes -1, so its polygons are never picked. Elsewhere hit is set only from
    // g, so g exists whenever pickPolygon comes back.
    switch (TtraceChoices::release(preview->panned(), hitgob != nullptr, floodPage ? -1 : hit, flooding())) {
        case TtraceRelease::deleteLine: deleteHitLine(); break;
        case TtraceRelease::pickPolygon: {
            const bool any = TtraceChoices::togglePick(*g, hit);
            if (saveSelBut) saveSelBut->setEnabled(any);
            if (delBut) delBut->setEnabled(any);
            preview->redraw();
            break;
        }
        case TtraceRelease::capture: capture(); break;
        case TtraceRelease::nothing: break;
    }
}

// ---------------------------------------------------------------- the flood page

Tr2vFloodPage::Tr2vFloodPage() : Tr2v2Page(true) {
    floodbm.setPixelFormat(plat::PixelFormat::pf24bit);
}

// Shows the flood under the pointer as a preview. It fills a copy of the picture on the screen,
// not the file, so only what is visible can be flooded; capture goes back to the file for the
// pixels it traces.
void Tr2vFloodPage::floodAt(int x, int y) {
    floodShown = false;
    // An area already captured is not flooded again.
    if (hit >= 0) {
        preview->setCursor(plat::Cursor::HandPoint);
        preview->RepaintImage();
        return;
    }
    const plat::Bitmap* shown = preview->canvasBm();
    // The pointer's place in the file tells whether it is over the image or in the margin around
    // it. With x1 = 1000 and mp = 0.5, a pointer at 1010.2 falls in column 20; rows count down
    // from y2.
    const int col = static_cast<int>(std::nearbyint((pointerx - x1) / mp));
    const int row = static_cast<int>(std::nearbyint((y2 - pointery) / mp));
    const int width = static_cast<int>(std::nearbyint((x2 - x1) / mp)), height = static_cast<int>(std::nearbyint((y2 - y1) / mp));
    if (shown && col >= 0 && row >= 0 && col < width && row < height && x >= 0 && y >= 0 && x < shown->width() &&
        y < shown->height()) {
        floodbm = *shown;
        floodbm.setPixelFormat(plat::PixelFormat::pf24bit);
        // Only white starts a flood, so black image pixels and drawn vectors bound it. An empty
        // box from spanFill means nothing was filled.
        if ((floodbm.pixel(x, y) & 0xFFFFFF) == kWhite) floodShown = !plat::isEmpty(spanFill(floodbm, x, y, floodcolour));
    }
    preview->RepaintImage();
}

// Turns the flood on the screen into a polygon of the result: the flooded pixels give a screen
// box, that gives a window of the file, and the window is traced with the page's options. The busy
// cursor is reset at the single exit, which later changes must keep reaching.
void Tr2vFloodPage::capture() {
    plat::Application::setBusyCursor(true);
    plat::Rect box;
    bool any = false;
    for (int y = 0; y < floodbm.height(); ++y)
        for (int x = 0; x < floodbm.width(); ++x)
            if ((floodbm.pixel(x, y) & 0xFFFFFF) == floodcolour) {
                box = any ? plat::unite(box, plat::Rect{x, y, x + 1, y + 1}) : plat::Rect{x, y, x + 1, y + 1};
                any = true;
            }
    // Four screen pixels more on each side bring the edges around the flooded area into the
    // window.
    box = plat::grown(box, 4);
    double ax = 0, ay = 0, bx = 0, by = 0;
    worldAt(box.left, box.top, ax, ay);
    worldAt(box.right, box.bottom, bx, by);
    ax = std::clamp(ax, x1, x2), bx = std::clamp(bx, x1, x2);
    // World y grows upwards, so ay from the box's top is the larger of the two; clamping keeps the
    // window within the file.
    ay = std::clamp(ay, y1, y2), by = std::clamp(by, y1, y2);
    const plat::Rect pixels{static_cast<int>(std::nearbyint((ax - x1) / mp)), static_cast<int>(std::nearbyint((y2 - ay) / mp)),
                            static_cast<int>(std::nearbyint((bx - x1) / mp)), static_cast<int>(std::nearbyint((y2 - by) / mp))};
    plat::Bitmap window;
    if (any && !plat::isEmpty(pixels) && sharedBitman().GetAsBmp(window, fname, pixels)) {
        window.setPixelFormat(plat::PixelFormat::pf1bit);
        Tr2v engine;
        const TtraceOptions o = traceOptions();
        engine.asPolys = true;
        engine.RemoveSelfBorders = o.removeSelfBorders;
        engine.withBounds = o.withBounds;
        engine.tidyLines = o.tidyLines;
        engine.deleteDangles = o.deleteDangles;
        engine.tempLines = temp.get();
        TgobArray traced;
        // The origin is taken from the whole pixels, not from ax and ay, so the traced shape lies
        // exactly on the file's grid: left 20 with mp = 0.5 and x1 = 1000 gives 1010.
        const double left = x1 + pixels.left * mp, top = y2 - pixels.top * mp;
        if (engine.convert(window, left, top, mp, traced) && traced.getcount() > 0) {
            if (!g) g = std::make_unique<TgobArray>();
            // The point is the pointer's last place, which picks the one wanted polygon out of
            // everything traced in the window.
            TtraceChoices::keepCaptured(traced, pointerx, pointery, islandBox->checked(), *g);
        }
    }
    // g may have been made and still be empty when nothing was kept, so the count is tested as
    // well.
    saveFileBut->setEnabled(g && g->getcount() > 0);
    floodShown = false;
    preview->redraw();
    plat::Application::setBusyCursor(false);
}
