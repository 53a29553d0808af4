/*
 * Decodes a geometry value from the bytes of an Access field. readAccessXY checks the signature,
 * then passes a TbyteReader to readParts, which reads the counts and points for the object type.
 * The parts are built in a local and moved to the caller at the end, so a value cut short part way
 * leaves the caller's data as it was.
 */
#include "database/i_access_geometry.h"

#include <cstring>

namespace {

// Reads little-endian values one after another, refusing any read past the end.
class TbyteReader {
public:
    TbyteReader(const std::uint8_t* bytes, std::size_t size) : at_(bytes), left_(size) {}
    std::size_t left() const { return left_; }
    bool int32(std::int32_t& value) { return take(&value, 4); }
    bool point(xyrec& p) { return take(&p.x, 8) && take(&p.y, 8); }
    // count points, after checking that the data hold them.
    bool points(std::int32_t count, Txyvalues& part) {
        // Dividing the bytes left avoids an overflow in count * 16, and checking before the resize
        // keeps a false count from asking for a huge allocation. With 40 bytes left, 40 / 16 is 2,
        // so a count of 3 is refused.
        if (count < 0 || std::size_t(count) > left_ / 16) return false;
        part.resize(std::size_t(count));
        for (xyrec& p : part) point(p);
        return true;
    }

private:
    bool take(void* value, std::size_t count) {
        if (left_ < count) return false;
        std::memcpy(value, at_, count);  // the program runs on little-endian machines
        at_ += count;
        left_ -= count;
        return true;
    }
    const std::uint8_t* at_;
    std::size_t left_;
};

bool readParts(TbyteReader& in, std::int32_t type, TpolyXyValues& parts) {
    std::int32_t count = 1;
    switch (type) {
        case 1: parts.assign(1, Txyvalues(1)); return in.point(parts[0][0]);
        case 2: parts.assign(1, Txyvalues()); return in.int32(count) && in.points(count, parts[0]);
        case 6:
            // Each part takes at least its 4-byte count.
            if (!in.int32(count) || count < 0 || std::size_t(count) > in.left() / 4) return false;
            parts.assign(std::size_t(count), Txyvalues());
            // count has done its work as the number of parts and is reused for the number of
            // points in each.
            for (Txyvalues& part : parts)
                if (!in.int32(count) || !in.points(count, part)) return false;
            return true;
        default: return true;
    }
}

}  // namespace

bool readAccessXY(const std::uint8_t* bytes, std::size_t size, int& obType, TpolyXyValues& xy, std::string& err) {
    if (size <= 2 || bytes[0] != 0xED || bytes[1] != 0xCF) {
        err = "the field holds no geometry value";
        return false;
    }
    TbyteReader in(bytes + 2, size - 2);
    std::int32_t type = 0;
    TpolyXyValues parts;
    if (!in.int32(type) || !readParts(in, type, parts)) {
        err = "the geometry value's counts run past its data";
        return false;
    }
    obType = type;
    if (type == 1 || type == 2 || type == 6) xy = std::move(parts);
    return true;
}
