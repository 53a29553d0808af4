#pragma once
// The instance's channel: the owner-only local channel other programs send macro messages to
// (foundation/i_base_macromessage), and the instance link of the session over such channels. An instance is
// live while its process runs and its channel accepts a connection; it is brought forward by
// "command=bring to front" on its channel.
#include <functional>
#include <string>

#include "app/p_session.h"
#include "platform/local_channel.h"

class TinstanceChannel : public TinstanceLink {
public:
    TinstanceChannel();
    // Runs the text of every macro message with data word 1; until it is set such messages
    // run nothing and are answered 0.
    std::function<void(const std::string& text)> onMacro;

    bool listening() const { return channel_.listening(); }
    const std::string& name() const { return channel_.name(); }

    std::string ownHandle() const override;
    bool live(const std::string& handle) const override;
    void bringForward(const std::string& handle) override;

    static constexpr const char* windowClass = "TQuorvaleForm";

private:
    plat::LocalChannel channel_;
};
