// DXF drawings beside GDAL and ezdxf: a drawing of a million LINEs and 100,000 LWPOLYLINEs
// of 10 vertices read by TReadDxf and the layer written back by TwriteDXF; beside ogr2ogr
// -f Memory reading the same drawing, ogr2ogr -f DXF writing it (which reads it too, so its
// reading is also taken off), and ezdxf reading it and writing the same entities for
// reference. Ours runs in this process, the peers as children timed from their resource use;
// processor seconds, best of three (ezdxf: one run). Run on one core:
//   taskset -c 5 build/release/bench/exchange_peers_dxf [lines] [polylines]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange/p_dxf.h"
#include "peers_support.h"
#include "services_support.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kRuns = 3;
constexpr int kPolylineVertices = 10;

void pair(std::string& out, const char* code, const std::string& value) {
    out += code;
    out += "\r\n";
    out += value;
    out += "\r\n";
}

std::string number(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", d);
    return buffer;
}

void writeDrawing(const std::string& file, int lines, int polylines) {
    std::string out;
    for (const char* text : {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  0", "ENDSEC", "  0", "SECTION",
                             "  2", "ENTITIES"})
        out += std::string(text) + "\r\n";
    for (int i = 0; i < lines; ++i) {
        const double x = 400000 + (i % 1000) * 10.5, y = 100000 + (i / 1000) * 10.25;
        pair(out, "  0", "LINE");
        pair(out, "100", "AcDbEntity");
        pair(out, "  8", i % 2 ? "Roads" : "Paths");
        pair(out, "100", "AcDbLine");
        pair(out, " 10", number(x));
        pair(out, " 20", number(y));
        pair(out, " 30", "0.0");
        pair(out, " 11", number(x + 7.5));
        pair(out, " 21", number(y + 3.25));
        pair(out, " 31", "0.0");
    }
    for (int i = 0; i < polylines; ++i) {
        const double cx = (i % 300) * 100.0, cy = (i / 300) * 100.0;
        pair(out, "  0", "LWPOLYLINE");
        pair(out, "100", "AcDbEntity");
        pair(out, "  8", "Fields");
        pair(out, "100", "AcDbPolyline");
        pair(out, " 90", std::to_string(kPolylineVertices));
        pair(out, " 70", "0");
        for (int v = 0; v < kPolylineVertices; ++v) {
            const double a = -2 * M_PI * v / kPolylineVertices;
            pair(out, " 10", number(cx + 40 * std::cos(a)));
            pair(out, " 20", number(cy + 40 * std::sin(a)));
        }
    }
    out += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    std::ofstream(file, std::ios::binary) << out;
}

void print(const char* task, const Tmeasure& ours, const char* peer, const Tmeasure& theirs, const char* aim) {
    printSideBySide(task, ours, peer, theirs);
    std::printf("%-44s (%s)\n", "", aim);
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const int polylines = argc > 2 ? std::stoi(argv[2]) : 100'000;
    const WidgetFreeScope scope;
    const std::string dir = scope.path("");
    const std::string drawing = scope.path("drawing.dxf"), written = scope.path("written.dxf");
    writeDrawing(drawing, lines, polylines);
    std::printf("drawing: %d LINEs, %d LWPOLYLINEs of %d vertices, %.1f MB\n", lines, polylines, kPolylineVertices,
                static_cast<double>(std::filesystem::file_size(drawing)) / 1e6);

    // Each run reads into a new layer, the last run's freed outside the timing (as a peer's
    // process ends without freeing its objects one by one).
    std::unique_ptr<TgobArray> layerRead;
    Tmeasure read{1e300, 0};
    for (int i = 0; i < kRuns; ++i) {
        auto fresh = std::make_unique<TgobArray>();
        resetPeakResident();
        const double start = processSeconds();
        TReadDxf reader(*fresh);
        reader.filename = drawing;
        reader.useOriginalUnits = true;
        reader.doImport();
        read.seconds = std::min(read.seconds, processSeconds() - start);
        read.peakMiB = std::max(read.peakMiB, peakResidentMiB());
        layerRead = std::move(fresh);
    }
    TgobArray& layer = *layerRead;
    std::printf("objects read: %d\n", layer.getcount());
    const Tmeasure write = bestOf(kRuns, [&] {
        TwriteDXF writer;
        writer.write(layer, written);
    });
    std::printf("written: %.1f MB\n", static_cast<double>(std::filesystem::file_size(written)) / 1e6);

    const Tmeasure gdalRead = peerBestOf(kRuns, "rm -rf '" + dir + "/mem'; ogr2ogr -f Memory '" + dir + "/mem' '" + drawing + "'");
    const Tmeasure gdalCopy = peerBestOf(kRuns, "rm -f '" + dir + "/copy.dxf'; ogr2ogr -f DXF '" + dir + "/copy.dxf' '" + drawing + "'");
    const Tmeasure gdalWrite{gdalCopy.seconds - gdalRead.seconds, gdalCopy.peakMiB};
    print("DXF read", read, "ogr2ogr Memory", gdalRead, "aim: ratio at least 1.5");
    print("DXF written", write, "ogr2ogr DXF", gdalWrite, "aim: ratio at least 1; theirs less their reading");
    print("DXF written", write, "ogr2ogr DXF", gdalCopy, "theirs with their reading");

    const std::string ezdxfRead = "/usr/bin/python3 -c 'import sys, ezdxf; ezdxf.readfile(sys.argv[1])' '" + drawing + "'";
    const std::string ezdxfWrite = std::string("/usr/bin/python3 - '") + dir + "/ez.dxf' " + std::to_string(lines) + " " +
                                   std::to_string(polylines) + " <<'EOF'\n"
                                   "import sys, math, ezdxf\n"
                                   "doc = ezdxf.new('R2000'); msp = doc.modelspace()\n"
                                   "for i in range(int(sys.argv[2])):\n"
                                   "    x, y = 400000 + (i % 1000) * 10.5, 100000 + (i // 1000) * 10.25\n"
                                   "    msp.add_line((x, y), (x + 7.5, y + 3.25), dxfattribs={'layer': 'Roads' if i % 2 else 'Paths'})\n"
                                   "for i in range(int(sys.argv[3])):\n"
                                   "    cx, cy = (i % 300) * 100.0, (i // 300) * 100.0\n"
                                   "    msp.add_lwpolyline([(cx + 40 * math.cos(-2 * math.pi * v / 10), cy + 40 * math.sin(-2 * math.pi * v / 10)) "
                                   "for v in range(10)], dxfattribs={'layer': 'Fields'})\n"
                                   "doc.saveas(sys.argv[1])\n"
                                   "EOF";
    print("DXF read", read, "ezdxf", peerBestOf(1, ezdxfRead), "reference");
    print("DXF written", write, "ezdxf", peerBestOf(1, ezdxfWrite), "reference (theirs builds the drawing too)");
    return 0;
}
