#pragma once
// What the database benchmarks share: a widget-free services object with its program in a
// folder of its own and the benchmark's files beside it, wall-clock seconds, and the
// fastest of the repetitions.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "database/i_sqlite_db.h"
#include "foundation/i_base_os.h"

class BenchScope {
public:
    BenchScope()
        : root_(std::filesystem::temp_directory_path() / ("qv-bench-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(root_ / "bin");
        setenv("XDG_DATA_HOME", root_.c_str(), 1);
        new Tos((root_ / "bin" / "Quorvale4").string(), Tos::widgetFree);
    }
    ~BenchScope() {
        finalizeSqlite();
        finalizeBase();
        std::filesystem::remove_all(root_);
    }
    BenchScope(const BenchScope&) = delete;
    BenchScope& operator=(const BenchScope&) = delete;
    std::string path(const std::string& name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
};

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
