#pragma once
// The MariaDB server of the MySQL test program, for the benchmarks that need one: the folder
// named by QV_MARIADB_STATE, with the port, pid and test account's password of its state file.
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/process.h"

// The test program's server: its port and the test account's password from its state file.
struct BenchServer {
    std::string folder;
    int port = 0;
    int pid = 0;
    std::string user = "qvtest";
    std::string password;

    bool found() const { return port > 0; }
    // Statements run as root over the server's socket.
    bool run(const std::string& statements) const {
        std::string output;
        return plat::runProgramForOutput("/usr/bin/mariadb",
                                         {"--no-defaults", "--socket=" + folder + "/mysqld.sock", "--user=root",
                                          "--execute=" + statements},
                                         output);
    }
};

inline const BenchServer& benchServer() {
    static const BenchServer server = [] {
        BenchServer named;
        if (const char* state = std::getenv("QV_MARIADB_STATE")) {
            named.folder = state;
            std::ifstream in(named.folder + "/state");
            if (!(in >> named.port >> named.pid >> named.password)) named.port = 0;
        }
        return named;
    }();
    return server;
}

