#pragma once
// The bytes of a whole file for one read (TfileBytes): the file mapped read-only where the
// system allows it, else read into a buffer that is not zero-filled first. The bytes go
// with the object; a file cut short by another program while it is mapped ends the program
// (the drawing writer never changes a file in place: it renames a new one over it).
#include <cstddef>
#include <cstdint>
#include <memory>

class TfileBytes {
public:
    TfileBytes() = default;
    ~TfileBytes();
    TfileBytes(const TfileBytes&) = delete;
    TfileBytes& operator=(const TfileBytes&) = delete;

    // The first size bytes of the open file handle f; false when they cannot all be had.
    bool load(int f, std::size_t size);
    const std::uint8_t* data() const { return fdata; }
    std::size_t size() const { return fsize; }

private:
    const std::uint8_t* fdata = nullptr;
    std::size_t fsize = 0;
    void* mapped = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer;
};
