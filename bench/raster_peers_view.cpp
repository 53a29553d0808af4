// The raster manager drawing a 1920 x 1080 view of a 20,000 x 20,000 tiled RGB TIFF (one
// tile of the cache) at 1:1, reduced 8 times and turned 30 degrees, beside gdal_translate
// reading the same source window into as many pixels as we draw (-srcwin ... -outsize 1920
// 1080 -r average; for the turned view the square on its diagonal, 2203 x 2203, which we
// draw before turning it); and convertFile of a BMP to TIFF beside gdal_translate, and of a
// TIFF to TIFF beside tiffcp, alone and with its file then flushed to the disk as our save
// flushes its own, 10,000 and 5,000 pixels square. Aims: 50 ms at 1:1, the reduced view no
// slower than GDAL, the conversions within 1.5 times GDAL. The tile reads only the tiles a view covers, so the same views of a
// 5,000 x 5,000 TIFF should take about as long as those of the large one.
//   taskset -c 3 build/release/bench/raster_peers_view
// The inputs are made once (a few GB under the temporary folder) and deleted at the end of
// the run. Each peer run is one child process timed whole (startup_ms: one run doing
// nothing); its rows carry ours_over_peer, our time of the same case over theirs, and the
// child's peak memory (peer_peak_MiB); ours carry the peak above what was resident before
// (peak_MiB). The conversions' rows also carry the processor time, user and system, of a
// run (cpu_ms: ours of the call alone, the peer's of its child process). Reports are
// recorded, not shown; the first one fails our row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/process.h"
#include "raster/i_BitMan.h"
#include "gdal_shell_support.h"
#include "services_support.h"

namespace {

constexpr int kViewW = 1920, kViewH = 1080;
constexpr int kWhite = 0xFFFFFF;

// The inputs, made once from a 256 x 256 gradient of our own, enlarged by gdal_translate:
// per view size a tiled TIFF, per conversion size a BMP and a striped TIFF. The reports of
// the run are recorded while they live.
class BenchInputs : public OsScope {
public:
    static constexpr int kViewSides[] = {20000, 5000};
    static constexpr int kConversionSides[] = {10000, 5000};

    BenchInputs() {
        formerReporter = setReporter([this](const Treport& r) {
            reports.push_back(r.text);
            return false;
        });
        dir = path("made") + "/";
        std::filesystem::create_directories(dir);
        plat::Bitmap seed(256, 256);
        seed.setPixelFormat(plat::PixelFormat::pf24bit);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) seed.setPixel(x, y, x | y << 8 | ((x + y) / 2) << 16);
        TBitmapRead writer;
        if (!writer.saveAs(seed, dir + "seed.bmp")) {
            error = "seed: " + writer.err();
            return;
        }
        std::string commands = "cd '" + dir + "'\n";
        for (int side : kViewSides)
            commands += "gdal_translate -q -r nearest -outsize " + std::to_string(side) + " " + std::to_string(side) +
                        " -co TILED=YES seed.bmp " + view(side) + "\n";
        for (int side : kConversionSides) {
            const std::string size = std::to_string(side) + " " + std::to_string(side);
            commands += "gdal_translate -q -r nearest -outsize " + size + " -of BMP seed.bmp " + bmp(side) + "\n" +
                        "gdal_translate -q -r nearest -outsize " + size + " seed.bmp " + tif(side) + "\n";
        }
        ok = runShell(commands, error);
    }
    ~BenchInputs() {
        freeBitman();  // before the services go
        setReporter(formerReporter);
    }

    std::string view(int side) const { return dir + "view" + std::to_string(side) + ".tif"; }
    std::string bmp(int side) const { return dir + "c" + std::to_string(side) + ".bmp"; }
    std::string tif(int side) const { return dir + "c" + std::to_string(side) + ".tif"; }

    bool ok = false;
    std::string dir, error;
    std::map<std::string, double> oursMs;  // our mean time of each case, for the peers' rows
    std::vector<std::string> reports;

private:
    Treporter formerReporter;
};

BenchInputs& inputs() {
    static const std::unique_ptr<BenchInputs> made = std::make_unique<BenchInputs>();
    return *made;
}

// Fails the row with the first report since `since`; false when there is none.
bool failedByReport(benchmark::State& state, std::size_t since) {
    const std::vector<std::string>& reports = inputs().reports;
    if (reports.size() <= since) return false;
    state.SkipWithError(("reported: " + reports[since]).c_str());
    return true;
}

