#include "platform/write_back.h"

#include <fcntl.h>

namespace plat {

void WriteBack::wrote(std::uint64_t end) {
    if (end < sent_ + interval_) return;
    // What either call returns is left unread: the flush at the end decides.
    ::sync_file_range(fd_, off_t(sent_), off_t(end - sent_), SYNC_FILE_RANGE_WRITE);
    if (sentBefore_ > waited_)
        ::sync_file_range(fd_, off_t(waited_), off_t(sentBefore_ - waited_), SYNC_FILE_RANGE_WAIT_BEFORE);
    waited_ = sentBefore_;
    sentBefore_ = sent_;
    sent_ = end;
}

}  // namespace plat
