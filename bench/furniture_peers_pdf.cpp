// BMtoPDF of an A4 page at 600 dpi (4961 x 7016 pixels) beside cairo's PDF surface writing
// the same image, printed as a table (aim: at most 1.1 times cairo's processor time; peak
// memory above the page bitmap at most the raw rows and the compressed stream). The page is
// a map-like drawing: white paper, filled polygons, lines and a graded band.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "furniture/i_PDF.h"
#include "peers_support.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "services_support.h"

namespace {

constexpr int kRuns = 5;
constexpr int kWidth = 4961, kHeight = 7016;
constexpr double kWidthMm = 210;

plat::Bitmap mapPage() {
    plat::Bitmap page(kWidth, kHeight);
    page.setPixelFormat(plat::PixelFormat::pf24bit);
    page.fill(0xFFFFFF);
    plat::Canvas canvas(page);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, kWidth), y(0, kHeight), colour(0, 0xFFFFFF);
    for (int i = 0; i < 400; ++i) {
        const int cx = x(random), cy = y(random);
        canvas.setBrushColour(colour(random) | 0x808080);
        canvas.polygon({{cx, cy}, {cx + 300, cy + 40}, {cx + 250, cy + 380}, {cx - 60, cy + 200}});
    }
    canvas.setPenWidth(4);
    for (int i = 0; i < 2000; ++i) {
        canvas.setPenColour(colour(random) & 0x7F7F7F);
        canvas.polyline({{x(random), y(random)}, {x(random), y(random)}});
    }
    // A graded band, as a hill-shaded raster would give.
    for (int row = 6000; row < 6800; ++row) {
        std::uint8_t* p = page.scanLine(row);
        for (int col = 0; col < kWidth; ++col, p += 3) p[0] = p[1] = p[2] = std::uint8_t((col * 7 + row * 3) & 0xFF);
    }
    return page;
}

// The page as cairo's image: 32 bits a pixel, the fourth byte unused.
cairo_surface_t* cairoImage(const plat::Bitmap& page) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < kHeight; ++row) {
        const std::uint8_t* from = page.scanLine(row);
        auto* to = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(row) * stride);
        for (int col = 0; col < kWidth; ++col, from += 3) to[col] = from[0] | from[1] << 8 | std::uint32_t(from[2]) << 16;
    }
    cairo_surface_mark_dirty(image);
    return image;
}

void cairoPdf(cairo_surface_t* image, const std::string& file) {
    const double points = kWidthMm / 25.4 * 72, scale = points / kWidth;
    cairo_surface_t* pdf = cairo_pdf_surface_create(file.c_str(), points, kHeight * scale);
    cairo_t* cr = cairo_create(pdf);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
}

// The fastest of the runs and the highest peak memory each run added to what was resident.
template <class Task>
Tmeasure bestAbove(Task&& task) {
    Tmeasure best{1e300, 0};
    for (int i = 0; i < kRuns; ++i) {
        resetPeakResident();
        const double before = peakResidentMiB();
        const double start = processSeconds();
        task();
        best.seconds = std::min(best.seconds, processSeconds() - start);
        best.peakMiB = std::max(best.peakMiB, peakResidentMiB() - before);
    }
    return best;
}

}  // namespace

int main() {
    OsScope scope;
    const plat::Bitmap page = mapPage();
    cairo_surface_t* image = cairoImage(page);
    const std::string ours = scope.path("ours.pdf"), theirs = scope.path("cairo.pdf");
    bool written = true;
    const Tmeasure our = bestAbove([&] {
        TPDF pdf;
        written = pdf.BMtoPDF(page, kWidthMm, ours) && written;
    });
    const Tmeasure cairo = bestAbove([&] { cairoPdf(image, theirs); });
    cairo_surface_destroy(image);
    if (!written) std::printf("BMtoPDF failed\n");
    const double raw = double(kWidth) * 3 * kHeight / 1048576, stream = double(std::filesystem::file_size(ours)) / 1048576;
    printSideBySide("BMtoPDF, A4 at 600 dpi (aim ratio >= 0.91)", our, "cairo pdf", cairo);
    std::printf("%-44s raw rows %.1f MiB + compressed %.1f MiB = %.1f MiB; ours added %.1f MiB, cairo %.1f MiB\n",
                "peak memory above the page", raw, stream, raw + stream, our.peakMiB, cairo.peakMiB);
    std::printf("%-44s ours %.1f MiB, cairo %.1f MiB\n", "file size", stream,
                double(std::filesystem::file_size(theirs)) / 1048576);
    return 0;
}
