#pragma once
// A channel other programs of the same user send frames to, in place of copy-data
// messages to a window: a local socket that only its owner may open, named after a window
// class, the user, the process and the channel's serial number (name()). Each message on a connection is a 32-bit little-endian byte count
// and that many bytes; the channel answers each with the handler's 32-bit little-endian
// reply. A count above maxFrame is answered 0 and the connection is closed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class LocalChannel {
public:
    static constexpr std::uint32_t maxFrame = 64 * 1024;
    using Handler = std::function<std::int32_t(std::string_view frame)>;

    // Listens at once; listening() tells whether it could.
    LocalChannel(const std::string& windowClass, Handler handler);
    ~LocalChannel();
    LocalChannel(const LocalChannel&) = delete;
    LocalChannel& operator=(const LocalChannel&) = delete;

    bool listening() const;
    const std::string& name() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A frame with its byte count in front, as a message on the channel.
std::string channelMessage(std::string_view frame);
// Whether a channel of that name listens: a connection is made and closed at once, without
// waiting for its owner's event loop.
bool channelAccepts(const std::string& name, int milliseconds = 500);
// Writes the bytes to the channel and handles events until its reply arrives; none when
// the channel cannot be reached or gives no reply within the time.
std::optional<std::int32_t> sendToChannel(const std::string& name, const std::string& bytes, int milliseconds = 2000);

}  // namespace plat
