// The drawing-file reader: whole reads from memory, the lazy header scan and loading on
// demand, writing back, and the free routines that read whole files.
#include "vector/i_Dra_read.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "vector/i_Dra_format.h"
#include "vector/i_Dra_index.h"
#include "vector/i_Dra_records.h"
#include "vector/i_Dra_write.h"

using dra::get;

namespace {

// The whole string has to be the number: from_chars stops at the first character it cannot use, so
// "12a" leaves ptr short of the end and gives Default. So do an empty string, a leading blank or a
// sign.
std::uint32_t unsignedOf(const std::string& s, std::uint32_t Default) {
    std::uint32_t value = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size() ? value : Default;
}

double doubleOf(const std::string& s, double Default) {
    double value = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size() ? value : Default;
}

// The first record of a drawing: the 24-byte file header.
bool isFileHeader(const std::uint8_t* bytes, std::size_t size) {
    // The size is tested first, so the bytes of an empty or short buffer are never touched. The
    // header is itself laid out like a record: a mark at byte 0 and its own length, 24, as an
    // int32 at byte 2.
    return size >= dra::headerSize && bytes[0] == dra::mark && get<std::int32_t>(bytes + 2) == dra::headerSize;
}

// The lazy scan reads the record headers a megabyte of the file at a time.
constexpr std::int64_t windowSize = 1 << 20;

}  // namespace

TreadDra::TreadDra() {
    // The handler captures this, so it stays valid only while the reader lives at the same
    // address.
    onGet = [this](TObject* sender) { doread(sender); };
}

TreadDra::~TreadDra() {
    // This has to come before closeFile: UpdateFile may still have to load objects through the
    // open handle. A layer that is unchanged, read-only or without a file name is dropped without
    // writing.
    if (changed() && !readOnly && !fname.empty()) UpdateFile();
    closeFile();
}

void TreadDra::closeFile() {
    if (handle != -1) os->FileClose(handle);
    handle = -1;
}

bool TreadDra::damaged(const std::string& what, std::int64_t offset) {
    // Cleared before the early return, so a second damage still marks the read partial although
    // only the first one is reported. read() resets both flags. The constant false lets a caller
    // report and fail in one return statement.
    fcomplete = false;
    if (damageReported) return false;
    const std::string message = "TreadDra: " + fname + " is damaged at byte " + std::to_string(offset) + ": " + what;
    setErr(message);
    reportError(message);
    damageReported = true;
    return false;
}

bool TreadDra::readAt(std::int64_t offset, std::int64_t length, std::vector<std::uint8_t>& into) {
    // The length is compared with what remains after offset rather than by adding the two, so the
    // sum cannot overflow.
    if (offset < 0 || length < 0 || offset > fileSize || length > fileSize - offset) return false;
    into.resize(static_cast<std::size_t>(length));
    std::int64_t done = 0;
    while (done < length) {
        // FileReadAt takes a 32-bit count, so long ranges go in parts of at most 1 GiB. A part
        // that comes back short fails the whole call.
        const auto part = static_cast<std::uint32_t>(std::min<std::int64_t>(length - done, 1 << 30));
        if (os->FileReadAt(handle, offset + done, into.data() + done, part) != part) return false;
        done += part;
    }
    return true;
}

// ---------------------------------------------------------------- opening and reading

void TreadDra::setFilename(const std::string& name) {
    fname = name;
    // The index is tried only for a lazy open that asked for it and has an index file beside the
    // drawing. If loading it fails, the drawing is read the ordinary way, and read() clears the
    // layer first.
    if (ReadAtOnce || !useIndex || !os->FileExists(TdraIndex::indexName(name))) {
        read(*this, name);
    } else {
        TdraIndex index;
        index.onPercent = onPercent;
        if (!index.load(*this, name)) read(*this, name);
    }
    // A box whose first corner is 0, 0 is taken as not yet set and worked out from the objects.
    if (x1 == 0 && y1 == 0) updateBounds();
}

