// The drawing-file writer: each record is built in one reusable buffer and appended to the
// output, which reaches the file a megabyte at a time.
#include "vector/i_Dra_write.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_types.h"
#include "foundation/i_base_unicode.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_format.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_real48.h"
#include "vector/i_Dra_styleband.h"

using dra::put;

namespace {

// append hands pending over once it has reached this size, so a single write can be larger: a big
// embedded file goes out together with what waited before it.
constexpr std::size_t flushSize = 1 << 20;
constexpr std::size_t longestCaption = 65517;  // its area size, length + 18, is a uint16
constexpr std::size_t longestId = 255;         // its length is one byte

// A coordinate times 100, truncated; false beyond the int32 range (kept one below the top,
// so that the writer's added unit fits).
bool boxValue(double v, std::int32_t& out) {
    // Truncation is toward zero: 12.349 gives 1234 and -12.349 gives -1234.
    const double t = std::trunc(v * 100);
    // The range test is negated so that NaN fails as well, since a comparison with NaN is false.
    if (!(t >= INT32_MIN && t < INT32_MAX)) return false;
    out = static_cast<std::int32_t>(t);
    return true;
}

// Rounded, halves to even, into the range of T; false outside it.
template <class T>
bool rounded(double v, T& out) {
    const double r = std::nearbyint(v);
    // NaN fails here too. The limits of the int16 and int32 used in this file are exact as
    // doubles, so a value that passes fits the cast.
    if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
          r <= static_cast<double>(std::numeric_limits<T>::max())))
        return false;
    out = static_cast<T>(r);
    return true;
}

// writeGob sizes its record from this sum, at 13 bytes a vertex, and later fills it part by part,
// so the vertices must not change in between.
std::size_t vertexCount(TpolyXyView parts) {
    std::size_t n = 0;
    for (const Txyvalues& part : parts) n += part.size();
    return n;
}

// The caption area at p: N + 1 bytes, N = L + 18.
void putCaption(std::string& buf, std::size_t p, const std::string& caption) {
    const auto length = static_cast<std::int32_t>(caption.size());
    const int n = length + 18;
    std::size_t at = p;
    // The first byte tells the two forms apart: a value below the marker is N itself, the marker
    // announces a 16-bit N.
    if (n < dra::blockMarker) {
        buf[at] = static_cast<char>(n);
        buf[at + 1] = static_cast<char>(dra::blockMarker);
        at += 2;
    } else {
        buf[at] = static_cast<char>(dra::blockMarker);
        put(buf, at + 1, static_cast<std::uint16_t>(n));
        at += 3;
    }
    put(buf, at, std::int32_t{1});
    put(buf, at + 4, length);
    // Replacing as many bytes as are inserted keeps the buffer's length, so offsets worked out
    // beforehand stay right.
    buf.replace(at + 8, caption.size(), caption);
    put(buf, at + 8 + caption.size(), std::int32_t{2});
    // The empty second text's length and the short form's padding stay zero.
}

// The stored length counts UTF-16 units, not bytes. The position moves on by 4 + 2 * length, in a
// buffer the caller has already made large enough.
void putUtf16(std::string& buf, std::size_t& at, const std::u16string& text) {
    put(buf, at, static_cast<std::int32_t>(text.size()));
    at += 4;
    for (char16_t c : text) {
        put(buf, at, static_cast<std::uint16_t>(c));
        at += 2;
    }
}

// A text as the UTF-16 of a record: ASCII widened straight into it, other text converted once.
class Tutf16 {
public:
    explicit Tutf16(const std::string& text)
        : utf8(text), ascii(plat::isAscii(text)) {
        if (!ascii) wide = utf8ToUtf16(text);
    }
    // It keeps a reference to the text: never one to a temporary.
    explicit Tutf16(std::string&&) = delete;
    std::size_t size() const { return ascii ? utf8.size() : wide.size(); }
    void put(std::string& buf, std::size_t& at) const {
        if (!ascii) return putUtf16(buf, at, wide);
        dra::put(buf, at, static_cast<std::int32_t>(utf8.size()));
        at += 4;
        // Low byte first, then a zero: 'A' becomes 41 00, the little-endian UTF-16 unit.
        for (char c : utf8) {
            buf[at] = c;
            buf[at + 1] = '\0';
            at += 2;
        }
    }

private:
    const std::string& utf8;
    bool ascii;
    std::u16string wide;
};

