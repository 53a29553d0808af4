#pragma once
// What the side-by-side programs share: processor time, the fastest of five runs, and the
// peak resident memory of each run (the high-water mark is reset before it starts); a peer
// run as a child process is measured by its own use alone.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>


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

// The process's resident memory now, in MiB.
inline double residentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Tmeasure {
    double seconds = 0;  // the fastest run's processor time
    double peakMiB = 0;  // the highest peak resident memory of the runs
};

// The fastest of runs of task, each timed by processor time; its peak memory above what was
// resident when each run starts when aboveResident.
template <class Task>
Tmeasure bestOf(int runs, Task&& task, bool aboveResident = false) {
    Tmeasure best{1e300, 0};
    for (int i = 0; i < runs; ++i) {
        resetPeakResident();
        const double before = aboveResident ? residentMiB() : 0;
        const double start = processSeconds();
        task();
        best.seconds = std::min(best.seconds, processSeconds() - start);
        best.peakMiB = std::max(best.peakMiB, peakResidentMiB() - before);
    }
    return best;
}

// The same with the peak above what was resident: what the task took itself, for a peer run
// in this process beside our own data.
template <class Task>
Tmeasure bestOfAbove(int runs, Task&& task) {
    return bestOf(runs, task, true);
}

// One line of a side-by-side table: ours, the peer's, and the ratio peer time / ours.
inline void printSideBySide(const char* task, const Tmeasure& ours, const char* peer, const Tmeasure& theirs) {
    std::printf("%-44s ours %8.3f s %7.1f MiB | %-14s %8.3f s %7.1f MiB | ratio %5.2f\n", task, ours.seconds,
                ours.peakMiB, peer, theirs.seconds, theirs.peakMiB, theirs.seconds / ours.seconds);
}

// One child process's processor time and peak resident memory, its own children's included.
struct TchildUse {
    double seconds = 0;
    double peakMiB = 0;
};

// Runs the shell commands under "set -e" as one child process (GDAL writing no side files)
// and waits for it; false, with what it wrote to its output and errors, when it failed.
inline bool runMeasuredShell(const std::string& commands, std::string& output, TchildUse& use) {
    setenv("GDAL_PAM_ENABLED", "NO", 1);
    char name[] = "/tmp/qv-peer-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    unlink(name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    const std::string script = "set -e\n" + commands;
    char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()), nullptr};
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage used{};
    const bool ok = spawned && wait4(child, &status, 0, &used) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    use.seconds = double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                  double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) * 1e-6;
    use.peakMiB = double(used.ru_maxrss) / 1024;
    output.clear();
    if (!ok) {
        char text[4096];
        for (ssize_t n = 0; (n = pread(fd, text, sizeof text, off_t(output.size()))) > 0;) output.append(text, std::size_t(n));
    }
    close(fd);
    return ok;
}

// The fastest of runs of the shell commands by their processor time, with the highest peak
// memory of those runs; {0, 0}, the commands and their output printed, when they fail.
inline Tmeasure peerBestOf(int runs, const std::string& commands) {
    Tmeasure best{1e300, 0};
    for (int i = 0; i < runs; ++i) {
        std::string output;
        TchildUse use;
        if (!runMeasuredShell(commands, output, use)) {
            std::printf("peer failed: %s\n%s\n", commands.c_str(), output.c_str());
            return {0, 0};
        }
        best.seconds = std::min(best.seconds, use.seconds);
        best.peakMiB = std::max(best.peakMiB, use.peakMiB);
    }
    return best;
}

// A Python peer that times its own call: the system's interpreter runs the script with the
// argument, and the script prints its best processor time in seconds and a count; false
// when it printed no such line.
inline bool runTimedPython(const std::string& script, const std::string& argument, double& seconds, long& count) {
    const std::string command = "/usr/bin/python3 " + script + " " + argument;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    const bool read = std::fscanf(p, "%lf %ld", &seconds, &count) == 2;
    pclose(p);
    return read;
}

