// Listing a folder of 10,000 files of mixed types with every file allowed (one iteration is
// one setpath: the scan, the file types, the size texts and both times of every file),
// beside "ls -l" of the same folder with its output thrown away.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "controls/i_dirlisting.h"
#include "controls_support.h"

namespace {

class TenThousandFiles {
public:
    TenThousandFiles() : dir_(std::filesystem::temp_directory_path() / ("qv-bench-list-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        const char* types[] = {".dra", ".shp", ".tif", ".csv", ".txt"};
        for (int i = 0; i < 10000; ++i) std::ofstream(dir_ / ("f" + std::to_string(i) + types[i % 5])) << i;
    }
    ~TenThousandFiles() { std::filesystem::remove_all(dir_); }
    std::string path() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

void BM_DirListSetpath(benchmark::State& state) {
    ControlsScope services;
    const TenThousandFiles folder;
    TdirListing listing;
    listing.filter.set(255);
    for (auto _ : state) {
        listing.setpath(folder.path());
        benchmark::DoNotOptimize(listing.filecnt);
    }
}
BENCHMARK(BM_DirListSetpath)->Unit(benchmark::kMillisecond);

void BM_LsLong(benchmark::State& state) {
    const TenThousandFiles folder;
    const std::string dir = folder.path();
    char* argv[] = {const_cast<char*>("ls"), const_cast<char*>("-l"), const_cast<char*>(dir.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("ls cannot be started");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_LsLong)->Unit(benchmark::kMillisecond);

}  // namespace