// to_chars takes no notice of the locale, so the decimal sign is a point everywhere: 3.1 gives
// "3.100000".
std::string fixed6(double v) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

}  // namespace

TwriteDra::~TwriteDra() { discard(); }

// ---------------------------------------------------------------- the output

bool TwriteDra::append(const std::string& bytes) {
    pending += bytes;
    // Counts bytes still pending as well, so position is the file offset at which the next record
    // will start; writeIni stores it as such.
    position += static_cast<std::int64_t>(bytes.size());
    return pending.size() < flushSize || flush();
}

bool TwriteDra::flush() {
    // The size fits 32 bits: less than a megabyte waits before an append, and the writers refuse
    // records over INT32_MAX bytes.
    const bool ok = pending.empty() || os->FileWrite(mem, pending.data(), static_cast<std::uint32_t>(pending.size()));
    pending.clear();
    return ok || fail("the file could not be written");
}

// Returns false so that a caller can report and leave in one statement. The abort flag is what
// stops the loop in writeState, and stage names the step that was running.
bool TwriteDra::fail(const std::string& text) {
    abort = true;
    const std::string message = std::string("TwriteDra error: ") + stage + " " + text + " (" + fname + ")";
    log(message);
    setErr(message);
    reportError(message);
    return false;
}

void TwriteDra::discard() {
    if (mem == -1) return;
    os->fileDiscard(mem, tempname);
    mem = -1;
    pending.clear();
}

// For records without a box of their own: they carry the layer box as it stands so far and the
// vertex offset of the object written last. buf must already be at least a header long.
void TwriteDra::putHeader(int kind, std::int32_t size) {
    dra::Theader h;
    h.kind = kind;
    h.size = size;
    h.x1 = x1;
    h.y1 = y1;
    // The added unit cannot overflow, because boxValue refuses INT32_MAX.
    h.x2 = x2 + 1;
    h.y2 = y2 + 1;
    h.vertexOffset = lastVertexOffset;
    h.write(buf.data());
}

// ---------------------------------------------------------------- the whole file

bool TwriteDra::start(const std::string& target) {
    fname = target;
    tempname = target + "_new";
    stage = "start";
    // Claimed exclusively and locked while the write runs: a killed write's leftover there
    // goes first, and a sweep of leftovers never takes a running write's (i_base_savefile.h).
    mem = claimTemporary(tempname);
    if (mem == -1) return fail("the file could not be created");
    position = 0;
    obcnt = 0;
    lastVertexOffset = 0;
    fskipped = 0;
    // A first version of the file header, there to take up its place; finish writes the box and
    // the object count over bytes 6 to 23 once they are known.
    dra::Theader h;
    h.kind = dra::kind::fileHeader;
    h.size = dra::headerSize;
    return append(h.bytes());
}

// Runs the whole write: the file header, the objects with their attributes and attachments, the
// layer's files and settings, then finish. A failing step sets abort, which skips the rest.
// discard runs in either case, but finds mem at -1 after a commit and leaves the new file alone.
bool TwriteDra::writeState(TgobArray& g, const std::string& filename, int state) {
    abort = false;
    if (withPercent) setpercent(1);
    bool boxStarted = false;
    if (start(filename)) {
        const int count = g.getcount();
        int lastPc = 1;
        for (int i = 0; i < count && !abort; ++i) {
            // The objects take the progress from 1 to about 81: of 100 objects, number 50 gives
            // 41. The later steps report 85, 90 and 93.
            const int pc = static_cast<int>(std::nearbyint(80.0 * i / count + 1));
            if (withPercent && pc != lastPc) setpercent(lastPc = pc);
            Tgob& gob = *g.getItem(i);
            // The state is tested before storable, so fskipped counts just the objects that were
            // asked for.
            if (!anystate && gob.state != state) continue;
            if (!dra::storable(gob)) {
                ++fskipped;
                continue;
            }
            // Starting from the reversed extremes lets the first object's box replace them in
            // extendBox. This waits for an object to write, so that a file without objects does
            // not get the reversed box.
            if (!boxStarted) x1 = y1 = INT32_MAX, x2 = y2 = INT32_MIN;
            boxStarted = true;
            // The result can be ignored: a failure has set abort, which the loop condition tests.
            writeGob(gob);
        }
        if (!abort && !qv3mode) writeLayer(g);
        if (!abort) finish();
    }
    discard();
    // Skipped objects are reported but do not make the write fail.
    if (fskipped > 0)
        reportError("TwriteDra: " + std::to_string(fskipped) + " objects of " + filename +
                    " were not written: a drawing file holds no arrows, notes, lines under 2 vertices or rings "
                    "under 4 vertices");
    if (withPercent) setpercent(0);
    return !abort;
}

