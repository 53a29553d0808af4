#pragma once
// What the vector store's benchmarks share: the widget-free services for the whole run, the
// bytes the heap holds, a scratch folder, and starting GDAL's programs beside ours.
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "platform/process.h"
#include "services_support.h"

extern char** environ;

// Maps and touches gigabytes of heap once and keeps them mapped when freed, so that the
// timings leave out the system's cost of mapping fresh pages (large on some machines).
inline void prefaultHeap(std::size_t gigabytes) {
    mallopt(M_TRIM_THRESHOLD, -1);  // never give freed memory back
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest: bigger blocks are mapped apart
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < gigabytes * 64; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(16 << 20)));
        for (std::size_t at = 0; at < (16 << 20); at += 4096) blocks.back()[at] = 0;
    }
    for (char* block : blocks) std::free(block);
}

// os for the whole run, and a scratch folder that goes with it.
inline std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = [] {
        const char* prefault = std::getenv("QV_BENCH_PREFAULT_GB");
        if (prefault) prefaultHeap(std::strtoul(prefault, nullptr, 10));
        static const WidgetFreeScope services;
        const std::filesystem::path files = services.path("files");
        std::filesystem::create_directories(files);
        return files;
    }();
    return folder;
}

// A closed clockwise ring of vertices points (one less and its closing one) of radius 10
// about (x, y).
inline Txyvalues benchRing(double x, double y, int vertices) {
    Txyvalues xy;
    for (int i = 0; i < vertices - 1; ++i) {
        const double angle = -2 * std::numbers::pi * i / (vertices - 1);
        xy.push_back({x + 10 * std::cos(angle), y + 10 * std::sin(angle)});
    }
    xy.push_back(xy.front());
    return xy;
}

// The bytes malloc has handed out and not taken back.
inline std::int64_t heapInUse() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

// Runs a program to its end with its output thrown away; false when it failed.
inline bool runQuietly(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string path = plat::findExecutable(program);
    if (path.empty()) return false;
    std::vector<std::string> all = {path};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
