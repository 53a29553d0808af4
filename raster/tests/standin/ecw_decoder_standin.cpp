// Stands in for the ECW decoder library over the stand-in image files (raster/tests/standin_file.h).
// Built a second time without NCSReadViewLineBGRA (QV_STANDIN_LACKING) to stand for a
// library that lacks an entry point. qvStandinLastView tells the tests the last view set.
// A view's corner cells are both in it, as the decoder's are.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "raster/i_ecw_records.h"
#include "raster/tests/standin_file.h"

namespace {

struct StandinView {
    TstandinFile file;
    TecwFileInfo info;
    std::string projection;
    std::uint32_t left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0, row = 0;
    bool set = false;
};

std::uint32_t lastView[7];  // left, top, right, bottom, width, height, bands

std::uint8_t sample(const StandinView& v, std::uint32_t x, std::uint32_t y, int band) {
    if (band > 2 || v.file.pixels.empty()) return standinSample(x, y, band);
    const std::size_t at = (std::size_t(y) * v.info.nSizeX + x) * 3 + band;
    return at < v.file.pixels.size() ? v.file.pixels[at] : 0;
}

// The file pixel of pixel i of the view's next line; false past the view's last line.
bool nextLine(StandinView& v, std::uint32_t& y) {
    if (!v.set || v.row >= v.height) return false;
    y = v.top + std::uint32_t(std::uint64_t(v.row) * (v.bottom - v.top + 1) / v.height);
    ++v.row;
    return true;
}

std::uint32_t columnOf(const StandinView& v, std::uint32_t i) {
    return v.left + std::uint32_t(std::uint64_t(i) * (v.right - v.left + 1) / v.width);
}

}  // namespace

extern "C" {

TecwOpenFileViewFn NCSOpenFileViewW;
TecwCloseFileViewFn NCSCloseFileView;
TecwGetViewFileInfoFn NCSGetViewFileInfo;
TecwSetFileViewFn NCSSetFileView;
TecwReadViewLineBGRFn NCSReadViewLineBGR;
TecwReadViewLineBGRAFn NCSReadViewLineBGRA;

int NCSOpenFileViewW(const wchar_t* path, void** view, void*) {
    auto* v = new StandinView;
    if (!readStandinFile(std::filesystem::path(path).string(), "ECW", v->file)) {
        delete v;
        return 1;
    }
    const TstandinFile& f = v->file;
    v->projection = f.text("projection", "RAW");
    v->info.nSizeX = std::uint32_t(f.number("width", 0));
    v->info.nSizeY = std::uint32_t(f.number("height", 0));
    v->info.nBands = std::uint16_t(f.number("bands", 3));
    v->info.eCellSizeUnits = std::uint32_t(f.number("units", 1));
    v->info.fCellIncrementX = f.number("cellx", 1);
    v->info.fCellIncrementY = f.number("celly", -1);
    v->info.fOriginX = f.number("originx", 0);
    v->info.fOriginY = f.number("originy", 0);
    v->info.szProjection = v->projection.c_str();
    v->info.bitDepth = std::uint8_t(f.number("bitdepth", 24));
    *view = v;
    return 0;
}

int NCSCloseFileView(void* view) {
    delete static_cast<StandinView*>(view);
    return 0;
}

int NCSGetViewFileInfo(void* view, TecwFileInfo** info) {
    *info = &static_cast<StandinView*>(view)->info;
    return 0;
}

int NCSSetFileView(void* view, std::uint32_t bands, std::uint32_t* bandList, std::uint32_t left, std::uint32_t top,
                   std::uint32_t right, std::uint32_t bottom, std::uint32_t width, std::uint32_t height) {
    auto* v = static_cast<StandinView*>(view);
    for (std::uint32_t i = 0; i < bands; ++i)
        if (bandList[i] != i) return 2;
    const std::uint32_t got[7] = {left, top, right, bottom, width, height, bands};
    std::copy(std::begin(got), std::end(got), lastView);
    if (left > right || top > bottom || right >= v->info.nSizeX || bottom >= v->info.nSizeY || !width || !height)
        return 3;
    v->left = left, v->top = top, v->right = right, v->bottom = bottom, v->width = width, v->height = height;
    v->row = 0;
    v->set = true;
    return 0;
}

int NCSReadViewLineBGR(void* view, std::uint8_t* line) {
    auto* v = static_cast<StandinView*>(view);
    std::uint32_t y = 0;
    if (!nextLine(*v, y)) return 4;
    const bool grey = v->info.nBands == 1;
    for (std::uint32_t i = 0; i < v->width; ++i)
        for (int band = 0; band < 3; ++band) line[3 * i + band] = sample(*v, columnOf(*v, i), y, grey ? 0 : band);
    return 0;
}

#ifndef QV_STANDIN_LACKING
int NCSReadViewLineBGRA(void* view, std::uint32_t* line) {
    auto* v = static_cast<StandinView*>(view);
    std::uint32_t y = 0;
    if (!nextLine(*v, y)) return 4;
    auto* bytes = reinterpret_cast<std::uint8_t*>(line);
    for (std::uint32_t i = 0; i < v->width; ++i)
        for (int band = 0; band < 4; ++band) bytes[4 * i + band] = sample(*v, columnOf(*v, i), y, band);
    return 0;
}
#endif

// The last view asked for: left, top, right, bottom, width, height and band count.
void qvStandinLastView(std::uint32_t* out) { std::copy(std::begin(lastView), std::end(lastView), out); }
}