bool TwriteDra::finish() {
    stage = "finish";
    // The flush comes before the header is patched: in a small file the first header is still
    // pending, and flushing it later would overwrite the patch.
    if (!flush()) return false;
    std::string box(18, '\0');
    put(box, 0, x1);
    put(box, 4, y1);
    // The layer box goes in as it is, without the unit that the record headers add to x2 and y2.
    put(box, 8, x2);
    put(box, 12, y2);
    put(box, 16, static_cast<std::uint16_t>(obcnt));  // the count wraps at 65536
    if (!os->FileWriteAt(mem, 6, box.data(), static_cast<std::uint32_t>(box.size())))
        return fail("the file header could not be written");
    const bool committed = commitTemporary(mem, tempname, fname, durable);
    // Cleared whether or not the commit worked, so that the discard that follows in writeState
    // does not touch this handle again.
    mem = -1;
    if (withPercent) setpercent(93);
    return committed || fail("the file could not replace " + fname);
}

bool TwriteDra::saveToMem(TgobArray& g, std::vector<std::uint8_t>& memory) {
    // The image is an ordinary write read back, so it also updates the layer's settings store as
    // writeLayer does. The temporary is deleted after a failure too, and memory is then left empty
    // if nothing was read.
    const std::string temp = os->tempfilename("dra");
    std::string bytes;
    const bool ok = write(g, temp) && plat::readFileBytes(temp, bytes);
    os->deletefile(temp);
    memory.assign(bytes.begin(), bytes.end());
    return ok;
}

// ---------------------------------------------------------------- objects

bool TwriteDra::extendBox(const Tgob& gob) {
    // All four sides are converted before one is merged, so a failure leaves the layer box
    // unchanged.
    std::int32_t b[4];
    if (!boxValue(gob.x1 * multiply, b[0]) || !boxValue(gob.y1 * multiply, b[1]) ||
        !boxValue(gob.x2 * multiply, b[2]) || !boxValue(gob.y2 * multiply, b[3]))
        return false;
    x1 = std::min(x1, b[0]);
    y1 = std::min(y1, b[1]);
    x2 = std::max(x2, b[2]);
    y2 = std::max(y2, b[3]);
    return true;
}

