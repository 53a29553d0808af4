#pragma once
// Older style files made byte by byte for the tests and the bench: records of a chosen size,
// fields set at their offsets.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vector/i_Dra_real48.h"

class TstlRecord {
public:
    explicit TstlRecord(int recordSize = 180) : bytes(static_cast<std::size_t>(recordSize), 0) {
        bytes[0] = 0xED;
        bytes[1] = 0x3C;
        i32(2, recordSize);
        text(6, "style");
        text(77, "Arial");
        bytes[107] = 50;  // Lpercent in range
    }
    TstlRecord& u8(int at, int v) {
        bytes[at] = static_cast<std::uint8_t>(v);
        return *this;
    }
    TstlRecord& u16(int at, int v) { return u8(at, v & 0xFF).u8(at + 1, v >> 8 & 0xFF); }
    TstlRecord& i32(int at, std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(u >> (8 * k));
        return *this;
    }
    TstlRecord& real(int at, double v) {
        toReal48(v, &bytes[at]);
        return *this;
    }
    // A length byte and the characters (Windows-1252 bytes).
    TstlRecord& text(int at, const std::string& s) {
        bytes[at] = static_cast<std::uint8_t>(s.size());
        std::memcpy(&bytes[at + 1], s.data(), s.size());
        return *this;
    }
    std::string str() const { return std::string(bytes.begin(), bytes.end()); }

    std::vector<std::uint8_t> bytes;
};

// Offsets of the fields the tests set.
namespace stl {
constexpr int name = 6, lSymbolOrientation = 20, lrightedge = 22, lleftedge = 24, hatchlinewidth = 29, lgap = 31,
              ldot = 33, ldash = 35, Lcolour = 37, Lwidth = 41, Lstyle = 53, Lcaption = 54, Scolour = 55,
              Stype = 59, Ssize = 60, Scaption = 66, Ccolour = 67, Csize = 71, Cfont = 77, hatchgap = 103,
              hatch = 105, Lpercent = 107, Cbold = 108, Citalic = 109, Fcolour = 154, Fstyle = 158, PCaption = 159,
              Copaque = 161, Cback = 162, flags = 167, Fwash = 174, hatchFlag = 175, BackColour = 176;
}  // namespace stl

inline std::string stlFile(const std::vector<TstlRecord>& records) {
    std::string bytes;
    for (const TstlRecord& r : records) bytes += r.str();
    return bytes;
}
