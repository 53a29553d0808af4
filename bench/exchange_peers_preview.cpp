// The file picker's preview beside GDAL's summaries of the same files: a shapefile, a DXF
// drawing and a KML file of about 10 MB each, and a tiled, deflated TIFF of 10,000 x 10,000
// pixels, each previewed by the panel at 400 x 300 pixels (the picker's 20 ms delay left
// out), against ogrinfo -al -so and gdalinfo -stats run on the same file as children. Wall
// time, best of three; the aim is 300 ms a preview. Run on one core:
//   taskset -c 5 build/release/bench/exchange_peers_preview [megabytes]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/p_dxf.h"
#include "exchange/p_shp.h"
#include "exchange/p_vecFile.h"
#include "exchange/p_vecFile_panel.h"
#include "gdal_shell_support.h"
#include "platform/bitmap.h"
#include "platform/tiff_writer.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kRuns = 3;
constexpr int kVertices = 20;  // of each line

double msOf(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class Task>
double bestMs(Task&& task) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        task();
        best = std::min(best, msOf(start));
    }
    return best;
}

// Lines of kVertices vertices wandering over a national grid's square, with a name each.
void makeLines(TgobArray& g, int count) {
    g.addColumn("name", "", 1);
    unsigned seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFF; };
    for (int i = 0; i < count; ++i) {
        Txyvalues line;
        double x = 400000 + next() * 3.0, y = 200000 + next() * 3.0;
        for (int v = 0; v < kVertices; ++v) {
            line.push_back({x, y});
            x += static_cast<double>(next() % 200) - 100;
            y += static_cast<double>(next() % 200) - 100;
        }
        const int at = g.add(2, line);
        g.getItem(at)->setcol(0, "line " + std::to_string(i));
    }
    g.updateBounds();
}

using Twrite = bool (*)(TgobArray&, const std::string&);

bool writeShp(TgobArray& g, const std::string& name) { return TwriteSHP().Write(g, name); }
bool writeDxf(TgobArray& g, const std::string& name) { return TwriteDXF().write(g, name); }
bool writeKml(TgobArray& g, const std::string& name) { return TwriteKml().write(g, name); }

// A file of about `bytes` written by the writer: a sample sets the number of lines.
std::string writeSized(const OsScope& services, const char* ext, Twrite write, double bytes) {
    const std::string sample = services.path(std::string("sample.") + ext);
    TgobArray small;
    makeLines(small, 200);
    if (!write(small, sample)) return "";
    const double perLine = static_cast<double>(std::filesystem::file_size(sample)) / 200;
    const std::string name = services.path(std::string("preview.") + ext);
    TgobArray g;
    makeLines(g, static_cast<int>(bytes / perLine));
    return write(g, name) ? name : "";
}

// A grey image of 10,000 x 10,000 pixels, a pattern with noise, as 256-pixel tiles deflated
// (an 80 MiB file is the largest the preview opens): written in strips, tiled by GDAL.
std::string tiledTiff(const OsScope& services) {
    const int size = 10000, band = 500;
    const std::string strips = services.path("strips.tif"), tiled = services.path("preview.tif");
    std::vector<int> grey(256);
    for (int i = 0; i < 256; ++i) grey[i] = i * 0x010101;
    plat::TiffStripWriter writer;
    if (!writer.open(strips, size, size, plat::PixelFormat::pf8bit, grey)) return "";
    plat::Bitmap rows(size, band);
    rows.setPixelFormat(plat::PixelFormat::pf8bit);
    rows.setColourTable(grey);
    unsigned seed = 7;
    for (int top = 0; top < size; top += band) {
        for (int y = 0; y < band; ++y) {
            std::uint8_t* line = rows.scanLine(y);
            for (int x = 0; x < size; ++x) {
                seed = seed * 1103515245u + 12345u;
                line[x] = static_cast<std::uint8_t>(((x / 40) ^ ((top + y) / 40)) * 8 + (seed >> 28));
            }
        }
        if (!writer.writeRows(rows, band)) return "";
    }
    std::string output;
    if (!writer.close() ||
        !runShell("gdal_translate -q -expand gray -co TILED=YES -co COMPRESS=DEFLATE " + strips + " " + tiled, output))
        return "";
    std::filesystem::remove(strips);
    return tiled;
}

void row(const std::string& file, const std::string& peerCommand, TfilePreview& panel) {
    const double ours = bestMs([&] { panel.setFilename(file); });
    const bool shown = panel.valid() && panel.message().empty();
    double peer = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        std::string output;
        const auto start = std::chrono::steady_clock::now();
        if (!runShell(peerCommand + " > /dev/null", output)) {
            std::printf("%s failed: %s\n", peerCommand.c_str(), output.c_str());
            return;
        }
        peer = std::min(peer, msOf(start));
    }
    const double mb = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    std::printf("%-10s %7.1f MB  preview %8.1f ms%s  %-22s %8.1f ms  ratio peer/ours %.2f (aim: 300 ms)\n",
                std::filesystem::path(file).extension().c_str(), mb, ours, shown ? "" : " (NOT SHOWN)",
                peerCommand.substr(0, peerCommand.find(' ', peerCommand.find(' ') + 1)).c_str(), peer, peer / ours);
}

}  // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    OsScope services;
    TfilePreview panel(nullptr);
    panel.setBounds(0, 0, 400, 300);
    const double bytes = megabytes * 1e6;
    const std::string shp = writeSized(services, "shp", writeShp, bytes);
    const std::string dxf = writeSized(services, "dxf", writeDxf, bytes);
    const std::string kml = writeSized(services, "kml", writeKml, bytes);
    const std::string tif = tiledTiff(services);
    std::string output;
    if (shp.empty() || dxf.empty() || kml.empty() || tif.empty()) {
        std::printf("the files could not be made: %s\n", output.c_str());
        return 1;
    }
    for (const std::string& file : {shp, dxf, kml}) row(file, "ogrinfo -al -so " + file, panel);
    row(tif, "gdalinfo -stats " + tif, panel);
    return 0;
}
