#pragma once
// A channel that listens as the main program's does ("TQuorvaleForm"), for the tests and
// benchmarks of programs that only send and so link no windowing library themselves: it keeps
// every frame it is sent and answers each with 1.
#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"
#include "platform/local_channel.h"

namespace plat::testing {

struct ChannelReceiver {
    std::vector<std::string> frames;
    LocalChannel channel{"TQuorvaleForm", [this](std::string_view frame) {
                             frames.emplace_back(frame);
                             return 1;
                         }};
    // Answers frames until the process ends.
    static void serveForever() { Application::run(); }
};

}  // namespace plat::testing
