#pragma once
// The records of a drawing file in their order (TdraRecords), from its image in memory or
// read from an open file a window at a time, so that a whole read never holds the file's
// bytes at once. The file is read, not mapped: another program that cuts a mapped file short
// while it is read would end this one.
//
// The records must tile the bytes from the end of the file header on: they end at the first
// that does not, with the reason in damage() and its offset in offset().
#include <cstddef>
#include <cstdint>
#include <memory>

class TdraRecords {
public:
    // The records of an image of size bytes from offset from on; the caller keeps the image
    // while it reads them.
    TdraRecords(const std::uint8_t* image, std::size_t size, std::int64_t from);
    // The records of the open file handle f of size bytes, from offset from on.
    TdraRecords(int f, std::int64_t size, std::int64_t from);
    TdraRecords(const TdraRecords&) = delete;
    TdraRecords& operator=(const TdraRecords&) = delete;

    // The next record whole, valid until the next call, and its length; none at the end or
    // at damage.
    const std::uint8_t* next(std::int32_t& length);
    // Where the record given last starts; after the end or damage, where they were met.
    std::int64_t offset() const { return at; }
    // Why the records ended early; none at the end of the bytes.
    const char* damage() const { return fdamage; }
    // A record of the kind lies among those from the one given last on (up to damage).
    bool kindFollows(int kind) const;

private:
    // The bytes [from, from + length) in the window; false when the file cannot give them.
    bool hold(std::int64_t from, std::int64_t length);

    const std::uint8_t* image = nullptr;  // the memory image, or the window over the file
    int handle = -1;
    std::int64_t size = 0;
    std::int64_t windowStart = 0, windowLength = 0;
    std::unique_ptr<std::uint8_t[]> window;  // not zero-filled: only bytes read are used
    std::int64_t windowCapacity = 0;
    std::int64_t at = 0;     // the record given last
    std::int64_t following = 0;  // the record after it
    const char* fdamage = nullptr;
};
