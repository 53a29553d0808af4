/*
 * Answers macro messages arriving on the instance's own channel, and reaches other instances
 * through handles that carry a process id and a channel name.
 */
#include "app/p_instanceChannel.h"

#include <unistd.h>

#include "foundation/i_base_macromessage.h"

TinstanceChannel::TinstanceChannel()
    : channel_(windowClass, [this](std::string_view frame) -> std::int32_t {
          // Tested for each message, so onMacro may be set after the channel is made.
          if (!onMacro) return 0;
          return answerMacroMessage(frame, onMacro);
      }) {}

std::string TinstanceChannel::ownHandle() const { return instanceHandle(static_cast<long>(::getpid()), name()); }

bool TinstanceChannel::live(const std::string& handle) const {
    long pid = 0;
    std::string channel;
    // A process id can be reused by another program, so the channel must accept as well.
    return parseInstanceHandle(handle, pid, channel) && processRunning(pid) && plat::channelAccepts(channel);
}

void TinstanceChannel::bringForward(const std::string& handle) {
    long pid = 0;
    std::string channel;
    if (!parseInstanceHandle(handle, pid, channel)) return;
    plat::sendToChannel(channel, plat::channelMessage(macroMessageFrame(macroDataWord, "command=bring to front")));
}
