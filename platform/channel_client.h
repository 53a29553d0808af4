#pragma once
// The sending side of the channels between programs (local_channel.h holds the listening
// side): a connection to a channel's local socket, a message written and its 32-bit
// little-endian reply awaited. It needs no application object, so that a program which only
// sends starts without the windowing libraries; while it waits, the events of a program that
// has an application object are handled (a channel of the same program can then answer).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// A frame with its byte count in front, as a message on the channel.
std::string channelMessage(std::string_view frame);
// Whether a channel of that name listens: a connection is made and closed at once, without
// waiting for its owner's event loop.
bool channelAccepts(const std::string& name, int milliseconds = 500);
// Writes the bytes to the channel and handles events until its reply arrives; none when
// the channel cannot be reached or gives no reply within the time.
std::optional<std::int32_t> sendToChannel(const std::string& name, const std::string& bytes, int milliseconds = 2000);

}  // namespace plat
