#pragma once
// The disk's write-back of a file started while the file is written, so that the flush that
// ends a save finds little left: each time the file has grown by the interval past what was
// sent, the new range is sent to the disk, and the writer waits until what was sent before
// the last two ranges is written, so that at most two ranges are in flight and dirty pages
// do not pile up however large the file.
//
// It only starts work and never fails: a range that could not be sent (the handle is no
// file, the system refuses) is written by the flush at the end, and that flush alone decides
// whether the file is on the disk.
#include <cstdint>

namespace plat {

class WriteBack {
public:
    static constexpr std::uint64_t kInterval = std::uint64_t{8} << 20;

    WriteBack() = default;  // for no file: sends nothing anywhere
    explicit WriteBack(int fd, std::uint64_t interval = kInterval) : fd_(fd), interval_(interval) {}

    // The file is written up to `end` bytes from its start: sends the range past what was
    // sent once it reaches the interval. Writes below what was sent may come at any time
    // (a header written last); they are left to the flush.
    void wrote(std::uint64_t end);
    // Where the ranges sent so far end, and up to where their writing was waited for.
    std::uint64_t sent() const { return sent_; }
    std::uint64_t waited() const { return waited_; }

private:
    int fd_ = -1;
    std::uint64_t interval_ = kInterval;
    std::uint64_t sent_ = 0, sentBefore_ = 0, waited_ = 0;
};

}  // namespace plat