struct ViewCase {
    std::string name;
    int side;   // of the image
    double mp;  // source pixels a view pixel
    double rotation;
};

std::vector<ViewCase> viewCases() {
    std::vector<ViewCase> cases;
    for (int side : BenchInputs::kViewSides) {
        const std::string size = "/" + std::to_string(side);
        cases.push_back({"1:1" + size, side, 1, 0});
        cases.push_back({"reduced8" + size, side, 8, 0});
        cases.push_back({"turned30" + size, side, 1, 30});
    }
    return cases;
}

// The source pixels our manager reads for the view, held to the image: the view's box, the
// square on its diagonal when turned.
plat::Rect sourceWindow(const ViewCase& c) {
    const int diagonal = 2203;  // round(hypot(1920, 1080))
    const int w = int((c.rotation != 0 ? diagonal : kViewW) * c.mp);
    const int h = int((c.rotation != 0 ? diagonal : kViewH) * c.mp);
    const int left = std::max(0, (c.side - w) / 2), top = std::max(0, (c.side - h) / 2);
    return {left, top, std::min(c.side, left + w), std::min(c.side, top + h)};
}

// A white 1920 x 1080 screen and the view onto it, centred on the image.
struct Screen {
    explicit Screen(const ViewCase& c) : bitmap(kViewW, kViewH) {
        bitmap.setPixelFormat(plat::PixelFormat::pf24bit);
        canvas = std::make_unique<plat::Canvas>(bitmap);
        view.canvas = canvas.get();
        view.box = {0, 0, kViewW, kViewH};
        view.centrex = view.centrey = c.side / 2.0;
        view.rotation = c.rotation;
        view.setmp(c.mp);
    }
    plat::Bitmap bitmap;
    std::unique_ptr<plat::Canvas> canvas;
    Tview view;
};

void OurView(benchmark::State& state, const ViewCase& c) {
    BenchInputs& made = inputs();
    if (!made.ok) return state.SkipWithError(("inputs not made: " + made.error).c_str());
    Screen screen(c);
    TbitMan& man = sharedBitman();
    Ttile* tile = man.find(man.findOrAdd(made.view(c.side)));
    const std::size_t reported = made.reports.size();
    double total = 0;
    for (auto _ : state) {
        screen.canvas->setBrushColour(kWhite);
        screen.canvas->fillRect(screen.view.box);
        const auto start = std::chrono::steady_clock::now();
        man.RenderBitmap(screen.view, *tile, true);
        const double ms = msSince(start);
        if (failedByReport(state, reported)) return;
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    // The centre is covered by the image.
    if (screen.bitmap.pixel(kViewW / 2, kViewH / 2) == kWhite)
        return state.SkipWithError(("the view was not drawn: " + tile->err()).c_str());
    made.oursMs[c.name] = total / double(state.iterations());
}

double gdalStartupMs(benchmark::State& state) {
    double ms = 0;
    timedShell(state, "gdal_translate --version > /dev/null", ms);
    return ms;
}

// tiffcp run to its usage text alone.
double tiffcpStartupMs(benchmark::State& state) {
    double ms = 0;
    timedShell(state, "tiffcp > /dev/null 2>&1 || true", ms);
    return ms;
}

void peerCounters(benchmark::State& state, const std::string& name, double startupMs, double total) {
    state.counters["startup_ms"] = startupMs;
    const auto ours = inputs().oursMs.find(name);
    if (ours != inputs().oursMs.end() && total > 0)
        state.counters["ours_over_peer"] = ours->second / (total / double(state.iterations()));
}

// Times the peer's shell command, one run an iteration, beside the case of ours.
void timePeer(benchmark::State& state, const std::string& name, const std::string& command) {
    const double startup = gdalStartupMs(state);
    double total = 0, ms = 0;
    for (auto _ : state) {
        if (!timedShell(state, command, ms)) return;
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    peerCounters(state, name, startup, total);
}

void GdalView(benchmark::State& state, const ViewCase& c) {
    const BenchInputs& made = inputs();
    if (!made.ok) return state.SkipWithError(("inputs not made: " + made.error).c_str());
    const plat::Rect w = sourceWindow(c);
    const std::string command =
        "cd '" + made.dir + "'\ngdal_translate -q -srcwin " + std::to_string(w.left) + " " + std::to_string(w.top) +
        " " + std::to_string(w.width()) + " " + std::to_string(w.height()) + " -outsize " +
        std::to_string(int(w.width() / c.mp)) + " " + std::to_string(int(w.height() / c.mp)) + " -r average '" +
        made.view(c.side) + "' gdal_view.tif";
    timePeer(state, c.name, command);
}

struct ConversionCase {
    const char* name;
    bool fromBmp;
    int side;
};

// This process's processor time so far, user and system, in milliseconds.
double processorMs() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 +
           double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) * 1e-3;
}

