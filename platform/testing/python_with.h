#pragma once
// For tests that check results with a Python package: the interpreter that has it.
#include <filesystem>
#include <string>

#include "platform/process.h"
#include "platform/testing/checker_run.h"

namespace plat::testing {

// The system's interpreter, for which scripts/debian-packages.txt installs the checkers' packages.
inline constexpr const char* kSystemPython = "/usr/bin/python3";

// The first interpreter that imports the module: the system's, for which the Debian packages
// of scripts/debian-packages.txt install, then the one on the search path; empty when there is
// none. It is named by its own path, not a launcher's (such as a version manager's shim, which
// takes a second to start), so that the checker a test starts with it starts at once.
inline std::string pythonWith(const std::string& module) {
    for (const std::string& python : {std::string(kSystemPython), findExecutable("python3")}) {
        std::string output;
        if (python.empty() || !std::filesystem::exists(python) ||
            !runChecker(python, {"-c", "import sys, " + module + "; print(sys.executable)"}, output))
            continue;
        const std::string own = output.substr(0, output.find_first_of("\r\n"));
        return std::filesystem::exists(own) ? own : python;
    }
    return {};
}

}  // namespace plat::testing
