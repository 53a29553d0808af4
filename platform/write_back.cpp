#include "platform/write_back.h"

#include <fcntl.h>

namespace plat {

void WriteBack::wrote(std::uint64_t end) {
    if (end < sent_ + interval_) return;
    // What the call returns is left unread: the flush at the end decides.
    ::sync_file_range(fd_, off_t(sent_), off_t(end - sent_), SYNC_FILE_RANGE_WRITE);
    sent_ = end;
}

}  // namespace plat
