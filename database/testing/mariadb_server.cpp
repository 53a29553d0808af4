/*
 * Creates a throwaway MariaDB instance in a folder, runs it as a child process and lets later
 * processes find it again. start() makes the data files, launches the daemon, waits for its
 * socket, creates the test user and writes port, pid and password to a state file. attach() reads
 * that file back, so its result knows the pid without being the parent, and stop() waits
 * differently for the two. A pid of 0 marks a server that is not running.
 */
#include "database/testing/mariadb_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/process.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/socket_answers.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Binds to port 0 on the loopback address, so that the kernel picks an unused port, and reads the
// choice back with getsockname. The result is 0 when either call fails.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// The alphabet has 24 letters (no l or o) and 8 digits (no 0 or 1), which is the 32 of the
// modulus. Without blanks in it, the password can be read back from the state file with >>.
std::string generatedPassword() {
    std::random_device seed;
    std::string password = "Qv";
    for (int i = 0; i < 20; ++i) password += "abcdefghijkmnpqrstuvwxyz23456789"[seed() % 32];
    return password;
}

// Returns the child's pid without waiting for it, or 0 on failure. posix_spawn does not search
// PATH, so the first argument must be a full path.
int spawn(const std::vector<std::string>& arguments, const std::string& logFile) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Standard output is opened on the log first and then copied to standard error; the actions
    // run in the order they are added.
    posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? 0 : pid;
}

// A child ended by a signal counts as failed, like one with an exit code other than 0.
bool runToEnd(const std::vector<std::string>& arguments, const std::string& logFile) {
    const int pid = spawn(arguments, logFile);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Doubles quotes and backslashes, since MariaDB by default reads a backslash as an escape: O'Hara
// becomes 'O''Hara'.
std::string sqlText(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\') quoted += c;
        quoted += c;
    }
    return quoted + "'";
}

MariadbServer MariadbServer::start(const std::string& folder) {
    MariadbServer server;
    server.folder = fs::absolute(folder).string();
    fs::remove_all(server.folder);
    fs::create_directories(server.folder);
    server.socket = server.folder + "/mysqld.sock";
    const std::string data = server.folder + "/data";
    const std::string log = server.folder + "/server.log";
    if (!runToEnd({"/usr/bin/mariadb-install-db", "--no-defaults", "--user=root", "--datadir=" + data,
                   "--auth-root-authentication-method=normal", "--skip-test-db"},
                  log))
        return server;
    server.port = freePort();
    const int pid =
        spawn({"/usr/sbin/mariadbd", "--no-defaults", "--user=root", "--datadir=" + data, "--socket=" + server.socket,
               "--port=" + std::to_string(server.port), "--bind-address=127.0.0.1", "--skip-log-bin",
               "--innodb-buffer-pool-size=32M", "--innodb-flush-log-at-trx-commit=0", "--pid-file=" + server.folder + "/pid",
               "--log-error=" + log},
              log);
    // At most 600 pauses of 50 ms, about 30 seconds; there is no wait when the spawn gave no pid.
    for (int wait = 0; pid > 0 && wait < 600 && !plat::testing::socketAnswers(server.socket); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Set before the first query, so that stop() below can end and reap the process if the set-up
    // fails.
    server.pid = pid;
    server.ownChild = true;
    server.password = generatedPassword();
    std::string ignored;
    // The loop above also ends on its time limit, so the socket is asked once more.
    if (!plat::testing::socketAnswers(server.socket) ||
        !server.query("CREATE USER 'qvtest'@'%' IDENTIFIED BY " + sqlText(server.password) +
                          "; GRANT ALL PRIVILEGES ON *.* TO 'qvtest'@'%';",
                      ignored) ||
        !server.saveState()) {
        server.stop();
        server.pid = 0;
    }
    return server;
}

// Writes the values in the order in which attach() reads them.
bool MariadbServer::saveState() const {
    std::ofstream out(folder + "/state");
    out << port << '\n' << pid << '\n' << password << '\n';
    return static_cast<bool>(out);
}

MariadbServer MariadbServer::attach(const std::string& folder) {
    MariadbServer server;
    server.folder = fs::absolute(folder).string();
    server.socket = server.folder + "/mysqld.sock";
    std::ifstream in(server.folder + "/state");
    // Signal 0 sends nothing and tests whether the process exists. It is tried after all three
    // values were read; a missing file or a dead process gives pid 0.
    if (!(in >> server.port >> server.pid >> server.password) || kill(server.pid, 0) != 0) server.pid = 0;
    return server;
}

void MariadbServer::stop() {
    // kill() with a pid of 0 would signal the caller's whole process group, hence the check.
    if (pid > 0 && kill(pid, SIGTERM) == 0) {
        for (int wait = 0; wait < 600; ++wait) {
            // An ended child stays a zombie, for which kill(pid, 0) still succeeds, so it has to
            // be reaped with waitpid. A server from attach() is no child and cannot be waited for,
            // so its pid is probed instead.
            if (ownChild ? waitpid(pid, nullptr, WNOHANG) == pid : kill(pid, 0) != 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    pid = 0;
    if (!folder.empty()) fs::remove_all(folder);
}

MariadbServer& MariadbServer::shared() {
    static MariadbServer server = [] {
        if (const char* state = std::getenv("QV_MARIADB_STATE")) {
            MariadbServer running = attach(state);
            if (running.started()) return running;
        }
        std::random_device seed;
        // start() empties its folder first, so the random number keeps programs that run side by
        // side out of each other's files.
        return start((fs::temp_directory_path() / ("qv-mariadb-" + std::to_string(seed()))).string());
    }();
    return server;
}

bool MariadbServer::query(const std::string& statements, std::string& rows) const {
    return plat::testing::runChecker("/usr/bin/mariadb",
                                     {"--no-defaults", "--socket=" + socket, "--user=root", "--batch",
                                      "--skip-column-names", "--execute=" + statements},
                                     rows);
}

std::string MariadbServer::rows(const std::string& statements) const {
    std::string output;
    if (!query(statements, output)) throw std::runtime_error("the mariadb client failed on: " + statements);
    return output;
}
