// The .drx index: built from a lazy scan of the drawing, loaded in place of that scan, and
// checked against the drawing before its records are used.
#include "vector/i_Dra_index.h"

#include <cmath>
#include <filesystem>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_format.h"
#include "vector/i_Dra_read.h"

using dra::get;
using dra::put;

namespace {

// An index with the same time as its drawing counts as fresh. A time that cannot be read, for
// either file, gives false instead of an exception.
bool isFresh(const std::string& index, const std::string& drawing) {
    std::error_code indexError, drawingError;
    const auto indexTime = std::filesystem::last_write_time(index, indexError);
    const auto drawingTime = std::filesystem::last_write_time(drawing, drawingError);
    return !indexError && !drawingError && indexTime >= drawingTime;
}

// The offsets here must stay in step with those loadRecords reads back; the last int32 at 44 ends
// the record at 48 bytes.
void putRecord(std::string& bytes, std::size_t at, double x1, double y1, double x2, double y2, std::int32_t type,
               std::int32_t address, std::int32_t size, std::int32_t extras) {
    put(bytes, at, x1);
    put(bytes, at + 8, y1);
    put(bytes, at + 16, x2);
    put(bytes, at + 24, y2);
    put(bytes, at + 32, type);
    put(bytes, at + 36, address);
    put(bytes, at + 40, size);
    put(bytes, at + 44, extras);
}

}  // namespace

// For example "roads.dra" becomes "roads.drx". An empty name is returned as it is, since back()
// needs at least one character.
std::string TdraIndex::indexName(const std::string& filename) {
    std::string name = filename;
    if (!name.empty()) name.back() = 'x';
    return name;
}

// Only the file times are compared here; whether the records fit the drawing is first found out in
// loadRecords.
bool TdraIndex::save(const std::string& filename) {
    const std::string index = indexName(filename);
    return (os->FileExists(index) && isFresh(index, filename)) || build(filename);
}

// Scans the drawing into a layer of its own and writes one record for the layer, then one per
// object. An incomplete scan yields no index, so that a later load cannot take a partial list for
// the whole drawing.
bool TdraIndex::build(const std::string& filename) {
    TreadDra scan;
    scan.readOnly = true;
    scan.ReadAtOnce = false;
    scan.forcereadAtOnce = true;
    scan.onPercent = onPercent;
    if (!scan.read(scan, filename) || !scan.complete()) return false;
    const int count = scan.getcount();
    // Record 0 belongs to the layer, so object i goes to record i + 1: two objects take 3 * 48 =
    // 144 bytes.
    std::string bytes(static_cast<std::size_t>(count + 1) * dra::indexRecordSize, '\0');
    putRecord(bytes, 0, scan.x1, scan.y1, scan.x2, scan.y2, 0, scan.iniAddress, scan.iniSize, 0);
    for (int i = 0; i < count; ++i) {
        const Tgob& gob = *scan.getItem(i);
        // This relies on the lazy scan having left a file record on each object.
        const Tfilerec& record = *gob.filerec();
        putRecord(bytes, static_cast<std::size_t>(i + 1) * dra::indexRecordSize, gob.x1, gob.y1, gob.x2, gob.y2,
                  gob.obType(), record.address, record.size,
                  static_cast<std::int32_t>(record.attach.size() + record.att.size()));
    }
    scan.setChanged(false);
    if (saveFileAtomically(indexName(filename), bytes)) return true;
    reportError("TdraIndex: the index of " + filename + " could not be written");
    return false;
}

bool TdraIndex::load(TreadDra& g, const std::string& filename) {
    const std::string index = indexName(filename);
    if (!os->FileExists(index)) return false;
    // A stale index whose rebuild fails ends the load here, before g is changed.
    if (!isFresh(index, filename) && !build(filename)) return false;
    // An index that does not fit its drawing is made again, once.
    return loadRecords(g, filename) || (build(filename) && loadRecords(g, filename));
}

