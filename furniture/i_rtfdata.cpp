/*
 * Reads, writes and draws two rich-text items, each keeping its RTF as raw bytes in data. A table
 * of rows per item serves both directions: the setters take a line's text into the item, the
 * getters give it back, with the bytes as hexadecimal text in between. Drawing passes the bytes
 * and the item's own renderer to one shared function, which loads them afresh on every call.
 */
#include "furniture/i_rtfdata.h"

#include "foundation/i_base_os.h"
#include "furniture/i_furn_keys.h"
#include "platform/text_encoding.h"

namespace {

using namespace furnKeys;

std::string hexOf(const std::string& bytes) { return Tos::hexFromMem({bytes.begin(), bytes.end()}); }

// The inverse of hexOf: the text "4142" gives the two bytes "AB".
std::string bytesOfHex(const std::string& hex) {
    std::vector<std::uint8_t> mem;
    Tos::memFromHex(mem, hex);
    return {mem.begin(), mem.end()};
}

// A data line sets embed by itself, so the embed row has no setter. A filename line goes through
// setname and so replaces data when the file can be read.
const std::vector<Row<TrtfData>>& rtfRows() {
    using R = TrtfData;
    static const std::vector<Row<R>> rows = {
        {"data", [](const R& r) { return hexOf(r.data); },
         [](R& r, const std::string& v) {
             r.data = bytesOfHex(v);
             r.embed = true;
         },
         never(), [](const R& r) { return r.embed; }},
        {"embed", [](const R&) { return std::string("yes"); }, {}, never(), [](const R& r) { return r.embed; }},
        {"filename", [](const R& r) { return os->enToken(r.dir, r.filename()); },
         [](R& r, const std::string& v) { r.setname(v); }, never(), [](const R& r) { return !r.filename().empty(); }},
    };
    return rows;
}

// Two keys end in data: "data" is decoded from hexadecimal, the older "title" is stored as it
// stands.
const std::vector<Row<TtextData>>& textRows() {
    using T = TtextData;
    static const std::vector<Row<T>> rows = {
        {"colour", [](const T& t) { return t.colour.getS(); }, [](T& t, const std::string& v) { t.colour.setS(v); },
         when(Tcolour().getS())},
        textRow<T>("font", &T::fontname, whenProgramFont()),
        twoDecimalRow<T>("font size", &T::fontsize, when("3.00")),
        boolRow<T>("bold", &T::bold, when("no")),
        boolRow<T>("italic", &T::italic, when("no")),
        boolRow<T>("underline", &T::underline, when("no")),
        {"data", [](const T& t) { return hexOf(t.data); },
         [](T& t, const std::string& v) { t.data = bytesOfHex(v); }, never()},
        // Older keys, read only.
        {"font colour", {}, [](T& t, const std::string& v) { t.colour.setS(v); }, {}},
        {"title", {}, [](T& t, const std::string& v) { t.data = v; }, {}},
    };
    return rows;
}

}  // namespace

void drawRichBytes(TRtfRender& rtf, const std::string& bytes, const TRtfRender::TokenHandler& onTokens,
                   plat::Canvas& canvas, const plat::Rect& box, double ppmm) {
    const double screen = os->getppmm();
    // With 12 pixels per millimetre against a screen of 4 the zoom is 3; a screen value of 0 gives
    // 1 instead of a division by zero.
    rtf.zoom = screen > 0 ? ppmm / screen : 1;
    rtf.transparent = true;
    rtf.onTokens = onTokens;
    rtf.canvas = &canvas;
    rtf.box = box;
    rtf.loadFromMem(bytes);
    rtf.Draw(canvas, box);
}

void TrtfData::setname(const std::string& value) {
    const std::string path = os->detoken(dir, value);
    std::string bytes;
    // The bytes go to a local first, so a missing or unreadable file leaves data and fname as they
    // were, and an embedded copy survives.
    if (path.empty() || !os->FileExists(path) || !plat::readFileBytes(path, bytes)) return;
    data = std::move(bytes);
    fname = path;
}

void TrtfData::loadfromList(const TStringList& list) { load(rtfRows(), *this, list); }

void TrtfData::SaveToList(TStringList& list) const { save(rtfRows(), *this, list); }

void TrtfData::Draw(plat::Canvas& canvas, const plat::Rect& box, double ppmm) {
    drawRichBytes(rtf, data, onTokens, canvas, box, ppmm);
}

TtextData::TtextData() : fontname(os ? os->fontname() : std::string()) {}

void TtextData::loadfromList(const TStringList& list) {
    // No row carries itemType, so loading sets it here.
    itemType = 4;
    load(textRows(), *this, list);
}

void TtextData::SaveToList(TStringList& list) const { save(textRows(), *this, list); }

void TtextData::Draw(plat::Canvas& canvas, const plat::Rect& box, double ppmm) {
    drawRichBytes(rtf, data, onTokens, canvas, box, ppmm);
}