// Writes one object. The record's size is worked out first, then the zeroed buffer is filled at
// matching offsets: header, caption and id, vertices, and a 13-byte label block except for texts.
// The attribute record and the attachments follow as records of their own.
bool TwriteDra::writeGob(Tgob& gob) {
    // The object named in a failure only.
    const auto where = [&gob] { return " " + std::to_string(gob.index) + " " + std::to_string(gob.obType()); };
    stage = "a";
    // The box below is read from the object's bounds, so they have to be brought up to date first.
    gob.updateBounds();
    dra::Theader h;
    stage = "a1";
    if (!boxValue(gob.x1 * multiply, h.x1) || !boxValue(gob.y1 * multiply, h.y1) ||
        !boxValue(gob.x2 * multiply, h.x2) || !boxValue(gob.y2 * multiply, h.y2))
        return fail("a coordinate is too large for the file:" + where());
    ++h.x2;
    ++h.y2;
    stage = "a2";
    // Cannot fail here, since the same four products have just passed boxValue.
    extendBox(gob);
    ++obcnt;

    stage = "b";
    const std::string caption = dra::ansiOf(gob.caption());
    // An object without an id is stored under its uid; writeAttribute stores the id as it is, even
    // when empty.
    const std::string id = dra::ansiOf(gob.id().empty() ? std::to_string(gob.uid) : gob.id());
    if (caption.size() > longestCaption)
        return fail("a caption of " + std::to_string(caption.size()) + " bytes is longer than 65517 bytes:" + where());
    if (id.size() > longestId)
        return fail("an id of " + std::to_string(id.size()) + " bytes is longer than 255 bytes:" + where());
    const std::int64_t n = static_cast<std::int64_t>(caption.size()) + 18;
    const auto o = static_cast<std::int64_t>(id.size());
    const auto p = static_cast<std::int64_t>(vertexCount(gob.xy));
    const std::int32_t s = styleBand::placeOf(gob.styleNumber);
    const bool isText = gob.obType() == 20;
    const bool isPoint = gob.obType() == 1;
    // Counted from the end of the 24-byte header. A line with a 5-byte caption, a 2-byte id and 3
    // vertices has n = 23 and o = 2: the offset is 38, the vertices start at byte 62 and end at
    // 101, and the label block ends at 114, which is the size below.
    const std::int64_t vertexOffset = isText ? n + 12 : isPoint ? n + o + 14 : n + o + 13;
    const std::int64_t size = isText ? n + 13 * p + 36 : isPoint ? n + o + 64 : n + o + 13 * p + 50;
    // A caption within its own limit can still fail here: 65,500 bytes with a 10-byte id on a line
    // give 65,518 + 10 + 13 = 65,541.
    if (vertexOffset > UINT16_MAX) return fail("the vertex offset passes 65535:" + where());
    if (size > INT32_MAX) return fail("the record is larger than 2 GB:" + where());
    h.kind = isText ? dra::kind::text : isPoint ? dra::kind::point : gob.obType() == 6 ? dra::kind::polygon : dra::kind::line;
    h.size = static_cast<std::int32_t>(size);
    h.vertexOffset = static_cast<std::uint16_t>(vertexOffset);
    // The zero fill matters: padding, the spare byte and the empty second text are not written
    // later.
    buf.assign(static_cast<std::size_t>(size), '\0');
    h.write(buf.data());

    std::size_t at = 24;
    if (isText) {
        buf[24] = static_cast<char>(s);
        buf[25] = static_cast<char>(gob.flags());
        buf[26] = static_cast<char>(gob.labelJustify());
        std::int16_t rotation = 0;
        if (!toReal48(gob.textheight() / 1.3, reinterpret_cast<std::uint8_t*>(&buf[27])) ||
            !rounded(gob.textrotation() * 10, rotation))
            return fail("the text height or rotation is too large for the file:" + where());
        put(buf, 33, rotation);
        putCaption(buf, 35, caption);
        at = 36 + static_cast<std::size_t>(n);
    } else {
        buf[24] = static_cast<char>(dra::blockMarker);
        put(buf, 26, s);
        put(buf, 30, gob.dataid);
        std::size_t p0 = 34;
        // This extra byte of a point is why its vertex offset adds 14 where a line adds 13.
        if (isPoint) buf[p0++] = 1;
        putCaption(buf, p0, caption);
        at = p0 + 1 + static_cast<std::size_t>(n);
        buf[at] = static_cast<char>(o);
        buf.replace(at + 1, id.size(), id);
        at += 2 + id.size();  // the spare byte stays 0
    }
    stage = "c";
    const double m = multiply;
    for (std::size_t k = 0; k < gob.xy.size(); ++k) {
        const xyrec* vertex = gob.xy[k].data();
        const std::size_t count = gob.xy[k].size();
        const char closing = static_cast<char>(dra::partEnd | (k + 1 < gob.xy.size() ? dra::morePartsFollow : 0));
        // A pointer into buf, so nothing may resize buf inside this loop.
        char* block = buf.data() + at;
        for (std::size_t i = 0; i < count; ++i, block += dra::vertexSize) {
            std::uint64_t x = 0, y = 0;
            if (!real48Word(vertex[i].x * m, x) || !real48Word(vertex[i].y * m, y))
                return fail("a coordinate is too large for the file:" + where());
            // x's 6 bytes and y's first 2, then y's last 4, then the flags.
            const std::uint64_t low = x | y << 48;
            const auto high = static_cast<std::uint32_t>(y >> 16);
            // Copied bytewise because a stride of 13 leaves the blocks unaligned. The byte order
            // in the file comes from a little-endian machine.
            std::memcpy(block, &low, sizeof low);
            std::memcpy(block + 8, &high, sizeof high);
            // The last vertex is tested first, so a part of one vertex gets the closing flags. A
            // part of three gets partEnd, 0 and closing.
            block[12] = i + 1 == count ? closing : i == 0 ? static_cast<char>(dra::partEnd) : '\0';
        }
        at += count * dra::vertexSize;
    }
    if (!isText) {
        stage = "d4";
        // Label values are rounded where box values are truncated: an x of 1.239 is stored as 124,
        // a rotation of 45.5 as 455.
        std::int32_t lx = 0, ly = 0, factor = 0;
        std::int16_t rotation = 0;
        if (!rounded(gob.labelx() * 100, lx) || !rounded(gob.labely() * 100, ly) ||
            !rounded(gob.labelRotation() * 10, rotation) || !rounded(gob.labelFactor() * 100, factor))
            return fail("the label placement is too large for the file:" + where());
        put(buf, at, lx);
        put(buf, at + 4, ly);
        put(buf, at + 8, rotation);
        buf[at + 10] = static_cast<char>(gob.labelJustify());
        buf[at + 11] = static_cast<char>(factor);
        buf[at + 12] = static_cast<char>(dra::labelFlag);
    }
    // Set before the attributes and attachments are written, because putHeader repeats it in their
    // headers.
    lastVertexOffset = h.vertexOffset;
    stage = "e3";
    if (!append(buf)) return false;
    if (qv3mode) return true;
    stage = "e4";
    if (!writeAttribute(gob)) return false;
    stage = "e5";
    const TfileList* files = gob.attachments();
    for (int i = 0; files && i < files->count(); ++i)
        if (!writeEmbedded(dra::kind::attachment, files->image(i).original, (*files)[i])) return false;
    return true;
}

