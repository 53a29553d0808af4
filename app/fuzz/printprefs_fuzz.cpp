// The preferences "image dpi" and "page overlap" of any text (0, negative, huge, not numbers)
// through printpage with a recording printer and page: the first line is "image dpi", the
// second "page overlap", the third's first byte chooses the option (0, 1 or 2) and whether a
// file is written. After every job the printing flags, the live layer's print canvas and the
// map's view are back, the tiles are finite in number, and a kept overlap is below half the
// sheet. No crash, hang or sanitizer report.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/m_imagePrint.h"
#include "app/m_printRules.h"
#include "app/testing/print_recorders.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "project/p_preferences.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 1024;

// What the jobs keep between inputs: an A3 page, a printer of A4 paper capped at 30 dpi.
struct Tstage {
    Tproject project;
    Tmap map{&project};
    TQVini store;
    Tpreferences prefs{store};
    RecordingPrinter printer;
    RecordingPage page{&map};
    TimagePrint jobs{map, nullptr, printer};
    Tstage() {
        printer.maxDpi = 30;
        page.width = 297;
        page.height = 420;
        jobs.page = &page;
        preferences = &prefs;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    dropReports();
    static Tstage* stage = new Tstage;  // kept for the run
    const std::vector<std::string> lines = fuzzLines(bytes);
    const auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    stage->store.writestring("preferences", "image dpi", line(0));
    stage->store.writestring("preferences", "page overlap", line(1));
    const std::uint8_t choice = line(2).empty() ? 0 : static_cast<std::uint8_t>(line(2)[0]);
    const int option = choice % 3;
    const std::filesystem::path folder = freshFuzzFolder();
    const std::string file = option == 0 && choice & 4 ? (folder / "page.bmp").string() : std::string();

    Tview& view = *stage->map.view;
    view.neatScale = false;
    view.setppmm(4);
    view.setmp(1);
    view.centrex = view.centrey = 100;
    stage->printer.printedPages.clear();
    stage->printer.requested = 300 / 25.4;
    stage->jobs.printpage(option, file);

    fuzzCheck(!printing && !isPrinting, "a printing flag left raised");
    fuzzCheck(stage->map.liveLayer->printCv == nullptr, "the live layer's print canvas left set");
    fuzzCheck(view.ppmm() == 4 && view.mp() == 1 && view.centrex == 100, "the map's view not restored");
    fuzzCheck(stage->printer.printedPages.size() <= 4, "more sheets than an A3 page takes on A4");
    const double kept = pageOverlap(stage->prefs.read("page overlap", "10"), 210, 297);
    fuzzCheck(std::isfinite(kept) && kept >= 0 && kept < 105, "an overlap of half the sheet or more");
    return 0;
}