bool TreadDra::read(TgobArray& g, const std::string& filename) {
    // A lazy read leaves its handle open, so the previous file is closed before the new one
    // replaces it. The state below is reset for the same reason: settings, release, damage and
    // dropped count belong to one file.
    closeFile();
    fname = filename;
    g.clear();
    setIni(nullptr);
    iniAddress = iniSize = 0;
    isQV3 = true;
    fdropped = 0;
    fcomplete = true;
    damageReported = false;
    if (!os->fileOpen(handle, filename)) {
        handle = -1;
        reportError("TreadDra: " + filename + " could not be opened");
        return false;
    }
    fileSize = os->filesize(handle);
    // Below 20 MiB the caller's ReadAtOnce is overwritten: true normally, false when
    // forcereadAtOnce is set. A file of exactly 20971520 bytes keeps the caller's value.
    if (fileSize < wholeReadLimit) ReadAtOnce = !forcereadAtOnce;
    bool ok = false;
    if (ReadAtOnce) {
        std::uint8_t header[dra::headerSize] = {};
        // An empty file yields got = 0, which equals the expected minimum, so it goes on to the
        // header test and is reported there as having none.
        const auto got = fileSize > 0 ? os->FileReadAt(handle, 0, header, dra::headerSize) : 0;
        if (got == std::min<std::int64_t>(fileSize, dra::headerSize)) {
            TdraRecords records(handle, fileSize, dra::headerSize);
            ok = isFileHeader(header, static_cast<std::size_t>(got)) ? load(g, records, fileSize)
                                                                       : damaged("the file header is missing", 0);
        }
        // Whole mode has nothing left to fetch, so the handle is released here; after a scan it
        // stays open for doread.
        closeFile();
    } else if (fileSize > INT32_MAX) {
        // Record addresses are kept as int32 in scan and in Tfilerec, so positions above
        // 2147483647 cannot be expressed in lazy mode.
        reportError("TreadDra: " + filename + " is too large to be read in parts");
    } else {
        ok = scan(g);
    }
    // Adding and filling objects can mark a layer changed, and g may be another layer than the
    // reader, so both flags are cleared.
    g.setChanged(false);
    setChanged(false);
    return ok;
}

bool TreadDra::LoadFromMem(TgobArray& g, const std::vector<std::uint8_t>& mem) {
    if (!isFileHeader(mem.data(), mem.size())) return damaged("the file header is missing", 0);
    TdraRecords records(mem.data(), mem.size(), dra::headerSize);
    return load(g, records, static_cast<std::int64_t>(mem.size()));
}

bool TreadDra::load(TgobArray& g, TdraRecords& records, std::int64_t size) {
    // This returns false without calling damaged, so complete() stays true. readDraWhole relies on
    // that to tell an empty drawing from a broken one.
    if (size == dra::headerSize) return false;  // a layer without objects or settings
    // A file of the older release holds no attribute record; captions are read by the
    // release, so the first geometry record looks ahead when no attribute record came yet.
    isQV3 = true;
    bool releaseKnown = false;
    bool any = false;
    std::size_t geometries = 0;
    int current = -1;
    std::int32_t length = 0;
    // Each object is folded into the layer's box once its records are read, while they are
    // at hand; those the layer held before with them.
    bool boxed = false;
    const int held = g.getcount();
    // An object is complete only when the next geometry record or the end of the file arrives,
    // because its attribute records follow it. Objects below held were there before this load and
    // are folded at the end.
    const auto foldCurrent = [&] {
        if (current >= held) fold(g, *g.getItem(current), boxed);
    };
    while (const std::uint8_t* record = records.next(length)) {
        any = true;
        // An attribute record settles the release at once. Otherwise the first geometry record
        // asks kindFollows, since readCaption needs the answer before the attributes themselves
        // are reached.
        if (record[1] == dra::kind::attributes) isQV3 = false, releaseKnown = true;
        if (dra::isGeometryType(dra::objectTypeOfKind(record[1]))) {
            foldCurrent();
            // Asked once per load at most: releaseKnown keeps later geometry records from looking
            // ahead again.
            if (!releaseKnown) isQV3 = !records.kindFollows(dra::kind::attributes), releaseKnown = true;
            // Blocks of the arena, none larger than the records left can fill.
            if (geometries++ % TgobArray::kObjectBlock == 0)
                g.reserveObjects(static_cast<std::size_t>(
                    std::min<std::int64_t>(TgobArray::kObjectBlock, (size - records.offset()) / dra::headerSize)));
        }
        // A refused record marks the read partial, but the loop goes on with the next one. In
        // whole mode getNext moves current to the object it makes, and the attribute records that
        // follow go to that object.
        if (!getNext(g, record, length, current))
            damaged("a record of kind " + std::to_string(record[1]) + " cannot be read", records.offset());
    }
    if (records.damage()) damaged(records.damage(), records.offset());
    if (!any) return false;
    // The last object has no geometry record after it to trigger its fold.
    foldCurrent();
    // The first fold of this load overwrites g's box, so the objects held before are folded in
    // again; otherwise the box would cover the new ones alone.
    for (int i = 0; i < held; ++i) fold(g, *g.getItem(i), boxed);
    finishRead(g);
    return true;
}