bool TwriteDra::writeAttribute(const Tgob& gob) {
    stage = "f1";
    const std::string valueLines = gob.dataList.empty() ? std::string() : gob.dataList.text();
    // Named copies, because Tutf16 keeps references that must last until the texts are written.
    const std::string idText = gob.id(), captionText = gob.caption();
    const Tutf16 id(idText), caption(captionText), values(valueLines);
    // The 96 bytes are four 4-byte and four 8-byte values with their codes (32 + 48), plus code
    // and length of id and caption (16); the 8 are those of the values text. A new element below
    // needs its bytes added here.
    const std::int64_t size = 24 + 96 + 2 * static_cast<std::int64_t>(id.size() + caption.size()) + 8 +
                              2 * static_cast<std::int64_t>(values.size());
    if (size > INT32_MAX) return fail("the attribute record is larger than 2 GB");
    buf.assign(static_cast<std::size_t>(size), '\0');
    putHeader(dra::kind::attributes, static_cast<std::int32_t>(size));
    std::size_t at = 24;
    // The value's own type decides how many bytes it takes, so changing a type changes the layout.
    const auto element = [&](std::int32_t code, auto value) {
        put(buf, at, code);
        put(buf, at + 4, value);
        at += 4 + sizeof value;
    };
    const auto text = [&](std::int32_t code, const Tutf16& value) {
        put(buf, at, code);
        at += 4;
        value.put(buf, at);
    };
    stage = "f3";
    element(10, gob.dataid);
    element(2, gob.styleNumber);
    const bool isText = gob.obType() == 20;
    element(4, isText ? gob.hjustify() : dra::storedJustify(dra::Tjustify::horizontal, gob.hjustify()));
    element(5, isText ? gob.vjustify() : dra::storedJustify(dra::Tjustify::vertical, gob.vjustify()));
    element(22, gob.textrotation());
    element(27, gob.tipx());
    element(28, gob.tipy());
    element(33, gob.z());
    text(51, id);
    text(50, caption);
    text(54, values);
    return append(buf);
}

bool TwriteDra::writeEmbedded(int kind, const std::string& name, const std::string& path) {
    stage = kind == dra::kind::attachment ? "attachment" : "layer file";
    std::string bytes;
    // A file that cannot be read aborts the whole write; it is not left out.
    if (!plat::readFileBytes(path, bytes)) return fail(path + " could not be read");
    const std::u16string name16 = utf8ToUtf16(name);
    const std::int64_t size = 28 + 2 * static_cast<std::int64_t>(name16.size()) + static_cast<std::int64_t>(bytes.size());
    if (size > INT32_MAX) return fail(path + " is larger than 2 GB");
    // The buffer takes just the header and the name, while the size in the header also covers the
    // contents appended after it. An 8-letter name and 1000 bytes give 44 in the buffer and 1044
    // in the header.
    buf.assign(28 + 2 * name16.size(), '\0');
    putHeader(kind, static_cast<std::int32_t>(size));
    std::size_t at = 24;
    putUtf16(buf, at, name16);
    return append(buf) && append(bytes);
}

