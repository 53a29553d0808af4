// The application-wide message and exception handlers of Tos.
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_messages.h"

namespace {

bool isArrowKey(int key) { return (key >= 37 && key <= 40) || key == 107 || key == 109; }

}  // namespace

bool Tos::MsgHandler(const plat::MessageInfo& msg) {
    lastwindowsmessage = msg.message;
    if (msg.message == 512 && onMouseMoving) {
        lastmsg.message = msg.message;
        lastmsg.time = msg.time;
        lastmsg.x = msg.x;
        lastmsg.y = msg.y;
        lastmsg.lParam = (msg.x & 0xFFFF) | ((msg.y & 0xFFFF) << 16);
        onMouseMoving(this);
        return false;
    }
    if (msg.message == 256 && isArrowKey(msg.key)) {
        arrowCode = static_cast<std::uint16_t>(msg.key);
        if (onArrowKey) onArrowKey(this);
        return true;  // swallowed even without a handler
    }
    return false;
}

void Tos::MyExceptionHandler(TObject* Sender, const std::string& exceptionClass) {
    const std::string source = Sender ? Sender->ClassName() : std::string();
    const std::string lastMessage = messageName(static_cast<int>(lastwindowsmessage));
    std::string line = "ERROR MESSAGE: " + exceptionClass + " | Source: " + source + " | Last message: " + lastMessage;
    std::string report = "Error: " + exceptionClass + "\rSource: " + source + "\rLast message: " + lastMessage;
    if (!ferr.empty()) {
        line += " | " + ferr;
        report += "\rContext: " + ferr;
    }
    log(line);
    errmsg(report);
}
