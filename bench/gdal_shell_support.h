#pragma once
// What the side-by-side programs that run GDAL's tools share: shell lines run as one child
// process (GDAL writes no side files such as .aux.xml), timed whole, with the child's own
// peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "peers_support.h"
#include "platform/process.h"

constexpr int kShellLimitMs = 30 * 60 * 1000;

// Runs the commands under "set -e"; false with their output when one failed.
inline bool runShell(const std::string& commands, std::string& output) {
    setenv("GDAL_PAM_ENABLED", "NO", 1);
    return plat::runProgramForOutput("/bin/sh", {"-c", "set -e\n" + commands}, output, kShellLimitMs);
}

inline double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times one child process run of the commands; false, the row failed with their output,
// when they failed. The row's counter peer_peak_MiB keeps the highest peak of its runs.
inline bool timedShell(benchmark::State& state, const std::string& commands, double& ms) {
    std::string output;
    TchildUse use;
    const auto start = std::chrono::steady_clock::now();
    const bool ran = runMeasuredShell(commands, output, use);
    ms = msSince(start);
    if (!ran) state.SkipWithError(("peer failed: " + output).c_str());
    const auto peak = state.counters.find("peer_peak_MiB");
    if (peak == state.counters.end() || peak->second.value < use.peakMiB) state.counters["peer_peak_MiB"] = use.peakMiB;
    return ran;
}

// The row's runs of the commands in the folder timed as timedShell does; with the mean of
// ours in milliseconds (0: not measured), the counter ours_over_peer.
inline void timePeerAgainst(benchmark::State& state, const std::string& folder, const std::string& commands,
                            double oursMs) {
    double total = 0;
    for (auto _ : state) {
        double ms = 0;
        if (!timedShell(state, "cd '" + folder + "'\n" + commands, ms)) return;
        total += ms;
    }
    if (oursMs > 0) state.counters["ours_over_peer"] = oursMs / (total / double(state.iterations()));
}
