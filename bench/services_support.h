#pragma once
// The whole services object of the benchmarks that draw, in a folder of its own that goes
// with it; offscreen unless a display is asked for.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "foundation/i_base_os.h"

class OsScope {
public:
    OsScope() : root_(std::filesystem::temp_directory_path() / ("qv-bench-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "bin");
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        new Tos((root_ / "bin" / "Quorvale4").string());
    }
    ~OsScope() {
        finalizeBase();
        std::filesystem::remove_all(root_);
    }
    OsScope(const OsScope&) = delete;
    OsScope& operator=(const OsScope&) = delete;

private:
    std::filesystem::path root_;
};
