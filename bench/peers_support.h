#pragma once
// What the side-by-side programs share: processor time, the fastest of five runs, and the
// peak resident memory of each run (the high-water mark is reset before it starts).
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/process.h"

// The processor time of the whole process, in seconds.
inline double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The process's peak resident memory in MiB since the last resetPeakResident.
inline double peakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

inline void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Tmeasure {
    double seconds = 0;  // the fastest run's processor time
    double peakMiB = 0;  // the highest peak resident memory of the runs
};

// The fastest of runs of task, each timed by processor time.
template <class Task>
Tmeasure bestOf(int runs, Task&& task) {
    Tmeasure best{1e300, 0};
    for (int i = 0; i < runs; ++i) {
        resetPeakResident();
        const double start = processSeconds();
        task();
        best.seconds = std::min(best.seconds, processSeconds() - start);
        best.peakMiB = std::max(best.peakMiB, peakResidentMiB());
    }
    return best;
}

// One line of a side-by-side table: ours, the peer's, and the ratio peer time / ours.
inline void printSideBySide(const char* task, const Tmeasure& ours, const char* peer, const Tmeasure& theirs) {
    std::printf("%-44s ours %8.3f s %7.1f MiB | %-14s %8.3f s %7.1f MiB | ratio %5.2f\n", task, ours.seconds,
                ours.peakMiB, peer, theirs.seconds, theirs.peakMiB, theirs.seconds / ours.seconds);
}

// The processor time of the finished child processes, in seconds.
inline double childSeconds() {
    rusage used{};
    getrusage(RUSAGE_CHILDREN, &used);
    return double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) * 1e-6;
}

// The highest peak resident memory of the finished child processes, in MiB.
inline double childPeakMiB() {
    rusage used{};
    getrusage(RUSAGE_CHILDREN, &used);
    return double(used.ru_maxrss) / 1024;
}

// The fastest of runs of the shell commands under "set -e" (GDAL writing no side files), by
// the children's processor time; {0, 0}, the commands and their output printed, when they fail.
inline Tmeasure peerBestOf(int runs, const std::string& commands) {
    constexpr int kLimitMs = 60 * 60 * 1000;
    Tmeasure best{1e300, 0};
    setenv("GDAL_PAM_ENABLED", "NO", 1);
    for (int i = 0; i < runs; ++i) {
        std::string output;
        const double start = childSeconds();
        if (!plat::runProgramForOutput("/bin/sh", {"-c", "set -e\n" + commands}, output, kLimitMs)) {
            std::printf("peer failed: %s\n%s\n", commands.c_str(), output.c_str());
            return {0, 0};
        }
        best.seconds = std::min(best.seconds, childSeconds() - start);
    }
    best.peakMiB = childPeakMiB();
    return best;
}
