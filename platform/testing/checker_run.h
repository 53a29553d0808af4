#pragma once
// For tests that check results with an independent program, which on a busy machine can take
// far longer than the usual limit on a program that is waited for.
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/testing/checker_run.h"

namespace plat::testing {

inline bool runChecker(const std::string& program, const std::vector<std::string>& arguments, std::string& output) {
    constexpr int kCheckerLimitMs = 10 * 60 * 1000;
    return runProgramForOutput(program, arguments, output, kCheckerLimitMs);
}

}  // namespace plat::testing
