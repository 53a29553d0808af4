// Parsing the records of a drawing file: geometry, captions and ids, vertices and labels,
// attributes, embedded files and settings. Every length and count is checked against its
// record before it is used.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_unicode.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_format.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_real48.h"
#include "vector/i_Dra_styleband.h"

using dra::get;

namespace {

// Codes 0 and 1 trade places, 2 stays, and 3, 5 and 6 share 1000; others, such as 4, give 0.
// Geometry records go through this table, while code 4 of an attribute record does not.
int justifyOf(int stored) {
    switch (stored) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 2;
    case 3: case 5: case 6: return 1000;
    default: return 0;
    }
}

// The extension of an embedded name as a temporary file may carry it: letters and digits.
std::string safeExtension(const std::string& name) {
    std::string ext = Tos::ExtractFileExt(name);
    // Dots, separators and other signs go, so ".p-n/g" becomes "png". The cast matters: isalnum is
    // undefined for the negative values a plain char can have.
    ext.erase(std::remove_if(ext.begin(), ext.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
              ext.end());
    return ext.substr(0, 16);
}

bool isInteger(const std::string& s, std::uint32_t& value) {
    // Ten digits are enough for 4294967295 and keep stoull from ever throwing for range. The test
    // after it refuses the ten-digit values above that, such as 4294967296.
    if (s.empty() || s.size() > 10 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const unsigned long long v = std::stoull(s);
    if (v > UINT32_MAX) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

// A bounded reader of one record body.
class Tcursor {
public:
    Tcursor(const std::uint8_t* body, std::size_t length) : p(body), end(body + length) {}
    bool atEnd() const { return p >= end; }
    template <class T>
    bool take(T& value) {
        // Compared against the bytes left, so no pointer past the end is formed. A failed take
        // leaves the cursor where it was.
        if (static_cast<std::size_t>(end - p) < sizeof(T)) return false;
        value = get<T>(p);
        p += sizeof(T);
        return true;
    }
    bool skip(std::int64_t bytes) {
        // A negative length would move the cursor backwards and could make readAttributes loop, so
        // it counts as damage.
        if (bytes < 0 || bytes > end - p) return false;
        p += bytes;
        return true;
    }
    // An int32 count of UTF-16 units and the units.
    bool text(std::u16string& out) {
        std::int32_t n = 0;
        // The count is doubled in 64 bits: 1,500,000,000 units would overflow an int32 and could
        // slip through the test. It is checked before the resize, so a bad count cannot ask for a
        // huge allocation.
        if (!take(n) || n < 0 || static_cast<std::int64_t>(n) * 2 > end - p) return false;
        out.resize(static_cast<std::size_t>(n));
        for (auto& c : out) {
            c = static_cast<char16_t>(get<std::uint16_t>(p));
            p += 2;
        }
        return true;
    }
    // The same as UTF-8, straight from the bytes when every unit is ASCII.
    bool utf8(std::string& out) {
        std::int32_t n = 0;
        if (!take(n) || n < 0 || static_cast<std::int64_t>(n) * 2 > end - p) return false;
        const std::uint8_t* units = p;
        // The cursor moves past the text at once; both branches below work from units, so either
        // leaves it at the next field.
        p += static_cast<std::size_t>(n) * 2;
        bool ascii = true;
        // A unit is ASCII when its low byte is under 0x80 and its high byte is 0. The loop ends at
        // the first unit that is not.
        for (std::int32_t i = 0; i < n && ascii; ++i) ascii = units[2 * i] < 0x80 && units[2 * i + 1] == 0;
        if (!ascii) {
            std::u16string text(static_cast<std::size_t>(n), u'\0');
            for (std::int32_t i = 0; i < n; ++i) text[static_cast<std::size_t>(i)] = static_cast<char16_t>(get<std::uint16_t>(units + 2 * i));
            out = utf16ToUtf8(text);
            return true;
        }
        out.resize(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>(units[2 * i]);
        return true;
    }
    // The same as the lines of a list (cut at CR LF, LF or CR); nothing for an empty text.
    // An ASCII text is narrowed into scratch in one pass and its lines cut from there, the
    // list made at its size.
    bool lines(TgobValues& into, std::string& scratch) {
        // Remembered so that the non-ASCII path can go back to the count and let utf8 read the
        // text again from there.
        const std::uint8_t* start = p;
        std::int32_t n = 0;
        if (!take(n) || n < 0 || static_cast<std::int64_t>(n) * 2 > end - p) return false;
        const std::uint8_t* units = p;
        scratch.resize(static_cast<std::size_t>(n));
        unsigned wide = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            const unsigned unit = units[2 * i] | units[2 * i + 1] << 8;
            // OR-ing the units together needs no branch in the loop. Values under 0x80 can never
            // combine to 0x80 or more, so one test afterwards tells whether some unit was not
            // ASCII.
            wide |= unit;
            scratch[static_cast<std::size_t>(i)] = static_cast<char>(unit);
        }
        if (wide >= 0x80) {
            p = start;
            std::string text;
            if (!utf8(text)) return false;
            into.setText(text);
            return true;
        }
        p += static_cast<std::size_t>(n) * 2;
        if (n == 0) return true;
        const char* text = scratch.data();
        const auto lineEnd = [&](std::int32_t at) {
            while (at < n && text[at] != '\r' && text[at] != '\n') ++at;
            return at;
        };
        // Steps over the line end at stop: two characters for CR LF, otherwise one. For "a\r\nb"
        // the first line stops at 1 and the next starts at 3. At the end of the text the step
        // lands beyond n, which ends the loops.
        const auto nextLine = [&](std::int32_t stop) { return stop + (stop + 1 < n && text[stop] == '\r' && text[stop + 1] == '\n' ? 2 : 1); };
        int count = 0;
        // Counts with the same two steps as the loop below, so the reserved size is the number of
        // lines added. "a\r\n" counts as one line, since nothing follows its line end, while
        // "a\n\nb" counts as three with an empty one in the middle.
        for (std::int32_t at = 0; at < n; at = nextLine(lineEnd(at))) ++count;
        into.clear();
        into.reserve(count, static_cast<std::size_t>(n));
        for (std::int32_t at = 0; at < n;) {
            const std::int32_t stop = lineEnd(at);
            into.add(std::string_view(text + at, static_cast<std::size_t>(stop - at)));
            at = nextLine(stop);
        }
        return true;
    }
    const std::uint8_t* here() const { return p; }
    std::size_t left() const { return static_cast<std::size_t>(end - p); }

private:
    const std::uint8_t* p;
    const std::uint8_t* end;
};

}  // namespace

// ---------------------------------------------------------------- geometry records

bool TreadDra::readCaption(Tgob& gob, const std::uint8_t* rec, std::int32_t size, int p, bool styleMarker, int& q) {
    // p is the index of the caption's size byte, and q comes back as the index just after the
    // caption, where readGeometry looks for the id. In the plain form, a size byte of 5 at 34 puts
    // the text at 35 to 39 and q at 40.
    if (p >= size) return false;
    const int b = rec[p];
    std::int64_t from = p + 1, length = b;
    q = p + 1 + b;
    if (styleMarker && isQV3) {
        // the size byte's length of raw text
    } else if (b <= 250 && p + 1 < size && rec[p + 1] == dra::blockMarker) {
        // The block form under an ordinary size byte: the true length is an int32 at p + 6 and the
        // text begins at p + 10, while q still follows the size byte. With p = 35 and b = 20, the
        // length is at 41, the text starts at 45 and q is 56.
        if (p + 10 > size) return false;
        length = get<std::int32_t>(rec + p + 6);
        from = p + 10;
    } else if (b == dra::blockMarker && !isQV3) {
        // The long form of the newer release, where the size byte is itself the marker. A 16-bit
        // size after it gives q: with p = 34 and a size of 300, the length is at 41, the text
        // starts at 45 and q is 335.
        if (p + 11 > size) return false;
        length = get<std::int32_t>(rec + p + 7);
        from = p + 11;
        q = p + 1 + get<std::uint16_t>(rec + p + 1);
    } else if (b > 250) {
        length = 0;  // no caption form of this size byte
    }
    // from is 64 bits wide, so a huge stored length cannot wrap around. q may equal size, a
    // caption that ends the record; idAt refuses that position where an id is required.
    if (length < 0 || from + length > size || q > size) return false;
    gob.setCaption(dra::textOfAnsi({reinterpret_cast<const char*>(rec + from), static_cast<std::size_t>(length)}));
    return true;
}

bool TreadDra::readVertices(Tgob& gob, const std::uint8_t* rec, std::int32_t size, std::int32_t first,
                            std::int32_t count) {
    // The product is formed in 64 bits, so a large count cannot pass by overflow. After this test
    // the blocks can be addressed without further checks. A count of 0 is accepted.
    if (count < 0 || first < dra::headerSize || first + static_cast<std::int64_t>(count) * dra::vertexSize > size)
        return false;
    const auto blockAt = [&](std::int32_t i) { return rec + first + static_cast<std::int64_t>(i) * dra::vertexSize; };
    // A part ends at a block that says more follow (the last block ends the last part);
    // each part is made at its final size, with room for a closing vertex only for a ring
    // whose last block does not repeat its first.
    std::size_t parts = 1;
    // The flag of the last block is not looked at. With five blocks and the flag on the second,
    // there are two parts: blocks 0 to 1 and 2 to 4.
    for (std::int32_t i = 0; i + 1 < count; ++i) parts += (blockAt(i)[12] & dra::morePartsFollow) != 0;
    gob.xy.clear();
    gob.xy.reserve(parts);
    bool firstVertex = true;
    std::int32_t start = 0;
    // Runs at least once, so a record without vertices still gets one empty part. The count > 0
    // and i < count tests keep that round from reading a block.
    do {
        std::int32_t last = start;
        while (last + 1 < count && !(blockAt(last)[12] & dra::morePartsFollow)) ++last;
        Txyvalues& part = gob.xy.emplace_back();
        // Compares the raw 12 bytes of the two coordinates, which is cheap but stricter than
        // trig->equal below. At worst one reserved place stays unused.
        const bool mayClose = gob.obType() == 6 && count > 0 && std::memcmp(blockAt(start), blockAt(last), 12) != 0;
        part.reserve(static_cast<std::size_t>(last - start + 1) + mayClose);
        for (std::int32_t i = start; i <= last && i < count; ++i) {
            const std::uint8_t* block = blockAt(i);
            // A block carrying the label flag is no vertex, so it enters neither the part nor the
            // box.
            if (block[12] & dra::labelFlag) continue;
            const xyrec v{fromReal48(block), fromReal48(block + 6)};
            part.push_back(v);
            if (firstVertex) {
                // The first vertex restarts the box, replacing whatever was there, such as the
                // rounded box a lazy scan took from the header. Without a vertex the old box
                // stays.
                gob.x1 = gob.x2 = v.x;
                gob.y1 = gob.y2 = v.y;
                firstVertex = false;
            }
            gob.x1 = std::min(gob.x1, v.x);
            gob.y1 = std::min(gob.y1, v.y);
            gob.x2 = std::max(gob.x2, v.x);
            gob.y2 = std::max(gob.y2, v.y);
        }
        start = last + 1;
    } while (start < count);
    if (gob.obType() == 6)
        for (Txyvalues& ring : gob.xy) {
            if (ring.empty()) continue;
            // Either way the ring ends on an exact copy of its first vertex: a last vertex that
            // trig->equal accepts is overwritten rather than doubled, and any other gets a closing
            // vertex appended.
            if (trig->equal(ring.back(), ring.front()))
                ring.back() = ring.front();
            else
                ring.push_back(ring.front());
        }
    if (gob.obType() == 20) {
        // Type 20 has no vertical setting in its record, and readAttributes ignores code 5 for it,
        // so this value stands.
        gob.setVjustify(100);
        gob.setHjustify(justifyOf(gob.labelJustify()));
    }
    return true;
}

bool TreadDra::readGeometry(Tgob& gob, const std::uint8_t* rec, std::int32_t size, int obType) {
    const std::int32_t body = size - dra::headerSize;
    // Bytes 22 and 23 still belong to the 24-byte header, so this read needs no check of size; the
    // bytes from 24 on do.
    const int vertexOffset = get<std::uint16_t>(rec + 22);
    if (size < 27) return false;
    gob.styleNumber = rec[24];
    gob.setFlags(rec[25]);
    const bool styleMarker = rec[24] == dra::blockMarker;
    // The stored offset counts from the end of the header. The vertices start there, and as many
    // whole blocks as the rest of the record holds are counted; for types 1, 2 and 6 one of them
    // is the label block.
    std::int32_t first = dra::headerSize + vertexOffset;
    std::int32_t count = (body - vertexOffset) / dra::vertexSize;
    if (body < vertexOffset) return false;
    int q = 0;
    // The id is one length byte and that many bytes of text. It can be found only after
    // readCaption has set q, which the order of the || chains below ensures.
    const auto idAt = [&](int at) {
        if (at >= size || at + 1 + rec[at] > size) return false;
        gob.setId(dra::textOfAnsi({reinterpret_cast<const char*>(rec + at + 1), rec[at]}));
        return true;
    };
    switch (obType) {
    case 1:
    case 2:
    case 6: {
        // The data id takes bytes 30 to 33, so a shorter record cannot hold it.
        if (size < 34) return false;
        // A marker in the style byte means the number did not go there; it is an int32 at byte 26
        // instead.
        if (styleMarker) gob.styleNumber = get<std::int32_t>(rec + 26);
        gob.dataid = get<std::uint32_t>(rec + 30);
        if (!readCaption(gob, rec, size, obType == 1 ? 35 : 34, styleMarker, q) || !idAt(q)) return false;
        // The last block of the record is set aside for the label, even when its flag is not set,
        // so it must not be counted as a vertex.
        --count;  // the label block
        if (count < 0) return false;
        const std::uint8_t* label = rec + size - dra::vertexSize;
        if (label[12] & dra::labelFlag) {
            // Position is stored in hundredths, rotation in tenths and the factor in hundredths:
            // 900 in the rotation field gives 90.0, and 100 in the factor byte gives 1.0.
            gob.setLabelx(get<std::int32_t>(label) / 100.0);
            gob.setLabely(get<std::int32_t>(label + 4) / 100.0);
            gob.setLabelRotation(get<std::int16_t>(label + 8) / 10.0);
            gob.setLabelJustify(label[10]);
            gob.setHjustify(justifyOf(gob.labelJustify()));
            gob.setLabelFactor(label[11] / 100.0);
        }
        break;
    }
    case 20: {
        // Bytes up to 35 are used below, the last of them being the caption's size byte.
        if (size < 36) return false;
        gob.setLabelJustify(rec[26]);
        const double height = fromReal48(rec + 27);
        gob.setLabely(height);
        // The text height is derived from the stored height: 2.0 gives 2.6. labely keeps the
        // stored value itself.
        gob.setTextheight(height * 1.3);
        const double rotation = get<std::int16_t>(rec + 33) / 10.0;
        gob.setTextrotation(rotation);
        gob.setLabelRotation(rotation);
        gob.setHjustify(justifyOf(gob.labelJustify()));
        if (!readCaption(gob, rec, size, 35, false, q)) return false;
        break;
    }
    case 21:
        if (!readCaption(gob, rec, size, 27, false, q)) return false;
        break;
    case 22:
        if (size < 36 || !readCaption(gob, rec, size, 35, false, q) || !idAt(q)) return false;
        break;
    default: return false;
    }
    return readVertices(gob, rec, size, first, count);
}

// ---------------------------------------------------------------- the record at hand

bool TreadDra::getNext(TgobArray& g, const std::uint8_t* rec, std::int32_t size, int& current) {
    const int t = dra::objectTypeOfKind(rec[1]);
    const std::uint8_t* body = rec + dra::headerSize;
    const std::size_t bodySize = static_cast<std::size_t>(size - dra::headerSize);
    if (dra::isGeometryType(t)) {
        // Whole mode makes the object here and hands its index back through current, so later
        // records find it. In lazy mode the object exists already and doread passes its index.
        if (ReadAtOnce) {
            const int slot = g.add(-1);
            current = slot;
            g.getItem(slot)->setType(t);
        }
        Tgob& gob = *g.getItem(current);
        // The number the object had before parsing is kept as a fallback, and 0 then serves to
        // show whether the record brought one of its own.
        autoDataId = gob.dataid;
        gob.dataid = 0;
        if (!readGeometry(gob, rec, size, t)) return false;
        if (styleBand::hasDefault(t)) gob.styleNumber = styleBand::inBand(t, gob.styleNumber);
        // The record's own number comes first, then an id made only of digits, then the number
        // kept above. With 0 in the record, the id "1042" gives 1042, while "A7" falls back to
        // autoDataId. Code 10 of a later attribute record can still replace it.
        if (gob.dataid == 0 && !isInteger(gob.id(), gob.dataid)) gob.dataid = autoDataId;
        return true;
    }
    switch (t) {
    case dra::kind::settings:
        if (bodySize < 4) return false;
        readSettings(g, body + 4, bodySize - 4);
        return true;
    case dra::kind::layerFile: return readEmbedded(g, -1, body, bodySize);
    case dra::kind::attributes:
        // Without a current object, as before the first geometry record, attributes and
        // attachments are passed over and count as read, not as damage.
        return current < 0 || readAttributes(*g.getItem(current), body, bodySize);
    case dra::kind::attachment: return current < 0 || readEmbedded(g, current, body, bodySize);
    default: return true;  // records without content for the layer
    }
}

// ---------------------------------------------------------------- attributes and files

bool TreadDra::readAttributes(Tgob& gob, const std::uint8_t* body, std::size_t length) {
    Tcursor c(body, length);
    const bool isText = gob.obType() == 20;
    // Each entry is an int32 code and a value whose form depends on the code. Values are applied
    // as they are met, so on a false return the entries before the bad one are already in the
    // object.
    while (!c.atEnd()) {
        std::int32_t code = 0;
        if (!c.take(code)) return false;
        std::int32_t i = 0;
        double d = 0;
        std::u16string text;
        std::string words;
        if (code >= 1 && code <= 19) {
            if (!c.take(i)) return false;
        } else if (code >= 20 && code <= 39) {
            if (!c.take(d)) return false;
        } else if (code == 54) {
            // scratch is a member so that its memory is reused from one attribute record to the
            // next.
            if (!c.lines(gob.dataList, scratch)) return false;
            continue;
        } else if (code == 50) {
            if (!c.utf8(words)) return false;
        } else if (code == 51 || code == 59 || code == 62 || code == 63) {
            if (!c.text(text)) return false;
        } else if (code == 58) {
            // The count is of 8-byte items: 3 skips 24 bytes. The 64-bit product keeps a large
            // count from wrapping to a small one.
            if (!c.take(i) || !c.skip(static_cast<std::int64_t>(i) * 8)) return false;
            continue;
        } else {
            // Codes not handled here carry their length in bytes, so they can be stepped over
            // without being understood.
            if (!c.take(i) || !c.skip(i)) return false;
            continue;
        }
        switch (code) {
        case 2: gob.styleNumber = i; break;
        // Type 20 takes the number as stored; other types have it converted by heldJustify.
        case 4: gob.setHjustify(isText ? i : dra::heldJustify(dra::Tjustify::horizontal, i)); break;
        case 5:
            if (!isText) gob.setVjustify(dra::heldJustify(dra::Tjustify::vertical, i));
            break;
        case 10: gob.dataid = static_cast<std::uint32_t>(i); break;
        case 22: gob.setTextrotation(d); break;
        case 27: gob.setTipx(d); break;
        case 28: gob.setTipy(d); break;
        case 33: gob.setZ(d); break;
        case 50: gob.setCaption(words); break;
        case 51: {
            // An id longer than 255 units, or with a unit above 0xFF, is not shortened: the object
            // gets an empty id.
            const bool fits = text.size() < 256 &&
                              std::all_of(text.begin(), text.end(), [](char16_t ch) { return ch <= 0xFF; });
            gob.setId(fits ? utf16ToUtf8(text) : std::string());
            break;
        }
        default: break;
        }
    }
    return true;
}

bool TreadDra::readEmbedded(TgobArray& g, int index, const std::uint8_t* body, std::size_t length) {
    Tcursor c(body, length);
    std::u16string name16;
    if (!c.text(name16)) return false;
    const std::string name = utf16ToUtf8(name16);
    // An embedded file is skipped when it has no name, or when it belongs to the layer and that
    // name is already listed, so reading the same drawing again adds no second copy. Attachments
    // of objects are not checked for duplicates.
    if (name.empty() || (index < 0 && FindFile(-1, name) >= 0)) return true;
    const std::string copy = os->tempfilename(safeExtension(name));
    // What remains after the name is the file's content. A copy that cannot be written is a local
    // problem, not damage to the drawing, so the error is noted and the read goes on; nothing is
    // listed without its copy.
    if (!plat::writeFileBytes(copy, std::string(reinterpret_cast<const char*>(c.here()), c.left()))) {
        setErr("an embedded file could not be kept: " + name);
        return true;
    }
    auto image = std::make_unique<TfileImage>();
    image->original = name;
    image->size = static_cast<std::uint32_t>(c.left());
    if (index < 0) {
        // Files of the layer go to the reader's own list, even when the objects go to another
        // layer g.
        fileList.add(copy, std::move(image));
    } else {
        g.getItem(index)->attachmentList().add(copy, std::move(image));
    }
    return true;
}

void TreadDra::readSettings(TgobArray& g, const std::uint8_t* text, std::size_t length) {
    // The store is handed to the reader first and then used through ini(), as the unique_ptr has
    // been given away.
    setIni(std::make_unique<TQVini>(std::vector<std::uint8_t>(text, text + length)));
    TQVini& store = *ini();
    // Without a filled section [columns], g keeps the columns it has.
    if (TStringList* columns = store.getSection("columns"); columns && columns->count() > 0)
        g.getColumns().loadFromIni(store);
    if (store.valueExists("context", "projection")) g.projectionDef = store.readString("context", "projection", "");
    // A file without the key leaves readOnly as the caller set it. With the key, only the exact
    // word "yes" turns it on; other text turns it off.
    if (store.valueExists("settings", "read only")) readOnly = store.readString("settings", "read only", "no") == "yes";
}
