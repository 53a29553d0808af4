#pragma once
// For tests that check results with a Python package: the interpreter that has it.
#include <filesystem>
#include <string>

#include "platform/process.h"

namespace plat::testing {

// The first interpreter that imports the module: the one on the search path, then the
// system's, for which the Debian packages install; empty when there is none.
inline std::string pythonWith(const std::string& module) {
    for (const std::string& python : {findExecutable("python3"), std::string("/usr/bin/python3")}) {
        std::string output;
        if (!python.empty() && std::filesystem::exists(python) &&
            runProgramForOutput(python, {"-c", "import " + module}, output))
            return python;
    }
    return {};
}

}  // namespace plat::testing
