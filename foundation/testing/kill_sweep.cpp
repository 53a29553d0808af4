#include "foundation/testing/kill_sweep.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A child that runs the save, limited to `fileLimit` bytes a file when that is not negative,
// killed `killAfter` after it started when that is not negative. `took` receives the time
// from its start to its end; the status is waitpid's, or -1 when no child could be started.
int runSave(const TkillSweep& sweep, long fileLimit, std::chrono::microseconds killAfter,
            std::chrono::microseconds& took) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
        if (fileLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::_exit(sweep.save() ? 0 : 1);
    }
    if (child < 0) return -1;
    const auto started = Clock::now();
    if (killAfter.count() >= 0) {
        std::this_thread::sleep_for(killAfter);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    return status;
}

// The sweep's saves, each run by runSave in a helper process forked once for the sweep. A
// child forked from the test's own process would leave each page the test then writes to
// fault and be copied once more: after every kill, the whole save here costs several times
// its length. The helper's children start from the process as it was when the sweep began.
class TsaveRunner {
public:
    explicit TsaveRunner(const TkillSweep& sweep) : writer(sweep.writer) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        helper = ::fork();
        if (helper == 0) {
            ::close(ends[0]);
            serve(sweep, ends[1]);
        }
        ::close(ends[1]);
        if (helper < 0) ::close(ends[0]);
        else channel = ends[0];
    }
    ~TsaveRunner() {
        if (channel >= 0) ::close(channel);  // the helper's next read ends it
        int status = 0;
        if (helper > 0) ::waitpid(helper, &status, 0);
    }
    TsaveRunner(const TsaveRunner&) = delete;
    TsaveRunner& operator=(const TsaveRunner&) = delete;

    // As runSave; a failure when the helper does not answer.
    int run(long fileLimit, std::chrono::microseconds killAfter, std::chrono::microseconds& took) {
        const Request request{fileLimit, killAfter.count()};
        Reply reply{};
        if (channel < 0 || !sendAll(channel, &request, sizeof request) || !receiveAll(channel, &reply, sizeof reply) ||
            reply.status == -1) {
            ADD_FAILURE() << writer << ": no child could be started";
            return 0;
        }
        took = std::chrono::microseconds(reply.took);
        return reply.status;
    }

