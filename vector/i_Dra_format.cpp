/*
 * Converts between what a drawing file stores and what objects hold in memory: record headers,
 * Windows-1252 texts, label justification codes and record kinds. The functions share no changing
 * state. Headers, texts and justification codes have one function for each direction, and the two
 * must be changed together. A separate test tells whether an object's parts have a shape that can
 * be stored.
 */
#include "vector/i_Dra_format.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_gob.h"

namespace dra {

// Kinds and object types are separate numberings that overlap: kind 2 is a polygon and gives 6,
// while kind 20 is a point and gives 1.
int objectTypeOfKind(int k) {
    switch (k) {
    case kind::line: case kind::line2: case kind::line3: return 2;
    case kind::polygon: return 6;
    case kind::point: case kind::point2: return 1;
    case kind::text: return 20;
    case kind::arrow: return 21;
    case kind::note: return 22;
    case kind::attributes: case kind::noContent: case kind::settings: case kind::layerFile:
    case kind::attachment: case kind::settingsPointer: return k;
    default: return 0;
    }
}

// b must have 24 readable bytes. The mark is tested last, so the fields are filled even when the
// result is false.
bool Theader::read(const std::uint8_t* b) {
    kind = b[1];
    size = get<std::int32_t>(b + 2);
    x1 = get<std::int32_t>(b + 6);
    y1 = get<std::int32_t>(b + 10);
    x2 = get<std::int32_t>(b + 14);
    y2 = get<std::int32_t>(b + 18);
    vertexOffset = get<std::uint16_t>(b + 22);
    return b[0] == mark;
}

void Theader::write(char* into) const {
    into[0] = static_cast<char>(mark);
    into[1] = static_cast<char>(kind);
    std::memcpy(into + 2, &size, 4);
    std::memcpy(into + 6, &x1, 4);
    std::memcpy(into + 10, &y1, 4);
    std::memcpy(into + 14, &x2, 4);
    std::memcpy(into + 18, &y2, 4);
    std::memcpy(into + 22, &vertexOffset, 2);
}

std::string Theader::bytes() const {
    std::string out(headerSize, '\0');
    write(out.data());
    return out;
}

std::string ansiOf(const std::string& text) {
    if (plat::isAscii(text)) return text;
    std::string bytes;
    int missing = 0;
    // The second conversion stands in when the code page converter reports failure.
    return plat::utf8ToCodePage(text, "WINDOWS-1252", bytes, missing) ? bytes : plat::utf8ToWin1252(text);
}

std::string textOfAnsi(std::string_view bytes) {
    if (plat::isAscii(bytes)) return std::string(bytes);
    const std::string raw(bytes);
    std::string text;
    // The five bytes the code page leaves undefined keep their number.
    return plat::codePageToUtf8(raw, "WINDOWS-1252", text) ? text : plat::win1252ToUtf8(raw);
}

namespace {

struct TjustifyRow {
    Tjustify axis;
    std::int32_t stored, held;
};

constexpr TjustifyRow kJustify[] = {
    {Tjustify::horizontal, 0, 6},  {Tjustify::horizontal, 1, 0}, {Tjustify::horizontal, 2, 2},
    {Tjustify::horizontal, 1000, 32}, {Tjustify::vertical, 0, 6}, {Tjustify::vertical, 100, 24},
    {Tjustify::vertical, 500, 0},
};

}  // namespace

std::int32_t heldJustify(Tjustify axis, std::int32_t stored) {
    for (const TjustifyRow& row : kJustify)
        if (row.axis == axis && row.stored == stored) return row.held;
    // An unknown horizontal code does not survive a round trip: 7 is held as 0 and written back as
    // 1.
    return axis == Tjustify::horizontal ? 0 : stored;
}

std::int32_t storedJustify(Tjustify axis, std::int32_t held) {
    for (const TjustifyRow& row : kJustify)
        if (row.axis == axis && row.held == held) return row.stored;
    return held;
}

bool storable(const Tgob& gob) {
    const TgobParts& parts = gob.xy;
    // all_of is true for an empty range, so without this test a polygon with no rings would pass.
    if (parts.empty()) return false;
    switch (gob.obType()) {
    case 1: return parts.size() == 1 && parts[0].size() == 1;
    case 2: return parts.size() == 1 && parts[0].size() >= 2;
    case 20: return parts.size() == 1 && !parts[0].empty();
    case 6: return std::all_of(parts.begin(), parts.end(), [](const Txyvalues& ring) { return ring.size() >= 4; });
    default: return false;
    }
}

}  // namespace dra
