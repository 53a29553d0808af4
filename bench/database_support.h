#pragma once
// What the database benchmarks share: the widget-free services with SQLite, wall-clock
// seconds, the fastest of the repetitions, and python3 timing its side of a comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/i_sqlite_db.h"
#include "platform/process.h"
#include "services_support.h"

inline constexpr const char* kPython = "/usr/bin/python3";

// The widget-free services of a database benchmark; SQLite is let go with them.
class BenchScope : public WidgetFreeScope {
public:
    ~BenchScope() { finalizeSqlite(); }
};

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// python3 runs the program with the arguments once an iteration, the seconds it prints
// taken as the iteration's time, and items counted for each iteration. A run that fails
// skips the benchmark with the program's output, named by what.
inline void pythonIterations(benchmark::State& state, const std::string& what, const std::string& program,
                             const std::vector<std::string>& arguments, std::int64_t items) {
    constexpr int kLimitMs = 10 * 60 * 1000;
    std::vector<std::string> command = {"-c", program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    for (auto _ : state) {
        std::string output;
        if (!plat::runProgramForOutput(kPython, command, output, kLimitMs))
            return state.SkipWithError((what + " failed: " + output).c_str());
        state.SetIterationTime(std::atof(output.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * items);
}
