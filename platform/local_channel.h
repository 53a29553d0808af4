#pragma once
// A channel other programs of the same user send frames to, in place of copy-data
// messages to a window: a local socket that only its owner may open, named after a window
// class, the user, the process and the channel's serial number (name()). Each message on a connection is a 32-bit little-endian byte count
// and that many bytes; the channel answers each with the handler's 32-bit little-endian
// reply. A count above maxFrame is answered 0 and the connection is closed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/channel_client.h"  // the sending side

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

}  // namespace plat
