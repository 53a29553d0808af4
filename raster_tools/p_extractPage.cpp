/*
 * Keeps the page's texts and the engine's centre and extent in step, and turns them into guide map
 * pixels and settings lines. The engine holds the numbers in metres, texts holds what the edits
 * show, and each change goes one way: an edit is stored as text, read back into the engine, and
 * the dependent texts are written from there. A drag starts at the engine instead. guide makes the
 * view that selectBox and the caller's drag scale rely on.
 */
#include "raster_tools/p_extractPage.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "raster_tools/p_clipBox.h"
#include "raster_tools/p_extract.h"

namespace {

int roundi(double v) { return static_cast<int>(std::nearbyint(v)); }

std::string word(const std::string& group, const std::string& term) { return os ? os->wd(group, term) : term; }

std::string number(double v) { return Tos::DoubleToStringUK(v, 6); }

bool isCorner(TmergeEdit e) {
    return e == TmergeEdit::minX || e == TmergeEdit::minY || e == TmergeEdit::maxX || e == TmergeEdit::maxY;
}

}  // namespace

// With width 400, centrex 1000 and mpp 2, x = 1100 gives 200 + 50 = 250. y is subtracted, as the
// map runs up and pixels run down. mpp must not be 0, which guide ensures when drawsTiles is set.
void TguideView::toPixel(double x, double y, int& px, int& py) const {
    px = roundi(width / 2.0 + (x - centrex) / mpp);
    py = roundi(height / 2.0 - (y - centrey) / mpp);
}

plat::Rect TguideView::box(double x1, double y1, double x2, double y2) const {
    plat::Rect r;
    toPixel(x1, y2, r.left, r.top);
    toPixel(x2, y1, r.right, r.bottom);
    return r;
}

// ---------------------------------------------------------------- edits

std::string TmergePageState::length(double value) const { return units->LinearDim(value, 2); }

double TmergePageState::metres(TmergeEdit e) const { return units->LinearValue(text(e)); }

void TmergePageState::writeCentreAndSize() {
    setText(TmergeEdit::centreX, length(mg.centrex));
    setText(TmergeEdit::centreY, length(mg.centrey));
    setText(TmergeEdit::width, length(mg.extentx));
    setText(TmergeEdit::height, length(mg.extenty));
}

void TmergePageState::writeCorners() {
    setText(TmergeEdit::minX, length(mg.left()));
    setText(TmergeEdit::minY, length(mg.bottom()));
    setText(TmergeEdit::maxX, length(mg.right()));
    setText(TmergeEdit::maxY, length(mg.top()));
}

void TmergePageState::writeAll() {
    writeCentreAndSize();
    writeCorners();
    setText(TmergeEdit::spacing, Tos::DoubleToStringUK(mg.spacing, 6));
}

// In metres, an extent of 1234.5678 is shown as 1234.57 and becomes 1234.57 in the engine, so that
// the extract has the size the user sees.
void TmergePageState::readShownExtent() {
    mg.extentx = metres(TmergeEdit::width);
    mg.extenty = metres(TmergeEdit::height);
}

void TmergePageState::edited(TmergeEdit e, const std::string& value) {
    // Stored first, because metres() below reads the texts and must find the new value.
    setText(e, value);
    if (e == TmergeEdit::spacing) {
        double spacing = 0;
        mg.spacing = (os ? os->StrToDouble(value, spacing) : Tos::StrToDoubleUK(value, spacing)) ? spacing : 0;
        return;
    }
    if (isCorner(e)) {
        // All four corners are read, not just the changed one. Min X 100 and max X 400 give an
        // extent of 300 and a centre of 250.
        const double x1 = metres(TmergeEdit::minX), y1 = metres(TmergeEdit::minY);
        const double x2 = metres(TmergeEdit::maxX), y2 = metres(TmergeEdit::maxY);
        mg.extentx = x2 - x1, mg.extenty = y2 - y1;
        mg.centrex = (x1 + x2) / 2, mg.centrey = (y1 + y2) / 2;
        writeCentreAndSize();
        return;
    }
    mg.centrex = metres(TmergeEdit::centreX), mg.centrey = metres(TmergeEdit::centreY);
    mg.extentx = metres(TmergeEdit::width), mg.extenty = metres(TmergeEdit::height);
    writeCorners();
}

// ---------------------------------------------------------------- tiles

bool TmergePageState::hasSources() const { return mg.filelist.count() > 0; }

std::string TmergePageState::fileStr() const {
    const int n = mg.filelist.count();
    const std::string count = n == 0   ? word("general", "No files found")
                              : n == 1 ? word("general", "1 file found")
                                       : std::to_string(n) + " " + word("general", "files found");
    return count + " (*." + mg.ext + ")";
}

