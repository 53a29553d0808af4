#pragma once
// The disk's write-back of a file started while the file is written, so that the flush that
// ends a save finds little left: each time the file has grown by the interval past what was
// sent, the new range is sent to the disk.
//
// It only starts work and never fails: a range that could not be sent (the handle is no
// file, the system refuses) is written by the flush at the end, and that flush alone decides
// whether the file is on the disk. It never waits for a range: a wait reports a failed
// write of the file's and takes it, so that the flush on the same handle would no longer see
// it and a file the disk did not take whole would be committed.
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
    // Where the ranges sent so far end.
    std::uint64_t sent() const { return sent_; }

private:
    int fd_ = -1;
    std::uint64_t interval_ = kInterval;
    std::uint64_t sent_ = 0;
};

}  // namespace plat
