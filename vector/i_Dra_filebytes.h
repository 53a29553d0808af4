#pragma once
// The bytes of a whole file for one read (TfileBytes), read into a buffer that is not
// zero-filled first; they go with the object. The file is read, not mapped: another program
// that cuts a mapped file short while it is read would end this one.
#include <cstddef>
#include <cstdint>
#include <memory>

class TfileBytes {
public:
    TfileBytes() = default;
    TfileBytes(const TfileBytes&) = delete;
    TfileBytes& operator=(const TfileBytes&) = delete;

    // The first size bytes of the open file handle f; false when they cannot all be had.
    bool load(int f, std::size_t size);
    const std::uint8_t* data() const { return buffer.get(); }
    std::size_t size() const { return fsize; }

private:
    std::size_t fsize = 0;
    std::unique_ptr<std::uint8_t[]> buffer;
};