std::string sourceOf(const ConversionCase& c) {
    return c.fromBmp ? inputs().bmp(c.side) : inputs().tif(c.side);
}

void OurConversion(benchmark::State& state, const ConversionCase& c) {
    BenchInputs& made = inputs();
    if (!made.ok) return state.SkipWithError(("inputs not made: " + made.error).c_str());
    const std::string target = made.dir + "ours.tif";
    const std::size_t reported = made.reports.size();
    double total = 0, peakMiB = 0, cpuMs = 0;
    for (auto _ : state) {
        resetPeakResident();
        const double before = residentMiB(), cpuBefore = processorMs();
        const auto start = std::chrono::steady_clock::now();
        const bool converted = sharedBitman().convertFile(sourceOf(c), target);
        const double ms = msSince(start);
        cpuMs += processorMs() - cpuBefore;
        peakMiB = std::max(peakMiB, peakResidentMiB() - before);
        std::filesystem::remove(target);
        std::filesystem::remove(made.dir + "ours.tfw");
        if (failedByReport(state, reported)) return;
        if (!converted) return state.SkipWithError(("convertFile: " + sharedBitman().err()).c_str());
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    made.oursMs[c.name] = total / double(state.iterations());
    state.counters["peak_MiB"] = peakMiB;
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
}

// With `flushed`, the peer's file is then flushed to the disk (sync FILE), as our save
// flushes its temporary before the rename.
void PeerConversion(benchmark::State& state, const ConversionCase& c, bool flushed) {
    const BenchInputs& made = inputs();
    if (!made.ok) return state.SkipWithError(("inputs not made: " + made.error).c_str());
    const std::string command = "cd '" + made.dir + "'\n" +
                                (c.fromBmp ? "gdal_translate -q -of GTiff '" : "tiffcp '") + sourceOf(c) +
                                "' peer.tif" + (flushed ? " && sync peer.tif" : "");
    const double startup = c.fromBmp ? gdalStartupMs(state) : tiffcpStartupMs(state);
    double total = 0, cpuMs = 0;
    for (auto _ : state) {
        std::string output;
        TchildUse use;
        const auto start = std::chrono::steady_clock::now();
        const bool ran = runMeasuredShell(command, output, use);
        const double ms = msSince(start);
        std::filesystem::remove(made.dir + "peer.tif");
        if (!ran) return state.SkipWithError(("peer failed: " + output).c_str());
        state.SetIterationTime(ms / 1000);
        total += ms, cpuMs += use.seconds * 1e3;
        state.counters["peer_peak_MiB"] = std::max<double>(state.counters["peer_peak_MiB"], use.peakMiB);
    }
    peerCounters(state, c.name, startup, total);
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
}

const ConversionCase kConversions[] = {
    {"bmp_to_tiff/10000", true, 10000},
    {"tiff_to_tiff/10000", false, 10000},
    {"bmp_to_tiff/5000", true, 5000},
    {"tiff_to_tiff/5000", false, 5000},
};

// Each case ours first, then the peer's row with the ratio.
const bool registered = [] {
    for (const ViewCase& c : viewCases()) {
        benchmark::RegisterBenchmark(("View/ours/" + c.name).c_str(), OurView, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("View/gdal/" + c.name).c_str(), GdalView, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    for (const ConversionCase& c : kConversions) {
        benchmark::RegisterBenchmark((std::string("Convert/ours/") + c.name).c_str(), OurConversion, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        for (const bool flushed : {false, true}) {
            if (flushed && c.fromBmp) continue;
            const std::string peer = c.fromBmp ? "gdal_translate/" : flushed ? "tiffcp_flushed/" : "tiffcp/";
            benchmark::RegisterBenchmark(("Convert/" + peer + c.name).c_str(), PeerConversion, c, flushed)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
    return true;
}();

}  // namespace
