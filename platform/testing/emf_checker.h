#pragma once
// For tests of the metafiles we write: the independent reader emf2svg-conv (Debian package
// emf2svg) converts every file of a sweep to SVG, all in one process.
#include <string>
#include <vector>

#include "platform/testing/checker_run.h"

namespace plat::testing {

// The files emf2svg-conv could not read or turned into no picture, one a line; empty when
// it read them all. "cannot run" when the sweep itself failed.
inline std::string unreadableMetafiles(const std::vector<std::string>& files) {
    const std::string script =
        "for f in \"$@\"; do emf2svg-conv -i \"$f\" -o \"$f.svg\" >/dev/null 2>&1 && "
        "grep -q '<svg' \"$f.svg\" || echo \"$f\"; done";
    std::vector<std::string> arguments = {"-c", script, "sh"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    std::string output;
    return runChecker("/bin/sh", arguments, output) ? output : "cannot run";
}

}  // namespace plat::testing
