#pragma once
// Older symbol-set files made byte by byte for the tests and the bench, with small
// metafiles: an enhanced metafile's header and end records, or a placeable metafile's
// headers, padded to a chosen length with bytes that tell the symbols apart.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline void putU32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>(v >> (8 * k));
}

// An enhanced metafile of length bytes (at least 108): header, fill, end record.
inline std::string emfSymbol(std::size_t length, char fill) {
    std::string m(length, fill);
    putU32(m, 0, 1);           // EMR_HEADER
    putU32(m, 4, 88);          // its size
    putU32(m, 40, 0x464D4520);  // " EMF"
    putU32(m, 48, static_cast<std::uint32_t>(length));
    putU32(m, length - 20, 14);  // EMR_EOF
    putU32(m, length - 16, 20);
    return m;
}

// A placeable Windows metafile of length bytes (at least 40).
inline std::string placeableSymbol(std::size_t length, char fill) {
    std::string m(length, fill);
    putU32(m, 0, 0x9AC6CDD7);
    return m;
}

struct TsybSlot {
    std::string name;
    std::string symbol;  // empty: an empty slot (size 0)
    bool negativeAddress = false;
};

// Header, slot table and the symbols after it, in slot order.
inline std::string sybFile(const std::vector<TsybSlot>& slots, const std::string& name = "My set",
                           std::int32_t id = 4242, const std::string& creator = "Cartographer") {
    std::string f(150 + 50 * slots.size(), '\0');
    putU32(f, 0, 0xEDCFEDCF);
    putU32(f, 4, static_cast<std::uint32_t>(id));
    f[8] = static_cast<char>(name.size());
    f.replace(9, name.size(), name);
    putU32(f, 54, static_cast<std::uint32_t>(slots.size()));
    const double date = 45000.5;
    std::memcpy(&f[58], &date, 8);
    f[66] = static_cast<char>(creator.size());
    f.replace(67, creator.size(), creator);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::size_t at = 150 + 50 * i;
        const TsybSlot& s = slots[i];
        if (!s.symbol.empty()) {
            const auto address = static_cast<std::int32_t>(f.size());
            putU32(f, at, static_cast<std::uint32_t>(s.symbol.size()));
            putU32(f, at + 4, static_cast<std::uint32_t>(s.negativeAddress ? -address : address));
            f += s.symbol;
        }
        f[at + 20] = static_cast<char>(s.name.size());
        f.replace(at + 21, s.name.size(), s.name);
    }
    return f;
}