// ---------------------------------------------------------------- the layer's part

bool TwriteDra::putSettings(TgobArray& g, TQVini& ini, bool withColumns) {
    // Must be read before autoUpdate is switched off below.
    const bool selfSaving = ini.autoUpdate && !ini.changed;
    const std::string before = ini.asText();
    TscopedValue<bool> quiet(ini.autoUpdate, false);
    if (withColumns)
        g.columns()->saveToIni(ini);
    else
        ini.EraseSection("columns");
    ini.writestring("settings", "version", g.version > 0 ? fixed6(g.version) : "3");
    ini.writestring("settings", "highest id", std::to_string(g.highestDataId));
    if (!g.projectionDef.empty()) ini.writestring("context", "projection", g.projectionDef);
    // A store that keeps its file current and whose text came out the same needs no save.
    return !selfSaving || ini.asText() != before;
}

bool TwriteDra::writeLayer(TgobArray& g) {
    stage = "settings";
    const bool withColumns = g.columns() && g.columns()->count() > 0;
    // Without columns or a projection the layer's store may be null, and then no settings record
    // is written.
    TQVini* ini = withColumns || !g.projectionDef.empty() ? &g.getIni() : g.ini();
    if (ini && putSettings(g, *ini, withColumns) && !ini->filename().empty()) ini->save();
    if (withPercent) setpercent(85);
    if (withPercent) setpercent(90);
    for (int i = 0; i < g.fileList.count(); ++i)
        if (!writeEmbedded(dra::kind::layerFile, g.fileList.image(i).original, g.fileList[i])) return false;
    return !ini || writeIni(*ini);
}

bool TwriteDra::writeIni(const TQVini& ini) {
    stage = "ini";
    const std::string text = ini.asText();
    // Taken before the appends, which move position: this is where the settings record starts.
    const std::int64_t offset = position;
    const std::int64_t size = 28 + static_cast<std::int64_t>(text.size());
    if (size > INT32_MAX || offset > INT32_MAX) return fail("the settings lie beyond 2 GB");
    buf.assign(28, '\0');
    putHeader(dra::kind::settings, static_cast<std::int32_t>(size));
    if (!append(buf) || !append(text)) return false;
    // A record of header length alone, appended last. It holds the settings record's offset in
    // bytes 6 to 9, where other headers hold x1, hence the 2 GB limit on the offset.
    std::string pointer(dra::headerSize, '\0');
    pointer[0] = static_cast<char>(dra::mark);
    pointer[1] = static_cast<char>(dra::kind::settingsPointer);
    dra::put(pointer, 2, std::int32_t{dra::headerSize});
    dra::put(pointer, 6, static_cast<std::int32_t>(offset));
    pointer.replace(20, 4, "\xF0\x44\xF0\x44");
    return append(pointer);
}

// ---------------------------------------------------------------- free routines

bool saveDra(TgobArray& g, const std::string& filename) {
    TwriteDra writer;
    return writer.write(g, filename);
}

bool DraBounds(const std::string& filename, double& x1, double& y1, double& x2, double& y2) {
    // Zeroed first, so that each early return leaves zeros.
    x1 = y1 = x2 = y2 = 0;
    int f = -1;
    if (!os->fileOpen(f, filename)) return false;
    std::uint8_t box[16];
    const bool read = os->FileReadAt(f, 6, box, sizeof box) == sizeof box;
    os->FileClose(f);
    if (!read) return false;
    x1 = dra::get<std::int32_t>(box) / 100.0;
    y1 = dra::get<std::int32_t>(box + 4) / 100.0;
    x2 = dra::get<std::int32_t>(box + 8) / 100.0;
    y2 = dra::get<std::int32_t>(box + 12) / 100.0;
    // A reversed box gives false but stays in the four results.
    return x2 >= x1 && y2 >= y1;
}