void TreadDra::fold(TgobArray& g, Tgob& gob, bool& boxed) {
    // The object is only marked here, not deleted, so the indexes load is still working with stay
    // valid. finishRead removes the marked ones.
    if (!dra::storable(gob)) {
        gob.state = 64;
        ++fdropped;
        return;
    }
    if (!boxed) {
        g.x1 = gob.x1, g.y1 = gob.y1, g.x2 = gob.x2, g.y2 = gob.y2;
        boxed = true;
    }
    g.x1 = std::min(g.x1, gob.x1);
    g.y1 = std::min(g.y1, gob.y1);
    g.x2 = std::max(g.x2, gob.x2);
    g.y2 = std::max(g.y2, gob.y2);
    g.highestDataId = std::max(g.highestDataId, gob.dataid);
}

void TreadDra::finishRead(TgobArray& g) {
    if (fdropped > 0) {
        // Walking from the back keeps the indexes still to be visited unchanged after a Delete.
        for (int i = g.getcount() - 1; i >= 0; --i)
            if (g.getItem(i)->state == 64) g.Delete(i);
        g.updateBounds();
    }
    takeVersionAndHighestId(g);
    if (&g != this) {
        // When the objects went to another layer, the reader takes over its box, so the reader's
        // corners describe the drawing in either case.
        x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
    }
}

// Every read mode ends here: the settings' version goes to the reader, their highest data id
// (above the ids of objects not loaded yet) to g.
void TreadDra::takeVersionAndHighestId(TgobArray& g) {
    TQVini* store = ini();
    if (!store) return;
    version = doubleOf(store->readString("settings", "version", "3"), 3);
    // A stored id replaces the maximum gathered by fold; a missing or unreadable one gives the
    // default back and leaves that maximum in place.
    g.highestDataId = unsignedOf(store->readString("settings", "highest id", ""), g.highestDataId);
}

// ---------------------------------------------------------------- the lazy scan

bool TreadDra::scan(TgobArray& g) {
    std::vector<std::uint8_t> window;
    std::int64_t windowStart = 0;
    // Refills the window from at on when the 24 header bytes are not wholly inside it. With a
    // window over bytes 0 to 1048575, a header at 1048560 would end at 1048584, so a new window
    // starts at 1048560. The pointer holds only until the next call, which is why the loop copies
    // the header into h.
    const auto headerAt = [&](std::int64_t at) -> const std::uint8_t* {
        if (at < windowStart || at + dra::headerSize > windowStart + static_cast<std::int64_t>(window.size())) {
            windowStart = at;
            if (!readAt(at, std::min<std::int64_t>(windowSize, fileSize - at), window)) return nullptr;
        }
        return window.data() + (at - windowStart);
    };
    const std::uint8_t* first = fileSize >= dra::headerSize ? headerAt(0) : nullptr;
    if (!first || !isFileHeader(first, dra::headerSize)) return damaged("the file header is missing", 0);
    int current = -1;
    int lastPc = -1;
    for (std::int64_t at = dra::headerSize; at < fileSize;) {
        // With at least 24 bytes left, the window that headerAt fetches is sure to hold a complete
        // header.
        if (fileSize - at < dra::headerSize) return damaged("the last record is cut short", at);
        const std::uint8_t* bytes = headerAt(at);
        dra::Theader h;
        if (!bytes) return damaged("the file cannot be read", at);
        h.read(bytes);
        // Together with the next test this keeps the walk sound: at grows by at least 24 each
        // round, so the loop ends, and it never steps past the file.
        if (h.size < dra::headerSize) return damaged("a record is shorter than its header", at);
        if (h.size > fileSize - at) return damaged("a record passes the end of the file", at);
        // At byte 10,000,000 of 40,000,000 this is 25. lastPc starts at -1, so 0 is reported too,
        // and each value is passed on once rather than per record.
        const int pc = static_cast<int>(std::nearbyint(100.0 * static_cast<double>(at) / static_cast<double>(fileSize)));
        if (withPercent && onPercent && pc != lastPc) setpercent(lastPc = pc);
        const auto offset = static_cast<std::int32_t>(at);
        // A body is noted as a point: x is its place in the file, y its length. A record of 124
        // bytes at 1000 gives x = 1024 and y = 100.
        const TPoint body{offset + dra::headerSize, h.size - dra::headerSize};
        const int t = dra::objectTypeOfKind(h.kind);
        if (t == 1 || t == 2 || t == 6 || t == 20) {
            if (g.getcount() % TgobArray::kObjectBlock == 0) g.reserveObjects(TgobArray::kObjectBlock);
            current = g.add(-1);
            Tgob& gob = *g.getItem(current);
            // The file record says where the object's bytes lie and also marks it as not loaded;
            // doread removes it.
            auto record = std::make_unique<Tfilerec>();
            record->address = offset;
            record->size = h.size;
            gob.setFilerec(std::move(record));
            gob.setType(t);
            // The header stores the box in hundredths, so 12345 becomes 123.45. This serves until
            // readVertices replaces it with the box of the real vertices.
            gob.x1 = h.x1 / 100.0, gob.y1 = h.y1 / 100.0, gob.x2 = h.x2 / 100.0, gob.y2 = h.y2 / 100.0;
        } else if (dra::isGeometryType(t)) {
            current = -1;  // arrows and notes make no object, nor do their records
        } else if (t == dra::kind::attributes) {
            // Only the place is noted; doread reads the attributes later. Still, isQV3 is settled
            // for the file by the end of the scan, before an object's caption has to be parsed.
            if (current >= 0) g.getItem(current)->filerec()->att.push_back(body);
            isQV3 = false;
        } else if (t == dra::kind::attachment && current >= 0) {
            g.getItem(current)->filerec()->attach.push_back(body);
        } else if (t == dra::kind::settings || t == dra::kind::layerFile) {
            // Settings and layer files belong to the drawing, not to one object, so they are read
            // during the scan. The index none stays at -1 because no object is involved.
            if (!readAt(at, h.size, buffer)) return damaged("the file cannot be read", at);
            int none = -1;
            if (!getNext(g, buffer.data(), h.size, none)) damaged("a record of kind " + std::to_string(h.kind) + " cannot be read", at);
            // The text starts after the 24-byte header and 4 more bytes, the same 4 that getNext
            // skips before readSettings.
            if (t == dra::kind::settings) iniAddress = offset + 28, iniSize = h.size - 28;
        }
        at += h.size;
    }
    g.updateBounds();
    x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
    takeVersionAndHighestId(g);
    return true;
}

