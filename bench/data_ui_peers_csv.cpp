// The table view's CSV export of 1,000,000 rows x 10 columns from a synthetic owner beside
// Python's csv writer writing the same rows (made as it goes, as the owner makes them): texts,
// whole numbers, decimals, every seventh text holding the separator and every thirteenth a
// double quote. Processor time, best of three; both files are checked to be the same bytes.
// Run on one core:
//   taskset -c 6 build/rel/bench/data_ui_peers_csv
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "controls/i_Edit.h"
#include "data_ui/p_Table.h"
#include "platform/form.h"
#include "services_support.h"

namespace {

constexpr int kRows = 1000000, kCols = 10, kRuns = 3;

const char* const kPython = R"(
import csv, sys, time
start = time.process_time()
with open(sys.argv[1], "w", newline="", encoding="utf-8") as f:
    w = csv.writer(f)
    w.writerow(["c%d" % c for c in range(10)])
    for r in range(int(sys.argv[2])):
        w.writerow([("text %d, with comma" % r if r % 7 == 0 else 'say "%d"' % r if r % 13 == 0 else "text %d" % r)
                    if c % 3 == 0 else str(r * 10 + c) if c % 3 == 1 else "%d.25" % r for c in range(10)])
print("%.6f" % (time.process_time() - start))
)";

std::string cell(int r, int c) {
    if (c % 3 == 0) {
        if (r % 7 == 0) return "text " + std::to_string(r) + ", with comma";
        if (r % 13 == 0) return "say \"" + std::to_string(r) + "\"";
        return "text " + std::to_string(r);
    }
    if (c % 3 == 1) return std::to_string(r * 10 + c);
    return std::to_string(r) + ".25";
}

double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main() {
    OsScope services;
    double ours = 1e9, theirs = 1e9;
    const std::string file = services.path("ours.csv"), peer = services.path("python.csv"),
                      script = services.path("writer.py");
    std::ofstream(script) << kPython;
    {
        plat::Form form;
        form.setBounds(0, 0, 800, 600);
        TQVstrTable* table = new TQVstrTable(&form);
        table->setBounds(0, 0, 800, 600);
        Tcolumns columns;
        for (int c = 0; c < kCols; ++c) columns.Add(c % 3 == 0 ? 1 : c % 3 == 1 ? 3 : 6)->name = "c" + std::to_string(c);
        TStringList row;
        table->onNeedRow = [&](TObject*) {
            row.clear();
            for (int c = 0; c < kCols; ++c) row.add(cell(table->g->pendingrow, c));
            table->g->pendingList = &row;
        };
        table->setCols(&columns);
        table->setRows(kRows);
        for (int run = 0; run < kRuns; ++run) {
            const double start = processorSeconds();
            if (!table->SaveAsCSV(file)) return 1;
            ours = std::min(ours, processorSeconds() - start);
        }
    }
    for (int run = 0; run < kRuns; ++run) {
        const std::string command = "python3 " + script + " " + peer + " " + std::to_string(kRows);
        FILE* p = popen(command.c_str(), "r");
        double t = 0;
        if (!p || std::fscanf(p, "%lf", &t) != 1) return 1;
        pclose(p);
        theirs = std::min(theirs, t);
    }
    const bool same = bytesOf(file) == bytesOf(peer);
    std::printf("CSV export of %d rows x %d columns (processor seconds, best of %d)\n", kRows, kCols, kRuns);
    std::printf("  table view SaveAsCSV   %.3f\n  Python csv.writer      %.3f\n  ratio (Python / ours)  %.2f\n", ours,
                theirs, theirs / ours);
    std::printf("  files %s\n", same ? "identical" : "DIFFER");
    finalizeEdit();
    return same ? 0 : 1;
}
