// A gazetteer CSV of 1,000,000 locations ("x,y,name", every name quoted and holding a comma)
// imported beside Python's csv reading the same file into name=x,y,10000 lines. Processor
// time, best of three; both give the same number of entries. Run on one core:
//   taskset -c 6 build/rel/bench/settings_ui_peers_gazcsv
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "project/p_gaz.h"
#include "services_support.h"
#include "settings_ui/p_gazFiles.h"

namespace {

constexpr int kRows = 1000000, kRuns = 3;

const char* const kPython = R"(
import csv, sys, time
start = time.process_time()
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    r = csv.reader(f)
    next(r)
    entries = [row[2] + "=" + row[0] + "," + row[1] + ",10000" for row in r]
print("%.6f %d" % (time.process_time() - start, len(entries)))
)";

double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
    WidgetFreeScope services;
    const std::string file = services.path("places.csv"), script = services.path("read.py");
    {
        std::ofstream out(file, std::ios::binary);
        out << "x,y,name\r\n";
        for (int i = 0; i < kRows; ++i) out << i << ".50," << i * 2 << ".25,\"Place " << i << ", old\"\r\n";
        std::ofstream(script) << kPython;
    }
    double ours = 1e9, theirs = 1e9;
    int ourCount = 0, theirCount = 0;
    for (int run = 0; run < kRuns; ++run) {
        const double start = processorSeconds();
        Tgaz gaz;
        TStringList lines;
        gazReadLines(file, lines);
        int skipped = 0;
        const int group = gazImportCsv(gaz, lines, file, {0, 1, {2}}, skipped);
        ours = std::min(ours, processorSeconds() - start);
        ourCount = group >= 0 ? gaz.getgaz(group)->count() : -1;
        if (FILE* p = popen(("python3 '" + script + "' '" + file + "'").c_str(), "r")) {
            double seconds = 0;
            if (std::fscanf(p, "%lf %d", &seconds, &theirCount) == 2) theirs = std::min(theirs, seconds);
            pclose(p);
        }
    }
    std::printf("gazetteer CSV import of %d lines   ours %.3f s   Python csv %.3f s   ratio %.2f   entries %d / %d\n",
                kRows, ours, theirs, ours / theirs, ourCount, theirCount);
    return ourCount == theirCount ? 0 : 1;
}
