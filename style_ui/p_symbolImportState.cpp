// The symbol import dialog's choices: the view of the outlines, the insertion point and
// the targets of the new symbol.
#include "style_ui/p_symbolImportState.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "style/i_styleset.h"

namespace {

// Holds the fitted view, the insertion point and the grab state, and sends the symbol to its
// target. setDrawingSize() derives centre and scale from the outlines, and toPixel() and toWorld()
// depend on them, so it must run again whenever the outlines change. hover() records whether the
// marker is under the pointer, and dragTo() moves the insertion point only on that record.
constexpr int kMarkerSnap = 4;
constexpr double kMargin = 1.05;

bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    // The file system's answer counts first; the compared paths cover files that do not exist yet,
    // such as "a/../b" and "b".
    return std::filesystem::equivalent(a, b, ec) ||
           std::filesystem::absolute(a, ec).lexically_normal() == std::filesystem::absolute(b, ec).lexically_normal();
}

}  // namespace

void TsymbolImportState::setName(const std::string& text) {
    const std::string trimmed = Tos::Trim(text);
    if (!trimmed.empty()) ms.name = trimmed;
}

void TsymbolImportState::setDrawingSize(int w, int h) {
    width = std::max(w, 1), height = std::max(h, 1);
    double x1, y1, x2, y2;
    ms.bounds(x1, y1, x2, y2);
    centreX = (x1 + x2) / 2, centreY = (y1 + y2) / 2;
    // The tighter direction sets the scale. Outlines of 1000 x 200 units in 500 x 400 pixels give
    // max(0.5, 2) * 1.05 = 2.1, so the width takes about 476 pixels.
    unitsPerPixel = std::max((y2 - y1) / height, (x2 - x1) / width) * kMargin;
    // Written as a negation so that NaN is caught too; a single point gives 0, which would break
    // the division in toPixel().
    if (!(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel)) unitsPerPixel = 1;
}

void TsymbolImportState::toPixel(double x, double y, double& px, double& py) const {
    px = width / 2.0 + (x - centreX) / unitsPerPixel;
    py = height / 2.0 - (y - centreY) / unitsPerPixel;
}

void TsymbolImportState::toWorld(double px, double py, double& x, double& y) const {
    x = centreX + (px - width / 2.0) * unitsPerPixel;
    y = centreY + (height / 2.0 - py) * unitsPerPixel;
}

bool TsymbolImportState::hover(int px, int py) {
    double mx, my;
    toPixel(ms.x0, ms.y0, mx, my);
    hit = !ms.empty() && std::abs(px - mx) <= kMarkerSnap && std::abs(py - my) <= kMarkerSnap;
    return hit;
}

bool TsymbolImportState::dragTo(int px, int py) {
    if (!hit) return false;
    toWorld(px, py, ms.x0, ms.y0);
    return true;
}

double TsymbolImportState::previewUnitsPerPixel(int side) const {
    if (ms.empty() || side <= 0) return 0;
    double x1, y1, x2, y2;
    ms.bounds(x1, y1, x2, y2);
    const double e = std::max({ms.x0 - x1, x2 - ms.x0, ms.y0 - y1, y2 - ms.y0});
    return e > 0 ? e / (side / 2.0) : 0;
}

bool TsymbolImportState::addToSet(Tstylesetrec* set) {
    if (!set) {
        reportError(os->wd("styles", "There is no style set to add the symbol to"));
        return false;
    }
    return ms.saveTo(*set);
}

bool TsymbolImportState::addTo(int entry) {
    // A callback that is not set counts as a missing set and is reported.
    if (entry == kProjectEntry) return addToSet(projectSet ? projectSet() : nullptr);
    if (entry == kLiveEntry) return addToSet(liveSet ? liveSet() : nullptr);
    return false;
}

bool TsymbolImportState::addToFile(const std::string& filename) {
    if (projectFile && projectSet && sameFile(filename, projectFile())) return addToSet(projectSet());
    return ms.saveTo(filename);
}
