#include "raster/i_ecw_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "raster/i_BitCalibrate_tilename.h"
#include "raster/i_ecw_library.h"

namespace {

constexpr double kFeet = 0.3048;
constexpr int kBandsAsked = 3;  // the bands of a colour view

std::wstring widePath(const std::string& path) {
    const std::u32string points = utf8ToCodePoints(path);
    return std::wstring(points.begin(), points.end());
}

// Halves to the even neighbour, as every conversion of the program rounds, kept as a double
// so that windows far off the file compare before they become cell numbers.
double nearest(double v) { return std::nearbyint(v); }

}  // namespace

TecwView::TecwView() : TecwView(ecwDecoderLibrary()) {}

TecwView::TecwView(const TecwDecoder& decoder) : fpresent(decoder.present()), decoder(decoder) {}

TecwView::~TecwView() { clear(); }

void TecwView::clear() {
    if (view) decoder.closeview(view);  // a failed close leaves nothing to undo
    view = nullptr;
    FileInfo = nullptr;
    fname.clear();
    bandList.clear();
    BMProwL = bitdepth = fwidth = fheight = fRowL = wid = hei = 0;
    fx1 = fy1 = fx2 = fy2 = fmperp = 0;
    rowBuf.clear();
    calibrated = false;
    kx1 = ky1 = kx2 = ky2 = kmp = 0;
}

void TecwView::setname(const std::string& value) {
    clear();
    if (!fpresent) return;
    const std::wstring path = widePath(value);
    void* opened = nullptr;
    if (decoder.openView(path.c_str(), &opened, nullptr) != 0 || !opened) return;
    view = opened;
    TecwFileInfo* info = nullptr;
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    if (decoder.getview(view, &info) != 0 || !info || info->nSizeX > kMost || info->nSizeY > kMost ||
        std::int64_t(info->nBands) * info->nSizeX > kMost) {
        clear();
        return;
    }
    FileInfo = info;
    fname = value;
    calibrated = info->szProjection && *info->szProjection && std::strcmp(info->szProjection, "RAW") != 0;
    takeFileInfo();
    if (!calibrated) takeTileName();
}

double TecwView::unitFactor() const { return FileInfo->eCellSizeUnits == ecw::feetUnits ? kFeet : 1.0; }

void TecwView::takeFileInfo() {
    const TecwFileInfo& info = *FileInfo;
    // One index per band the view is asked for, so the decoder never reads past the list.
    bandList.resize(std::max<int>(kBandsAsked, info.nBands));
    std::iota(bandList.begin(), bandList.end(), 0u);
    fwidth = std::int32_t(info.nSizeX);
    fheight = std::int32_t(info.nSizeY);
    bitdepth = 8 * info.nBands;
    fRowL = info.nBands * fwidth;
    BMProwL = (fRowL + 3) / 4 * 4;
    const double f = unitFactor();
    fmperp = info.fCellIncrementX * f;
    fx1 = info.fOriginX * f;
    fy2 = info.fOriginY * f;
    fx2 = fx1 + info.nSizeX * info.fCellIncrementX * f;
    fy1 = fy2 - std::fabs(info.fCellIncrementY) * info.nSizeY * f;
}

void TecwView::takeTileName() {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (fwidth <= 0 || !tileNameBox(Tos::ExtractFilePrefix(fname), x1, y1, x2, y2)) return;
    kx1 = x1;
    ky1 = y1;
    kx2 = x2;
    ky2 = y2;
    kmp = (kx2 - kx1) / fwidth;
}

bool TecwView::worldBox(double& x1, double& y1, double& x2, double& y2, double& mp) const {
    if (!fname.empty() && calibrated) {
        x1 = fx1, y1 = fy1, x2 = fx2, y2 = fy2, mp = fmperp;
        return true;
    }
    if (kmp <= 0) return false;
    x1 = kx1, y1 = ky1, x2 = kx2, y2 = ky2, mp = kmp;
    return true;
}

bool TecwView::prepareView(int width, int height, double x1, double y1, double mp) {
    if (!view || width < 1 || height < 1 || !(mp > 0)) return false;
    const TecwFileInfo& info = *FileInfo;
    const double f = unitFactor();
    const double cellX = f * info.fCellIncrementX, cellY = f * std::fabs(info.fCellIncrementY);
    if (!(cellX > 0) || !(cellY > 0)) return false;
    // The window snapped to the target's grid.
    const double X1 = mp * nearest(x1 / mp);
    if (X1 >= fx2) return false;
    const double X2 = X1 + mp * width;
    if (X2 <= fx1) return false;
    const double Y1 = mp * nearest(y1 / mp);
    if (Y1 >= fy2) return false;
    const double Y2 = Y1 + mp * height;
    if (Y2 <= fy1) return false;
    // Its file cells, the first and the last inside the window (the decoder's corners are
    // both cells of the view), clamped to the file.
    const double left = std::max(0.0, nearest((X1 - fx1) / cellX));
    const double top = std::max(0.0, nearest((fy2 - Y2) / cellY));
    const double right = std::min(double(info.nSizeX) - 1, nearest((X2 - fx1) / cellX) - 1);
    const double bottom = std::min(double(info.nSizeY) - 1, nearest((fy2 - Y1) / cellY) - 1);
    if (left > right || top > bottom) return false;
    const double columns = right - left + 1, rows = bottom - top + 1;
    // Enlarging reads the file's own cells, which the caller stretches.
    const bool enlarging = mp < cellX || mp < cellY;
    const double viewWidth = enlarging ? columns : nearest(cellX * columns / mp);
    const double viewHeight = enlarging ? rows : nearest(cellY * rows / mp);
    if (viewWidth < 1 || viewHeight < 1) return false;
    if (decoder.setview(view, info.nBands, bandList.data(), std::uint32_t(left), std::uint32_t(top),
                        std::uint32_t(right), std::uint32_t(bottom), std::uint32_t(viewWidth),
                        std::uint32_t(viewHeight)) != 0)
        return false;
    wid = std::int32_t(viewWidth);
    hei = std::int32_t(viewHeight);
    rowBuf.assign(std::size_t(wid) * (info.bitDepth == ecw::fourBytes ? 4 : 3), 0);
    return true;
}

bool TecwView::getNextLine() {
    if (!view || rowBuf.empty()) return false;
    if (FileInfo->bitDepth != ecw::fourBytes) return decoder.readview(view, rowBuf.data()) == 0;
    if (decoder.readviewBGRA(view, reinterpret_cast<std::uint32_t*>(rowBuf.data())) != 0) return false;
    // Blue, green and red of each pixel close up; the fourth byte is dropped.
    for (std::size_t i = 0; i < std::size_t(wid); ++i) std::memmove(&rowBuf[3 * i], &rowBuf[4 * i], 3);
    return true;
}
