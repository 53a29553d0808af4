#pragma once
// Tests: a session bus of the test's own (dbus-daemon), named in the environment for the
// life of the guard and ended with it.
#include <memory>
#include <sstream>
#include <string>

#include "platform/process.h"
#include "platform/testing/scoped_env.h"

class PrivateBus {
public:
    PrivateBus() {
        std::string out;
        plat::runProgramForOutput("dbus-daemon", {"--session", "--fork", "--print-address=1", "--print-pid=1"}, out);
        std::istringstream lines(out);
        std::getline(lines, address);
        std::getline(lines, pid);
        env = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address);
    }
    ~PrivateBus() {
        std::string ignored;
        if (!pid.empty()) plat::runProgramForOutput("kill", {pid}, ignored);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    std::string address, pid;
    std::unique_ptr<ScopedEnv> env;
};