void TmergePageState::refreshTiles(bool recentre) {
    mg.RefreshTiles();
    if (!hasSources()) return;
    if (recentre) {
        mg.centrex = (mg.minx + mg.maxx) / 2;
        mg.centrey = (mg.miny + mg.maxy) / 2;
    }
    // The texts must be written before the extent is read back, or old texts would overwrite the
    // engine's extent.
    writeAll();
    readShownExtent();
}

// ---------------------------------------------------------------- raster size

bool TmergePageState::sizeAllowed(double limit) const {
    if (mg.fileclass != mergeClass::raster) return true;
    if (!hasSources() || !(mg.mp > 0)) return false;
    // The limit itself is already too much. At 1 m a pixel, 6000 m by 6000 m needs 108000000,
    // which a limit of 104857600 refuses.
    return limit > (mg.extentx / mg.mp) * (mg.extenty / mg.mp) * 3;
}

std::string TmergePageState::pixelStr(double limit) const {
    if (mg.fileclass != mergeClass::raster || !(mg.mp > 0)) return {};
    const std::string pixels = " " + word("raster", "pixels");
    std::string s = std::to_string(roundi(mg.extentx / mg.mp)) + pixels + " x " +
                    std::to_string(roundi(mg.extenty / mg.mp)) + pixels;
    if (!sizeAllowed(limit)) s += " (" + word("raster", "too large") + ")";
    return s;
}

// ---------------------------------------------------------------- guide map

TguideView TmergePageState::guide(int width, int height) const {
    TguideView v;
    v.width = width, v.height = height;
    v.drawsTiles = hasSources() && width > 150 && height > 150;
    if (!v.drawsTiles) return v;
    const double usableW = width - 150, usableH = height - 150;
    v.mpp = std::max((mg.maxy - mg.miny) / usableH, (mg.maxx - mg.minx) / usableW);
    // A union without any size would give 0, and toPixel divides by mpp.
    if (!(v.mpp > 0)) v.mpp = 1;
    // Moves the union 50 pixels right and down from the middle. Of the 150 spare pixels each way
    // at least 125 then lie left and above, where the page writes its coordinates, and 25 right
    // and below.
    v.centrex = (mg.minx + mg.maxx) / 2 - 50 * v.mpp;
    v.centrey = (mg.miny + mg.maxy) / 2 + 50 * v.mpp;
    return v;
}

plat::Rect TmergePageState::selectBox(const TguideView& view) const {
    int cx = 0, cy = 0;
    view.toPixel(mg.centrex, mg.centrey, cx, cy);
    const int hw = roundi(mg.extentx / (2 * view.mpp)), hh = roundi(mg.extenty / (2 * view.mpp));
    return plat::Rect{cx - hw, cy - hh, cx + hw, cy + hh};
}

void TmergePageState::drag(int hit, int dxPixels, int dyPixels, double mpp) {
    if (hit <= 0) return;
    const double dx = dxPixels * mpp, dy = dyPixels * mpp;
    if (hit == clipHit::inside) {
        mg.centrex += dx;
        mg.centrey -= dy;
    } else {
        // The opposite edge stays put, because the centre moves by half of what the extent
        // changes. The east edge pulled 10 pixels at 2 m a pixel adds 20 m to the width and 10 m
        // to centre x. dy grows downwards, so a positive dy shrinks the north side.
        if (hit & clipHit::west) mg.centrex += dx / 2, mg.extentx -= dx;
        if (hit & clipHit::east) mg.centrex += dx / 2, mg.extentx += dx;
        if (hit & clipHit::north) mg.centrey -= dy / 2, mg.extenty -= dy;
        if (hit & clipHit::south) mg.centrey -= dy / 2, mg.extenty += dy;
    }
    writeCentreAndSize();
}

// ---------------------------------------------------------------- settings

void TmergePageState::section(TStringList& lines) const {
    lines.clear();
    lines.add("extract format=" + mg.ext);
    lines.add("source directory=" + mg.dir);
    lines.add("centre x=" + number(mg.centrex));
    lines.add("centre y=" + number(mg.centrey));
    lines.add("extent x=" + number(mg.extentx));
    lines.add("extent y=" + number(mg.extenty));
    if (mg.fileclass == mergeClass::terrain && mg.asContours) lines.add("contour spacing=" + number(mg.spacing));
    // No names are listed in this case; restoring reads the folder again and so picks up files
    // added since.
    if (mg.allFiles) {
        lines.add("files=all");
        return;
    }
    lines.add("files=" + std::to_string(mg.filelist.count()));
    for (int i = 0; i < mg.filelist.count(); ++i)
        lines.add("file " + std::to_string(i + 1) + "=" + Tos::ExtractFileName(mg.filelist[i]));
}