// ---------------------------------------------------------------- loading on demand

void TreadDra::doread(TObject* sender) {
    if (ReadAtOnce) return;
    if (!sender) {
        // The handle can go because ReadAtOnce makes later calls return at the top. Objects still
        // carrying a file record are not loaded by this, so UpdateFile loads them first.
        closeFile();
        ReadAtOnce = true;
        return;
    }
    auto* gob = dynamic_cast<Tgob*>(sender);
    // An object without a file record is already loaded, so asking twice does no harm.
    if (!gob || !gob->filerec()) return;
    // The setters used while loading may mark the layer changed. The flag is put back only if it
    // was clear, so a user's earlier change is kept.
    const bool wasChanged = changed();
    // The object's own index is tried first and checked against the item at that place; IndexOf is
    // the fallback when positions have shifted.
    int current = static_cast<int>(gob->index) < getcount() && getItem(static_cast<int>(gob->index)) == gob
                      ? static_cast<int>(gob->index)
                      : IndexOf(gob);
    const Tfilerec& record = *gob->filerec();
    // The bytes must still match what the scan or index noted: mark, type and length. readAt comes
    // first in the chain because the other tests look into the buffer it fills.
    const bool fits = readAt(record.address, record.size, buffer) && record.size >= dra::headerSize &&
                      buffer[0] == dra::mark && dra::objectTypeOfKind(buffer[1]) == gob->obType() &&
                      get<std::int32_t>(buffer.data() + 2) == record.size;
    if (!fits || !getNext(*this, buffer.data(), record.size, current))
        damaged("the object's record cannot be read", record.address);
    // Each readAt overwrites buffer, so a body has to be parsed before the next is fetched. The
    // attributes come after the geometry because they replace values it set, such as caption, id
    // and data id.
    for (const TPoint& body : record.attach)
        if (!readAt(body.x, body.y, buffer) || !readEmbedded(*this, current, buffer.data(), buffer.size()))
            damaged("an attachment cannot be read", body.x);
    for (const TPoint& body : record.att)
        if (!readAt(body.x, body.y, buffer) || !readAttributes(*gob, buffer.data(), buffer.size()))
            damaged("the attributes cannot be read", body.x);
    // This must stay last, since record refers to the object's file record. It is removed after a
    // failure too, so the object is not tried again.
    gob->setFilerec(nullptr);
    if (!wasChanged) setChanged(false);
}

void TreadDra::RefreshFromFile() {
    if (!fname.empty()) read(*this, fname);
}