// Empties g first, then fills it from the index while checking each record against the open
// drawing. The drawing stays open on success, because the objects receive only their type, box and
// file positions.
bool TdraIndex::loadRecords(TreadDra& g, const std::string& filename) {
    g.closeFile();
    g.clear();
    g.setIni(nullptr);
    g.fname = filename;
    g.fdropped = 0;
    g.fcomplete = true;
    g.damageReported = false;
    g.iniAddress = g.iniSize = 0;
    std::string bytes;
    if (!plat::readFileBytes(indexName(filename), bytes) || bytes.empty() || bytes.size() % dra::indexRecordSize != 0)
        return false;
    if (!os->fileOpen(g.handle, filename)) {
        g.handle = -1;
        return false;
    }
    g.fileSize = os->filesize(g.handle);
    g.ReadAtOnce = false;
    // Once the drawing is open, a failure has to go through here: it closes the file and drops the
    // objects added so far, so that load can rebuild and try again.
    const auto fail = [&g] {
        g.closeFile();
        g.clear();
        g.setIni(nullptr);
        g.ReadAtOnce = true;
        return false;
    };
    const auto* record = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const int n = static_cast<int>(bytes.size() / dra::indexRecordSize);
    std::vector<std::uint8_t> header;
    // Checks the mark and that the record ends within the file. The size is compared with the
    // bytes left after at, which avoids a sum that could overflow.
    const auto headerOf = [&](std::int64_t at, int& kind, std::int32_t& size) {
        if (!g.readAt(at, dra::headerSize, header) || header[0] != dra::mark) return false;
        kind = header[1];
        size = get<std::int32_t>(header.data() + 2);
        return size >= dra::headerSize && size <= g.fileSize - at;
    };

    const std::int32_t iniAddress = get<std::int32_t>(record + 36), iniSize = get<std::int32_t>(record + 40);
    if (iniAddress != 0 || iniSize != 0) {
        int kind = 0;
        std::int32_t size = 0;
        // The settings text starts 28 bytes into its record: with iniAddress 1000 and iniSize 200,
        // the record must start at 972 and be 228 bytes long.
        if (iniAddress < dra::headerSize + 28 || !headerOf(iniAddress - 28, kind, size) ||
            kind != dra::kind::settings || size != iniSize + 28 || !g.readAt(iniAddress, iniSize, g.buffer))
            return fail();
        g.readSettings(g, g.buffer.data(), g.buffer.size());
        g.iniAddress = iniAddress;
        g.iniSize = iniSize;
    }
    g.x1 = get<double>(record), g.y1 = get<double>(record + 8);
    g.x2 = get<double>(record + 16), g.y2 = get<double>(record + 24);

    bool anyAttributes = false;
    // Objects must lie in ascending order without overlap. An object at 100 of 60 bytes with one
    // extra record of 40 moves this to 200, so a next address of 150 is refused.
    std::int64_t previousEnd = dra::headerSize;
    if (n > 1) g.reserveObjects(static_cast<std::size_t>(n - 1));
    for (int i = 0; i + 1 < n; ++i) {
        // The last object has i = n - 2, which therefore reports 100; a single object (n = 2)
        // would divide by zero and reports 100 directly.
        if (i % 40000 == 0 && onPercent)
            setpercent(n > 2 ? static_cast<int>(std::nearbyint(i * 100.0 / (n - 2))) : 100);
        const std::uint8_t* r = record + static_cast<std::size_t>(i + 1) * dra::indexRecordSize;
        const std::int32_t type = get<std::int32_t>(r + 32), address = get<std::int32_t>(r + 36);
        const std::int32_t size = get<std::int32_t>(r + 40), extras = get<std::int32_t>(r + 44);
        if ((type != 1 && type != 2 && type != 6 && type != 20) || address < previousEnd || size < dra::headerSize ||
            size > g.fileSize - address || extras < 0)
            return fail();
        auto file = std::make_unique<Tfilerec>();
        file->address = address;
        file->size = size;
        file->extras = extras;
        std::int64_t at = static_cast<std::int64_t>(address) + size;
        // The index stores only the number of extra records, so their positions are found by
        // stepping from header to header, starting right behind the object.
        for (std::int32_t k = 0; k < extras; ++k) {
            int kind = 0;
            std::int32_t length = 0;
            if (!headerOf(at, kind, length)) return fail();
            const TPoint body{static_cast<std::int32_t>(at) + dra::headerSize, length - dra::headerSize};
            if (kind == dra::kind::attributes) file->att.push_back(body), anyAttributes = true;
            if (kind == dra::kind::attachment) file->attach.push_back(body);
            at += length;
        }
        previousEnd = at;
        Tgob& gob = *g.getItem(g.add(i));
        gob.setType(type);
        gob.x1 = get<double>(r), gob.y1 = get<double>(r + 8), gob.x2 = get<double>(r + 16), gob.y2 = get<double>(r + 24);
        // Ownership passes to the object here, so file must not be used afterwards.
        gob.setFilerec(std::move(file));
    }
    g.isQV3 = !anyAttributes;
    g.takeVersionAndHighestId(g);
    g.setChanged(false);
    return true;
}
