/*
 * Runs web_server.py as a child process and gives the tests its addresses, its certificate and its
 * request log. Parent and child share nothing but files in one temporary folder: the child writes
 * its two ports to "ready", and the log is read back for requests(). WebTest fetches the server,
 * puts its own HTTP settings in force for the length of a test and restores the earlier ones
 * afterwards. Served files outlast a test, while the log is emptied before each.
 */
#pragma once
// The HTTP tests' web servers (web_server.py): one plain and one TLS server on 127.0.0.1,
// started once per test program on first use with a certificate made by openssl, and
// stopped by their pid when the program ends. Transfers made in a WebTest trust that
// certificate and give up after 5 s connecting or 1 s without data.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/http_client.h"
#include "platform/testing/build_paths.h"
#include "platform/testing/checker_run.h"
#include "raster/tests/raster_fixture.h"

class TestWebServer {
public:
    static TestWebServer& instance() {
        // If the constructor throws, the static counts as not built, and the next call tries
        // again.
        static TestWebServer server;
        return server;
    }
    ~TestWebServer() {
        // The guard matters because kill with -1 would signal every process the user may signal.
        // Waiting for the child also makes sure it has ended before its folder is removed.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        // The error_code overload reports a failure without throwing, as a destructor must not
        // throw.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string http(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(httpPort_) + path; }
    std::string https(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(httpsPort_) + path;
    }
    std::string httpsSite() const { return "127.0.0.1:" + std::to_string(httpsPort_); }
    const std::filesystem::path& served() const { return served_; }
    const std::string& certificate() const { return cert_; }
    // Every request since the last clearLog, as "<method> <target>".
    std::vector<std::string> requests() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void clearLog() const { std::ofstream(log_, std::ios::trunc); }

private:
    TestWebServer() {
        // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/qv-web-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no folder for the web server");
        dir_ = pattern;
        served_ = dir_ / "served";
        std::filesystem::create_directories(served_);
        cert_ = (dir_ / "cert.pem").string();
        const std::string key = (dir_ / "key.pem").string();
        std::string output;
        // The address stands in subjectAltName because the tests connect by IP and the name check
        // compares against it. "-nodes" leaves the key without a passphrase, so nothing has to be
        // typed.
        if (!plat::testing::runChecker("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                                   "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                                                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                                   "-keyout", key, "-out", cert_},
                                       output))
            throw std::runtime_error("openssl made no certificate");
        log_ = (dir_ / "requests.log").string();
        clearLog();
        const std::string ready = (dir_ / "ready").string();
        const std::string script = std::string(plat::testing::testDir()) + "web_server.py";
        pid_ = fork();
        if (pid_ == 0) {
            execl("/usr/bin/python3", "python3", script.c_str(), served_.c_str(), ready.c_str(), cert_.c_str(),
                  key.c_str(), log_.c_str(), static_cast<char*>(nullptr));
            // Reached when execl fails. _exit ends the child without running the static
            // destructors and exit handlers it inherited from the test program.
            _exit(127);
        }
        // Waits at most 1000 times 10 ms, about 10 s.
        for (int i = 0; i < 1000 && !std::filesystem::exists(ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(ready);
        // A missing file and one without two numbers both end here.
        if (!(in >> httpPort_ >> httpsPort_)) throw std::runtime_error("the web server did not start");
    }

    std::filesystem::path dir_, served_;
    std::string cert_, log_;
    pid_t pid_ = -1;
    int httpPort_ = 0, httpsPort_ = 0;
};

class WebTest : public RasterTest {
protected:
    void SetUp() override {
        server = &TestWebServer::instance();  // before the test's own temporary folder is set
        RasterTest::SetUp();
        plat::HttpSettings quick;
        quick.connectSeconds = 5;
        quick.lowSpeedSeconds = 1;
        quick.caBundle = server->certificate();
        // The settings reach beyond this object, so the former ones are kept for TearDown.
        previous = plat::setHttpSettings(quick);
        server->clearLog();
    }
    void TearDown() override {
        plat::setHttpSettings(previous);
        RasterTest::TearDown();
    }
    // A file of the served folder.
    void serve(const std::string& name, const std::string& bytes) const {
        writeFileBytes(server->served() / name, bytes);
    }

    TestWebServer* server = nullptr;
    plat::HttpSettings previous;
};