bool TreadDra::UpdateFile() {
    if (fname.empty()) return false;
    // Stops at the first damage, as a partial layer is refused below anyway.
    for (int i = 0; i < getcount() && fcomplete; ++i)
        if (getItem(i)->filerec()) doread(getItem(i));
    // Closes the handle of a lazy read before the writer opens the same path.
    doread(nullptr);
    if (!fcomplete) {
        reportError("TreadDra: " + fname + " was read only in part and is not written back");
        return false;
    }
    if (fdropped > 0)
        reportError("TreadDra: " + std::to_string(fdropped) + " objects of " + fname +
                    " that a layer cannot hold (arrows, notes, lines under 2 vertices, rings under 4) are left out");
    TwriteDra writer;
    writer.anystate = true;
    const bool ok = writer.write(*this, fname);
    isQV3 = false;
    fdropped = 0;
    setChanged(false);
    return ok;
}

bool TreadDra::ContainsStyles() const {
    const TStringList* styles = ini() ? ini()->getSection("styles") : nullptr;
    return styles && styles->count() > 4;
}

// ---------------------------------------------------------------- the settings alone

void TreadDraIni::setFilename(const std::string& name) {
    // Dropped first, so a file that cannot be opened leaves ini() null instead of showing the
    // previous file's settings.
    fini.reset();
    int f = -1;
    if (!os->fileOpen(f, name)) return;
    const std::int64_t size = os->filesize(f);
    std::uint8_t header[dra::headerSize];
    // Hops from header to header by the stored lengths and reads no body but that of the first
    // settings record, which ends the loop. A length under 24 or past the end stops it, so it
    // cannot hang on a zero length.
    for (std::int64_t at = dra::headerSize; at + dra::headerSize <= size && !fini;) {
        if (os->FileReadAt(f, at, header, dra::headerSize) != dra::headerSize) break;
        const std::int32_t length = get<std::int32_t>(header + 2);
        if (length < dra::headerSize || length > size - at) break;
        if (header[1] == dra::kind::settings && length >= 28) {
            std::vector<std::uint8_t> text(static_cast<std::size_t>(length - 28));
            if (os->FileReadAt(f, at + 28, text.data(), static_cast<std::uint32_t>(text.size())) == text.size())
                fini = std::make_unique<TQVini>(text);
        }
        at += length;
    }
    os->FileClose(f);
}

// ---------------------------------------------------------------- free routines

bool readDra(TgobArray& g, const std::string& filename) {
    if (!os->FileExists(filename)) return false;
    TreadDra reader;
    reader.readOnly = true;
    reader.read(g, filename);
    // The answer rests on the objects in g, so a damaged file that gave at least one object still
    // returns true.
    return g.getcount() > 0;
}

bool readDraWhole(TreadDra& reader, TgobArray& g, const std::string& filename) {
    // Makes files of 20 MiB and more read whole as well; for smaller ones read() sets the mode
    // itself from forcereadAtOnce.
    reader.ReadAtOnce = true;
    TgobArray scratch;
    const bool read = reader.read(scratch, filename);
    // A file of its header alone is a drawing without objects or settings.
    const bool empty = !read && reader.complete() && os->FileExists(filename) &&
                       os->getfilesize(filename) == static_cast<std::uint32_t>(dra::headerSize);
    // read can be true for a damaged file whose first records were good, so complete() is asked as
    // well. g is replaced only after both tests, which is what leaves it untouched on failure.
    if (!(read || empty) || !reader.complete()) return false;
    g.take(scratch);
    return true;
}

bool DRAhasStyles(const std::string& filename) {
    TreadDraIni reader;
    reader.setFilename(filename);
    const TStringList* styles = reader.ini() ? reader.ini()->getSection("styles") : nullptr;
    return styles && styles->count() > 0;
}

bool DRAToggleReadOnly(const std::string& filename) {
    TreadDra layer;
    const bool read = layer.read(layer, filename);
    // readSettings has set this from the file during the read, so it is the file's state and has
    // to be saved before the flag is forced below.
    const bool wasReadOnly = layer.readOnly;
    layer.readOnly = true;  // freeing the reader writes nothing back
    if (!read || !layer.complete() || layer.dropped() > 0) {
        reportError("DRAToggleReadOnly: " + filename +
                    " holds what a layer cannot give back whole; its read-only setting is left as it is");
        return wasReadOnly;
    }
    if (wasReadOnly)
        layer.getIni().EraseValue("settings", "read only");
    else
        layer.getIni().writestring("settings", "read only", "yes");
    TwriteDra writer;
    const bool written = writer.write(layer, filename);
    layer.setChanged(false);
    // The new state is returned only if the file was really written; after a failed write the old
    // one is.
    return written ? !wasReadOnly : wasReadOnly;
}
