#include "furniture/testing/cups_queue.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/testing/checker_run.h"
#include "platform/testing/cups_client.h"
#include "platform/testing/socket_answers.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// The PDF printer's PPD, its jobs turned into PDF rather than PostScript (the scheduler's
// file device then writes the PDF the queue's filters make), its copies made by the filters.
bool writePpd(const std::string& path) {
    std::ifstream in(kPpd);
    std::stringstream ppd;
    ppd << in.rdbuf();
    if (!in) return false;
    std::string text = ppd.str();
    const std::size_t at = text.find("*ModelName:");
    if (at == std::string::npos) return false;
    text.insert(at, "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n*cupsManualCopies: True\n");
    return writeText(path, text);
}

}  // namespace

CupsQueue& CupsQueue::shared() {
    static CupsQueue queue;
    static const bool begun = (queue.start(), true);
    (void)begun;
    return queue;
}

CupsQueue::~CupsQueue() { stop(); }

void CupsQueue::start() {
    // A local socket's path holds at most 107 bytes: a long temporary folder gives way to /tmp.
    fs::path base = fs::temp_directory_path();
    if (base.string().size() > 64) base = "/tmp";
    std::string name = (base / "qv-cups-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
        failure = "no folder";
        return;
    }
    folder = name;
    socket = folder + "/cups.sock";
    // The scheduler run by root hands the spool to its own user, who must reach it.
    ::chmod(folder.c_str(), 0755);
    for (const char* sub : {"root", "spool", "spool/tmp", "cache", "state", "log", "out"})
        fs::create_directories(folder + "/" + sub);
    const std::string root = folder + "/root";
    const bool written =
        writeText(root + "/cupsd.conf",
                  "Listen " + socket + "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                  "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n") &&
        writeText(root + "/cups-files.conf",
                  "ServerRoot " + root + "\nRequestRoot " + folder + "/spool\nTempDir " + folder +
                      "/spool/tmp\nCacheDir " + folder + "/cache\nStateDir " + folder + "/state\nAccessLog " +
                      folder + "/log/access_log\nErrorLog " + folder + "/log/error_log\nPageLog " + folder +
                      "/log/page_log\nPrintcap " + folder + "/printcap\nFileDevice Yes\n") &&
        writePpd(root + "/queue.ppd");
    if (!written) {
        failure = "the configuration could not be written (is printer-driver-cups-pdf installed?)";
        return;
    }
    // Every client of this process, and the administration programs it runs, asks this
    // scheduler; no client settings of the machine or default of the environment apply.
    setenv("CUPS_SERVER", socket.c_str(), 1);
    setenv("CUPS_SERVERROOT", root.c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    // A printer made by an earlier test has set this thread's client on the machine's scheduler.
    plat::testing::rereadCupsServer();

    const std::string cupsd = "/usr/sbin/cupsd";
    if (access(cupsd.c_str(), X_OK) != 0) {
        failure = "there is no " + cupsd + " (is cups installed?)";
        return;
    }
    std::vector<std::string> arguments = {cupsd, "-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = folder + "/log/stdout";
    // The scheduler ends with the test program even when that is killed or crashes: the
    // kernel signals it when the thread that started it ends.
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execve(cupsd.c_str(), argv.data(), environ);
        _exit(127);
    }
    if (child < 0) {
        failure = "cupsd could not be started";
        return;
    }
    pid = child;
    for (int wait = 0; wait < 600 && !plat::testing::socketAnswers(socket); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!plat::testing::socketAnswers(socket) || !addQueue()) {
        failure = "the scheduler did not take the queue: see " + folder + "/log";
        stop();
    }
}

void CupsQueue::stop() {
    if (pid > 0 && kill(pid, SIGTERM) == 0) {
        for (int wait = 0; wait < 600 && waitpid(pid, nullptr, WNOHANG) != pid; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid = 0;
    if (!folder.empty() && failure.empty()) fs::remove_all(folder);
}

bool CupsQueue::admin(const std::vector<std::string>& arguments) const {
    std::string output;
    return plat::testing::runChecker("/usr/sbin/lpadmin", arguments, output);
}

bool CupsQueue::addQueue() {
    return admin({"-p", kQueue, "-E", "-v", "file://" + output(), "-P", folder + "/root/queue.ppd"}) &&
           admin({"-d", kQueue});
}

bool CupsQueue::removeQueue() { return admin({"-x", kQueue}); }

bool CupsQueue::waitForJobs() const {
    for (int wait = 0; wait < 600; ++wait) {
        std::string jobs;
        if (plat::testing::runChecker("/usr/bin/lpstat", {"-o"}, jobs) && jobs.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
