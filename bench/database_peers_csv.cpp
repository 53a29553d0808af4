// A CSV file opened through the table front beside the sqlite3 shell's ".import --csv" of the
// same file into a fresh database: 125,000 and 1,250,000 rows (about 5 and 50 MB) of
// integers, reals and quoted texts with blanks. Each side runs in a process of its own, so
// that its peak resident memory is its own: ours is this program started again with --open,
// timing the front's opening of the file (every value parsed and stored in the copy), the
// shell is timed whole. Processor time (user and system), best of five; both copies are
// checked to hold the same sums afterwards. Run on one core:
//   taskset -c 6 build/rel/bench/database_peers_csv
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/i_sql_core.h"
#include "database/i_sqlite_base.h"
#include "database/i_sqlite_read.h"
#include "services_support.h"

namespace {

constexpr int kRuns = 5;
constexpr const char* kShell = "/usr/bin/sqlite3";
// The same sums over both copies: row count, the numbers, the texts' lengths.
constexpr const char* kSums =
    "SELECT count(*) || ' ' || sum(id) || ' ' || sum(x) || ' ' || sum(length(name)) || ' ' || "
    "sum(length(kind)) || ' ' || sum(n) FROM ";

// id, x, name, kind, n: integers, reals with fractions, quoted texts with blanks.
void writeCsv(const std::string& file, int rows) {
    std::ofstream out(file, std::ios::binary);
    std::string line;
    out << "id,x,name,kind,n\n";
    for (int i = 0; i < rows; ++i) {
        line = std::to_string(i) + "," + std::to_string(i) + ".25,\"road " + std::to_string(i) + "\"," +
               (i % 3 ? "lane" : "street") + "," + std::to_string(i % 97) + "\n";
        out << line;
    }
}

double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// The child's side of a run of ours: opens the file through the front and prints the
// processor seconds of the opening and the copy's sums.
int openThroughFront(const std::string& file) {
    const WidgetFreeScope scope;
    std::string sums;
    {
        const double start = processorSeconds();
        TsqlCore front;
        front.setname(file);
        const double used = processorSeconds() - start;
        if (front.rows() <= 0 || !front.getLR()) return 1;
        sums = front.getLR()->db->getstr(std::string(kSums) + "original");
        std::printf("%.6f %s\n", used, sums.c_str());
    }
    finalizeSqlite();
    return 0;
}

struct Trun {
    bool ok = false;
    double cpu = 0;  // processor seconds of the child, or those it printed
    double peakMb = 0;
    std::string output;
};

// Runs the program to its end with its output read, its processor time and peak resident
// memory taken from the system.
Trun run(const std::vector<std::string>& command) {
    Trun result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return result;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

struct Tbest {
    double cpu = 1e300;
    double peakMb = 0;
    std::string sums;
};

void keepBest(Tbest& best, double cpu, double peakMb) {
    best.cpu = std::min(best.cpu, cpu);
    best.peakMb = std::max(best.peakMb, peakMb);
}

bool oursBest(const std::string& self, const std::string& file, Tbest& best) {
    for (int i = 0; i < kRuns; ++i) {
        const Trun r = run({self, "--open", file});
        if (!r.ok) return false;
        const std::size_t blank = r.output.find(' ');
        keepBest(best, std::stod(r.output.substr(0, blank)), r.peakMb);
        best.sums = r.output.substr(blank + 1, r.output.find('\n') - blank - 1);
    }
    return true;
}

bool shellBest(const std::string& file, const std::string& db, Tbest& best) {
    for (int i = 0; i < kRuns; ++i) {
        std::filesystem::remove(db);
        const Trun r = run({kShell, db, ".import --csv " + file + " t"});
        if (!r.ok) return false;
        keepBest(best, r.cpu, r.peakMb);
    }
    const Trun sums = run({kShell, db, std::string(kSums) + "t"});
    best.sums = sums.output.substr(0, sums.output.find('\n'));
    return sums.ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--open") return openThroughFront(argv[2]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qv-peers-csv-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("CSV opened through the table front beside sqlite3 .import --csv (processor seconds, best of %d)\n",
                kRuns);
    std::printf("%9s %7s | %9s %8s | %9s %8s | %s\n", "rows", "MB", "ours s", "peak MB", "sqlite3 s", "peak MB",
                "ratio (sqlite3 / ours)");
    std::vector<Tbest> ours, shell;
    bool ok = true;
    for (const int rows : {125'000, 1'250'000}) {
        const std::string file = (folder / ("t" + std::to_string(rows) + ".csv")).string();
        writeCsv(file, rows);
        Tbest a, b;
        if (!oursBest(self, file, a) || !shellBest(file, (folder / "shell.db").string(), b)) {
            std::printf("%9d: a run failed\n", rows);
            ok = false;
            break;
        }
        const double mb = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
        std::printf("%9d %7.1f | %9.3f %8.1f | %9.3f %8.1f | %.2f%s\n", rows, mb, a.cpu, a.peakMb, b.cpu, b.peakMb,
                    b.cpu / a.cpu, a.sums == b.sums ? "" : "  (the copies' sums differ)");
        if (a.sums != b.sums) std::printf("  ours: %s\n  sqlite3: %s\n", a.sums.c_str(), b.sums.c_str());
        ours.push_back(a);
        shell.push_back(b);
        std::filesystem::remove(file);
    }
    if (ok) std::printf("growth for x10 data: ours x%.2f, sqlite3 x%.2f\n", ours[1].cpu / ours[0].cpu, shell[1].cpu / shell[0].cpu);
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
