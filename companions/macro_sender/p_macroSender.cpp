/*
 * Reads the instance handles anew for each send, takes the first whose process and channel both
 * respond, and passes every argument to that one channel; the program's entry turns a false result
 * into a bell and a message.
 */
#include "companions/macro_sender/p_macroSender.h"

#include <climits>
#include <cstdio>
#include <iostream>

#include "foundation/i_base_instances.h"
#include "foundation/i_base_macromessage.h"
#include "platform/channel_client.h"

namespace {

// The beep of a program without windows: the bell of the terminal it runs in, if any.
void ringTerminalBell() {
    if (FILE* tty = std::fopen("/dev/tty", "w")) {
        std::fputc('\a', tty);
        std::fclose(tty);
    }
}

}  // namespace

std::string TmacroSender::mainChannel() const {
    for (const std::string& handle : instanceHandles(sessionIni_)) {
        long pid = 0;
        std::string channel;
        // Parsing comes first because it fills in the pid and channel that the next two tests use.
        if (parseInstanceHandle(handle, pid, channel) && processRunning(pid) && plat::channelAccepts(channel))
            return channel;
    }
    return {};
}

bool TmacroSender::send(const std::vector<std::string>& args) const {
    if (args.empty()) return false;
    const std::string channel = mainChannel();
    if (channel.empty()) return false;
    for (const std::string& macro : args)
        plat::sendToChannel(channel, plat::channelMessage(macroMessageFrame(macroDataWord, macro)), INT_MAX);
    return true;
}

int runMacroSender(const std::vector<std::string>& args) {
    const std::string config = mainConfigFolder();
    // An empty folder is ruled out first, as the name would otherwise become a bare session.ini in
    // the current directory.
    if (!config.empty() && TmacroSender(config + "session.ini").send(args)) return 0;
    ringTerminalBell();
    std::cerr << (args.empty() ? "QVmacro4: no macro given\n" : "QVmacro4: Quorvale4 is not running\n");
    return 0;
}
