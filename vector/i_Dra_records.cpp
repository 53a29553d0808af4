// Records one after another from an image or from a file's windows.
#include "vector/i_Dra_records.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "vector/i_Dra_format.h"

namespace {

// The file is read this much at a time (more for a longer record).
constexpr std::int64_t windowBytes = 1 << 20;

}  // namespace

// The window spans the whole image from offset 0, so hold succeeds at its first test for every
// range inside it; handle stays -1, which marks the memory case.
TdraRecords::TdraRecords(const std::uint8_t* bytes, std::size_t length, std::int64_t from)
    : image(bytes), size(static_cast<std::int64_t>(length)), windowLength(size), at(from), following(from) {}

TdraRecords::TdraRecords(int f, std::int64_t fileSize, std::int64_t from)
    : handle(f), size(fileSize), at(from), following(from) {}

bool TdraRecords::hold(std::int64_t from, std::int64_t length) {
    if (from >= windowStart && from + length <= windowStart + windowLength) return true;
    if (handle == -1) return false;
    // At least windowBytes are read ahead but none past the end of the file; next checks that
    // length fits in size - from beforehand, so wanted covers it.
    const std::int64_t wanted = std::min(std::max(length, windowBytes), size - from);
    if (wanted > windowCapacity) {
        window.reset(new std::uint8_t[static_cast<std::size_t>(wanted)]);
        windowCapacity = wanted;
    }
    image = window.get();
    windowStart = from;
    // Zero until the read is complete, so that after a failed part no later call takes half-filled
    // bytes for held ones.
    windowLength = 0;
    for (std::int64_t done = 0; done < wanted;) {
        const auto part = static_cast<std::uint32_t>(std::min<std::int64_t>(wanted - done, 1 << 30));
        if (os->FileReadAt(handle, from + done, window.get() + done, part) != part) return false;
        done += part;
    }
    windowLength = wanted;
    return true;
}

const std::uint8_t* TdraRecords::next(std::int32_t& length) {
    if (fdamage) return nullptr;
    // At damage at stays on the bad record, where offset() reports it, and following does not
    // advance.
    at = following;
    if (at >= size) return nullptr;
    if (size - at < dra::headerSize) return fdamage = "the last record is cut short", nullptr;
    if (!hold(at, dra::headerSize)) return fdamage = "the file cannot be read", nullptr;
    length = dra::get<std::int32_t>(image + (at - windowStart) + 2);
    if (length < dra::headerSize) return fdamage = "a record is shorter than its header", nullptr;
    if (length > size - at) return fdamage = "a record passes the end of the file", nullptr;
    // This may move the window to start at the record, so the address returned is worked out again
    // from windowStart.
    if (!hold(at, length)) return fdamage = "the file cannot be read", nullptr;
    following = at + length;
    return image + (at - windowStart);
}

// The search runs on a second reader with its own window and position, so the record given last
// stays valid here. It starts at that record, which therefore counts too.
bool TdraRecords::kindFollows(int kind) const {
    const auto among = [kind](TdraRecords& rest) {
        std::int32_t length = 0;
        while (const std::uint8_t* record = rest.next(length))
            if (record[1] == kind) return true;
        return false;
    };
    if (handle == -1) {
        TdraRecords rest(image, static_cast<std::size_t>(size), at);
        return among(rest);
    }
    TdraRecords rest(handle, size, at);
    return among(rest);
}
