#pragma once
// The services object of a benchmark, in a folder of its own that goes with it: the whole
// one (offscreen unless a display is asked for) or the widget-free one.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

class BenchServices {
public:
    BenchServices(const BenchServices&) = delete;
    BenchServices& operator=(const BenchServices&) = delete;
    // A file of the benchmark's own, beside the program's folder.
    std::string path(const std::string& name) const { return (root_ / name).string(); }

protected:
    BenchServices() : root_(std::filesystem::temp_directory_path() / ("qv-bench-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "bin");
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    }
    ~BenchServices() {
        finalizeBase();
        std::filesystem::remove_all(root_);
    }
    std::string programFile() const { return path("bin/Quorvale4"); }

private:
    std::filesystem::path root_;
};

class OsScope : public BenchServices {
public:
    OsScope() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        new Tos(programFile());
    }
};

// Every report of its lifetime kept as text instead of shown, the former reporter put back after.
class KeptReports {
public:
    KeptReports()
        : former_(setReporter([this](const Treport& r) {
              reports.push_back(r.text);
              return false;
          })) {}
    ~KeptReports() { setReporter(former_); }
    KeptReports(const KeptReports&) = delete;
    KeptReports& operator=(const KeptReports&) = delete;

    std::vector<std::string> reports;

private:
    Treporter former_;
};

class WidgetFreeScope : public BenchServices {
public:
    WidgetFreeScope() { new Tos(programFile(), Tos::widgetFree); }
};