private:
    struct Request {
        long fileLimit;
        std::int64_t killAfter;  // microseconds
    };
    struct Reply {
        int status;
        std::int64_t took;  // microseconds
    };

    [[noreturn]] static void serve(const TkillSweep& sweep, int channel) {
        Request request{};
        while (receiveAll(channel, &request, sizeof request)) {
            std::chrono::microseconds took{};
            Reply reply{runSave(sweep, request.fileLimit, std::chrono::microseconds(request.killAfter), took), 0};
            reply.took = took.count();
            if (!sendAll(channel, &reply, sizeof reply)) break;
        }
        ::_exit(0);
    }
    static bool sendAll(int fd, const void* data, std::size_t size) {
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::send(fd, static_cast<const char*>(data) + done, size - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    static bool receiveAll(int fd, void* data, std::size_t size) {
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::recv(fd, static_cast<char*>(data) + done, size - done, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    std::string writer;
    pid_t helper = -1;
    int channel = -1;
};

// The companion of the file named by the suffix.
fs::path companion(const fs::path& file, const std::string& suffix) {
    if (suffix.rfind('.', 0) == 0) return fs::path(file).replace_extension(suffix);
    return file.string() + suffix;
}

// Copies the target and its companions that exist to `to` (and its companions).
void keepState(const TkillSweep& sweep, const fs::path& to) {
    const auto copy = [](const fs::path& from, const fs::path& into) {
        std::error_code ignored;
        fs::remove(into, ignored);
        if (fs::exists(from)) fs::copy_file(from, into, fs::copy_options::overwrite_existing);
    };
    copy(sweep.target, to);
    for (const std::string& suffix : sweep.companions) copy(companion(sweep.target, suffix), companion(to, suffix));
}

// Removes what the folder holds beyond `keep`, then puts the old content in place.
void restoreOld(const TkillSweep& sweep, const std::set<std::string>& keep) {
    const fs::path folder = sweep.target.parent_path();
    for (const std::string& name : namesIn(folder))
        if (!keep.count(name)) fs::remove_all(folder / name);
    for (const std::string& suffix : sweep.companions) fs::remove(companion(sweep.target, suffix));
    sweep.putOld();
}

// The folder made as the old content left it: what it holds beyond the snapshot removed, the
// snapshot's files copied over. Each kill starts from this copy rather than from another save.
void restoreSnapshot(const fs::path& folder, const fs::path& snapshot) {
    const std::set<std::string> kept = namesIn(snapshot);
    for (const std::string& name : namesIn(folder))
        if (!kept.count(name)) fs::remove_all(folder / name);
    for (const std::string& name : kept)
        fs::copy(snapshot / name, folder / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void takeSnapshot(const fs::path& folder, const fs::path& snapshot) {
    fs::remove_all(snapshot);
    fs::create_directories(snapshot);
    for (const std::string& name : namesIn(folder)) fs::copy(folder / name, snapshot / name, fs::copy_options::recursive);
}

// Runs the sweep's kills; the states kept, the old content's first and the new's second.
std::vector<fs::path> killStates(const TkillSweep& sweep, TkillFigures& figures) {
    const fs::path folder = sweep.target.parent_path(), states = folder.string() + ".states";
    const std::string extension = sweep.target.extension().string();
    fs::create_directories(states);
    std::vector<fs::path> kept = {states / ("old" + extension), states / ("new" + extension)};

    restoreOld(sweep, namesIn(folder));
    const fs::path snapshot = folder.string() + ".old";
    takeSnapshot(folder, snapshot);
    keepState(sweep, kept[0]);
    TsaveRunner saves(sweep);
    std::chrono::microseconds length{};
    const int status = saves.run(-1, std::chrono::microseconds(-1), length);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sweep.writer << ": the save failed";
    keepState(sweep, kept[1]);
    const std::set<std::string> clean = namesIn(folder);
    const auto size = [](const fs::path& file) { return fs::exists(file) ? static_cast<long>(fs::file_size(file)) : 0L; };
    const long oldSize = size(kept[0]), newSize = size(kept[1]);
    // The first half of the limits spread over the bytes of a whole file, the second over
    // those by which the file grows or shrinks, where edits in place write.
    const auto sizeLimit = [&](int k) {
        const int half = sweep.sizeKills / 2;
        const long low = k < half ? 0 : std::min(oldSize, newSize), high = std::max(oldSize, newSize) + 1;
        return k < half ? low + (high - low) * k / std::max(half, 1)
                        : low + (high - low) * (k - half) / std::max(sweep.sizeKills - half, 1);
    };

    std::mt19937 random(sweep.seed);
    std::uniform_int_distribution<long> delay(0, std::max<long>(1, length.count()));
    const int kills = sweep.delayKills + sweep.sizeKills;
    for (int i = 0; i < kills; ++i) {
        restoreSnapshot(folder, snapshot);
        const bool bySize = i >= sweep.delayKills;
        const long limit = bySize ? sizeLimit(i - sweep.delayKills) : -1;
        const auto after = bySize ? std::chrono::microseconds(-1) : std::chrono::microseconds(delay(random));
        std::chrono::microseconds took{};
        if (WIFSIGNALED(saves.run(limit, after, took))) ++figures.tried;
        kept.push_back(states / (std::to_string(i) + extension));
        keepState(sweep, kept.back());
        EXPECT_TRUE(sweep.save()) << sweep.writer << ": the save after kill " << i << " failed";
        for (const std::string& name : namesIn(folder)) figures.left += clean.count(name) ? 0 : 1;
    }
    restoreSnapshot(folder, snapshot);
    fs::remove_all(snapshot);
    return kept;
}

// Counts the states whose reading (from `first` on) is neither the old content's nor the new's.
void judgeStates(const TkillSweep& sweep, const std::vector<fs::path>& kept, const std::vector<std::string>& readings,
                 std::size_t first, TkillFigures& figures) {
    EXPECT_NE(readings[first], readings[first + 1]) << sweep.writer << ": the save changes nothing a reader sees";
    for (std::size_t i = 2; i < kept.size(); ++i) {
        const std::string& reading = readings[first + i];
        if (reading != readings[first] && reading != readings[first + 1]) {
            ++figures.cut;
            figures.cutReadings.push_back(kept[i].filename().string() + ": " + reading);
        }
    }
    std::cout << figures.line(sweep.writer) << std::endl;
}

}  // namespace

std::string TkillFigures::line(const std::string& writer) const {
    return writer + ": kills tried " + std::to_string(tried) + ", files cut " + std::to_string(cut) +
           ", temporaries left " + std::to_string(left);
}

std::vector<TkillFigures> runKillSweeps(const std::vector<TkillSweep>& sweeps, const TstateReader& read) {
    std::vector<TkillFigures> figures(sweeps.size());
    std::vector<std::vector<fs::path>> kept;
    std::vector<fs::path> all;
    for (std::size_t s = 0; s < sweeps.size(); ++s) {
        kept.push_back(killStates(sweeps[s], figures[s]));
        all.insert(all.end(), kept.back().begin(), kept.back().end());
    }
    const std::vector<std::string> readings = read(all);
    if (readings.size() != all.size()) {
        ADD_FAILURE() << readings.size() << " readings of " << all.size() << " files";
        return figures;
    }
    std::size_t first = 0;
    for (std::size_t s = 0; s < sweeps.size(); ++s) {
        judgeStates(sweeps[s], kept[s], readings, first, figures[s]);
        first += kept[s].size();
    }
    return figures;
}

TkillFigures runKillSweep(const TkillSweep& sweep, const TstateReader& read) { return runKillSweeps({sweep}, read)[0]; }

std::vector<std::string> pythonReadings(const std::string& script, const std::vector<fs::path>& files) {
    std::vector<std::string> arguments = {"-c", script};
    for (const fs::path& file : files) arguments.push_back(file.string());
    std::string output;
    std::vector<std::string> lines;
    if (!fs::exists(plat::testing::kSystemPython) ||
        !plat::testing::runChecker(plat::testing::kSystemPython, arguments, output))
        return lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
