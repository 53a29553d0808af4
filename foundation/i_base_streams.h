#pragma once
// A stream that reads a block of memory owned by the caller, without copying it.
#include <cstddef>
#include <cstdint>

#include "foundation/i_base_types.h"

class TPtrStream : public TObject {
public:
    // The stream now reads size bytes from memory; the position goes back to 0.
    void SetPointer(const void* memory, std::size_t size);
    std::size_t size() const { return size_; }
    std::size_t position() const { return position_; }
    void seek(std::size_t position);
    // Reads up to count bytes from the position; returns how many were read.
    std::size_t readBuffer(void* buffer, std::size_t count);
    // Reads exactly count bytes from offset; throws when the block is shorter.
    void read(void* buffer, std::size_t count, std::size_t offset);

private:
    const std::uint8_t* memory_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};
