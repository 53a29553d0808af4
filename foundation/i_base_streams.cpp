/*
 * Serves clamped or exact reads from a borrowed memory block, which must outlive its use; the
 * position never passes the block's end.
 */
#include "foundation/i_base_streams.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

void TPtrStream::SetPointer(const void* memory, std::size_t size) {
    memory_ = static_cast<const std::uint8_t*>(memory);
    size_ = size;
    position_ = 0;
}

void TPtrStream::seek(std::size_t position) { position_ = std::min(position, size_); }

std::size_t TPtrStream::readBuffer(void* buffer, std::size_t count) {
    const std::size_t n = std::min(count, size_ - position_);
    if (n > 0) std::memcpy(buffer, memory_ + position_, n);
    position_ += n;
    return n;
}

void TPtrStream::read(void* buffer, std::size_t count, std::size_t offset) {
    // Subtracting after the offset test avoids the overflow that offset + count could have, and a
    // refused read leaves the position alone.
    if (offset > size_ || count > size_ - offset) throw std::out_of_range("stream read error");
    seek(offset);
    readBuffer(buffer, count);
}
