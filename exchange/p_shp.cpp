/*
 * Reads shapefiles into a layer and writes a layer as a .shp with its .shx, .dbf and .cpg. For
 * reading, setFilename loads the record addresses and opens the table, then getnext is called
 * until it gives false: it takes a record's bytes into mem, decodes them into xy and stores an
 * object with the values of the table row of the same number. A polygon record can hold several
 * polygons; those after the first wait in pxy and come out of the next calls. Write builds all
 * contents in memory before it saves them as one set.
 */
#include "exchange/p_shp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "controls/i_waitstate.h"
#include "exchange/i_exchange.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_saveset.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_dbase.h"
#include "vector/i_dbase_codepage.h"

namespace {

// Metres in an international foot and in a US survey foot. The difference matters for large
// coordinates: at 1,000,000 feet it is about 0.61 m.
constexpr double kFoot = 0.3048;
constexpr double kFootUS = 0.3048006096012192;
constexpr double kFarAway = 1e12;
// The .shp and the .shx both begin with a header of this many bytes.
constexpr std::size_t kHeaderSize = 100;
constexpr std::int64_t kWindow = 1 << 20;
const char* const kShapeError = "shape file error: ";

// Shapefiles mix byte orders: record numbers, offsets and lengths are big-endian, while shape
// types, counts and coordinates are little-endian. The caller makes sure that four bytes are
// there.
std::uint32_t bigInt(const std::string& b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::int32_t littleInt(const std::string& b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    // Put together unsigned, because shifting a high byte into the sign bit of a signed value is
    // not portable; the cast at the end restores negative numbers.
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                     (std::uint32_t{p[3]} << 24));
}

double littleDouble(const std::string& b, std::size_t at) {
    std::uint64_t bits = 0;
    // Runs from the last byte, the most significant, down to the first, so the result does not
    // depend on the machine's byte order.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

void putBig(std::string& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putLittle(std::string& b, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift <= 24; shift += 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putDouble(std::string& b, double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof d);
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    b.append(bytes, 8);
}

// Overwrites four bytes that are already there; the length of the string does not change, so
// offsets noted earlier stay valid.
void setBig(std::string& b, std::size_t at, std::uint32_t v) {
    std::string bytes;
    putBig(bytes, v);
    b.replace(at, 4, bytes);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string wholeFile(const std::string& filename) {
    std::ifstream in(filename, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The last character alone decides: "ROADS.SHP" asks for "ROADS.DBF", "roads.shp" for "roads.dbf".
bool isUpperExtension(const std::string& filename) {
    return !filename.empty() && std::isupper(static_cast<unsigned char>(filename.back()));
}

std::string otherCase(std::string ext, bool upper) {
    for (char& c : ext)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The file's unit factor from its .prj; 1 without one.
double prjFactor(const std::string& shpName) {
    const std::string prj = shpFindRelated(shpName, "prj");
    return os->FileExists(prj) ? shpUnitFactor(wholeFile(prj)) : 1.0;
}

// The rule for every vertex read and written: within 1e12 on both axes (a NaN is not).
bool farPoint(const xyrec& p) { return !(std::fabs(p.x) <= kFarAway && std::fabs(p.y) <= kFarAway); }

bool anyFarPoint(TpolyXyView xy) {
    return std::any_of(xy.begin(), xy.end(),
                       [](const Txyvalues& chain) { return std::any_of(chain.begin(), chain.end(), farPoint); });
}

// The page of the table's texts: the one its .cpg names, else the one of the language driver
// byte of its header, else (empty) the dBase page.
std::string tableCodePage(const std::string& shpName, const std::string& dbfName) {
    const std::string cpg = shpFindRelated(shpName, "cpg");
    if (os->FileExists(cpg)) {
        const std::string page = cpgCodePage(wholeFile(cpg));
        // A .cpg whose content gives no page is passed over, and the table's header decides.
        if (!page.empty()) return page;
    }
    std::ifstream in(dbfName, std::ios::binary);
    // Just long enough to hold byte 29, the language driver byte. A shorter file gives no page.
    char head[30] = {};
    if (!in.read(head, sizeof head)) return {};
    return dbaseLanguageDriverPage(static_cast<unsigned char>(head[29]));
}

// A polygon to store: its outer ring has a vertex.
bool hasVertex(TpolyXyView xy) { return !xy.empty() && !xy[0].empty(); }

void reportMissing(const std::string& name) {
    // Ends the wait state before the message is shown.
    waitMan()->quit();
    reportError(os->wd("general", "File missing") + ": \"" + name + "\"");
}

}  // namespace

std::string shpRelatedName(const std::string& filename, const std::string& ext) {
    // Too short to have three letters to replace, so the extension is appended in lower case.
    if (filename.size() < 3) return filename + otherCase(ext, false);
    return filename.substr(0, filename.size() - 3) + otherCase(ext, isUpperExtension(filename));
}

std::string shpFindRelated(const std::string& filename, const std::string& ext) {
    const std::string first = shpRelatedName(filename, ext);
    // On a file system that tells case apart, "roads.shp" may stand beside "roads.DBF", so the
    // other case is tried next. When neither is there the first name is returned, which gives
    // messages a name to show.
    if (os->FileExists(first) || filename.size() < 3) return first;
    const std::string second = filename.substr(0, filename.size() - 3) + otherCase(ext, !isUpperExtension(filename));
    return os->FileExists(second) ? second : first;
}

double shpUnitFactor(const std::string& prjText) {
    const std::string text = lowerCase(prjText);
    // These must be tested before the plain foot, as "foot_us" also begins with "foot".
    // Lower-casing lets UNIT["Foot_US" match. The unit's name decides; the number after it is not
    // read.
    if (text.find("unit[\"foot_us") != std::string::npos || text.find("unit[\"us survey foot") != std::string::npos)
        return kFootUS;
    if (text.find("unit[\"foot") != std::string::npos) return kFoot;
    return 1.0;
}

// --- reading ---

TReadShp::TReadShp(TgobArray* g) : g(g) {}

TReadShp::~TReadShp() = default;

bool TReadShp::setFilename(const std::string& filename) {
    ferr.clear();
    open = false;
    rows.clear();
    records = 0;
    index = -1;
    pxy.clear();
    pcnt = 0;
    // The layer must be set beforehand, as the columns are added to it below.
    if (!g) {
        setErr("no layer to read into");
        return false;
    }
    completeSavedSet(filename);
    const std::string dbfName = shpFindRelated(filename, "dbf"), shxName = shpFindRelated(filename, "shx");
    for (const std::string& needed : {dbfName, shxName})
        if (!os->FileExists(needed)) {
            reportMissing(needed);
            setErr("File missing: " + needed);
            return false;
        }
    const std::string shx = wholeFile(shxName);
    if (shx.size() >= kHeaderSize) {
        // An index entry takes 8 bytes, so a .shx of 124 bytes has (124 - 100) / 8 = 3 records;
        // leftover bytes are ignored.
        records = static_cast<int>((shx.size() - kHeaderSize) / 8);
        rows.resize(static_cast<std::size_t>(records));
        for (int r = 0; r < records; ++r) {
            const std::size_t at = kHeaderSize + static_cast<std::size_t>(r) * 8;
            // The index counts in 16-bit words and leaves the 8-byte record header out of the
            // length. Offset 50 and length 10 become address 100 and size 10 * 2 + 8 = 28, a
            // single point.
            rows[static_cast<std::size_t>(r)] = {std::int64_t{bigInt(shx, at)} * 2, std::int64_t{bigInt(shx, at + 4)} * 2 + 8};
        }
    }
    f.close();
    f.clear();
    // Bytes kept from an earlier file would otherwise be taken for records of this one, since
    // readRecord goes by address alone.
    window.clear();
    windowStart = 0;
    f.open(filename, std::ios::binary);
    mem.assign(kHeaderSize, '\0');
    if (!f || !f.read(mem.data(), static_cast<std::streamsize>(kHeaderSize))) {
        setErr("not a shapefile: " + filename);
        return false;
    }
    // The file code 9994 is stored big-endian as 00 00 27 0A. Bytes 2 and 3 taken the other way
    // round give 0x27 + 0x0A * 256 = 39 + 2560 = 2599.
    if ((static_cast<unsigned char>(mem[2]) | (static_cast<unsigned char>(mem[3]) << 8)) != 2599) {
        setErr("not a shapefile: " + filename);
        return false;
    }
    // readRecord checks the addresses from the index against this size.
    f.seekg(0, std::ios::end);
    shpSize = f.tellg();
    originalMultiply = prjFactor(filename);
    // Goes into the header's box here and into the records' coordinates through coordinate(), so
    // both are in the same unit.
    multiply = useOriginalUnits ? 1.0 : originalMultiply;
    minx = littleDouble(mem, 36) * multiply;
    miny = littleDouble(mem, 44) * multiply;
    maxx = littleDouble(mem, 52) * multiply;
    maxy = littleDouble(mem, 60) * multiply;
    // A millionth of the longer side of the box: for data 50,000 units wide the tolerance is 0.05.
    equality = std::max(maxy - miny, maxx - minx) / 1000000.0;
    dbf = std::make_unique<Tdbf>();
    dbf->readonly = true;
    dbf->codePage = tableCodePage(filename, dbfName);
    if (!dbf->setFilename(dbfName)) {
        setErr("the table cannot be read: " + dbf->err());
        dbf.reset();
        return false;
    }
    // setValues stores by the table's column numbers, so these must be the layer's first columns,
    // in this order.
    for (int c = 0; c < dbf->cols(); ++c) g->addColumn(dbf->ColumnName(c), "", dbf->ColumnType(c));
    // Set last, so that getnext gives false after a failure in an earlier step.
    open = true;
    return true;
}

void TReadShp::finish() {
    dbf.reset();
    f.close();
    open = false;
    pxy.clear();
    pcnt = 0;
    if (g) {
        g->updateBounds();
        // From here on records means the objects in the layer, no longer the records of the file.
        records = g->getcount();
    }
    setpercent(0);
}

bool TReadShp::fail(const std::string& step, int shapeType) {
    // Put together before finish, which replaces records with the object count.
    const std::string where = std::to_string(index) + " of " + std::to_string(records);
    reportError(kShapeError + step);
    log("shape file error " + where);
    const shprec& row = rows[static_cast<std::size_t>(index)];
    log(where + " " + std::to_string(row.address) + " " + std::to_string(row.size) + " " + std::to_string(shapeType) +
        " " + typeWord(obType) + " " + std::to_string(nparts) + " " + std::to_string(npoints));
    finish();
    setErr(kShapeError + step + " (record " + where + ")");
    return false;
}

// The unit factor comes in here, so the record readers need not deal with units.
double TReadShp::coordinate(std::size_t at) const { return littleDouble(mem, at) * multiply; }

bool TReadShp::readRecord() {
    const shprec& row = rows[static_cast<std::size_t>(index)];
    nparts = npoints = 0;
    // The smallest record is 12 bytes: 8 for its header and 4 for the shape type. The index is not
    // relied on, so an address inside the file header or an end past the file is refused before
    // reading.
    if (row.address < static_cast<std::int64_t>(kHeaderSize) || row.size < 12 || row.address + row.size > shpSize)
        return fail("record past the end of the file", 0);
    // Records are read through a window of the file, refilled where a record leaves it.
    if (row.address < windowStart || row.address + row.size > windowStart + static_cast<std::int64_t>(window.size())) {
        // At least the whole record and normally 1 MiB, but no more than the file still has: in a
        // file of 300 bytes, a record at 100 gives a window of 200.
        window.resize(static_cast<std::size_t>(std::min(shpSize - row.address, std::max<std::int64_t>(row.size, kWindow))));
        windowStart = row.address;
        // Flags left by an earlier failed read would make the seek fail too.
        f.clear();
        f.seekg(row.address);
        if (!f.read(window.data(), static_cast<std::streamsize>(window.size()))) {
            // The window has its new size and start by now but not its bytes; emptied, it cannot
            // serve a later record.
            window.clear();
            f.clear();
            return fail("record cannot be read", 0);
        }
    }
    // mem begins with the 8-byte record header, so offsets into it are 8 more than those in the
    // record's content.
    mem.assign(window, static_cast<std::size_t>(row.address - windowStart), static_cast<std::size_t>(row.size));
    return true;
}

bool TReadShp::readParts(std::size_t at, bool polygon) {
    // at: the byte after the box
    const std::size_t content = mem.size();
    if (at + 8 > content) return fail("counts beyond the record", polygon ? 5 : 3);
    nparts = littleInt(mem, at);
    npoints = littleInt(mem, at + 4);
    const int shapeType = polygon ? 5 : 3;
    // Tested before the counts are cast to unsigned, where a negative one would become huge.
    if (nparts < 0 || npoints < 0) return fail("negative counts", shapeType);
    const std::size_t starts = at + 8;
    // Computed in 64 bits, so large counts cannot wrap round and pass. One part with five points
    // needs 4 + 80 = 84 bytes. More bytes than needed are accepted, because the Z and M variants
    // store further values after the points.
    if (static_cast<std::uint64_t>(nparts) * 4 + static_cast<std::uint64_t>(npoints) * 16 > content - starts)
        return fail("counts beyond the record", shapeType);
    const std::size_t points = starts + static_cast<std::size_t>(nparts) * 4;
    xy.assign(static_cast<std::size_t>(nparts), {});
    for (int p = 0; p < nparts; ++p) {
        const std::int32_t from = littleInt(mem, starts + static_cast<std::size_t>(p) * 4);
        // A part ends where the next begins, the last one at the point count: starts 0 and 5 with
        // 9 points give points 0 to 4 and 5 to 8.
        const std::int32_t to = p + 1 < nparts ? littleInt(mem, starts + static_cast<std::size_t>(p + 1) * 4) : npoints;
        // Leaves each part with at least one point and all indexes below inside the points already
        // checked.
        if (from < 0 || from >= npoints || to <= from || to > npoints)
            return fail("part starts not rising or past the points", shapeType);
        Txyvalues& chain = xy[static_cast<std::size_t>(p)];
        chain.reserve(static_cast<std::size_t>(to - from));
        for (std::int32_t v = from; v < to; ++v) {
            const std::size_t pos = points + static_cast<std::size_t>(v) * 16;
            const xyrec point{coordinate(pos), coordinate(pos + 8)};
            // Compares with the last vertex kept, so a run of equal points leaves one; a closing
            // point equal to the first stays.
            if (chain.empty() || chain.back().x != point.x || chain.back().y != point.y) chain.push_back(point);
        }
    }
    return true;
}

bool TReadShp::readMultipoint() {
    const std::size_t content = mem.size();
    // The points begin at 48: record header 8, type 4, box 32 and count 4.
    if (content < 48) return fail("counts beyond the record", 8);
    npoints = littleInt(mem, 44);
    if (npoints < 0 || static_cast<std::uint64_t>(npoints) * 16 > content - 48) return fail("counts beyond the record", 8);
    xy.assign(static_cast<std::size_t>(npoints), {});
    for (int v = 0; v < npoints; ++v) {
        const std::size_t pos = 48 + static_cast<std::size_t>(v) * 16;
        // One chain per point, as storeRecord makes a separate object of each.
        xy[static_cast<std::size_t>(v)].push_back({coordinate(pos), coordinate(pos + 8)});
    }
    return true;
}

bool TReadShp::readGeometry(int shapeType) {
    xy.clear();
    // The Z and M variants add 10 and 20 to the plain type and keep x and y in the same places, so
    // 15 and 25 are read like polygon 5 and their extra values are left alone.
    switch (shapeType % 10) {
        case 1:
            obType = 1;
            // Record header 8, type 4 and two doubles make 28 bytes.
            if (mem.size() < 28) return fail("point beyond the record", shapeType);
            xy.push_back({{coordinate(12), coordinate(20)}});
            return true;
        case 3:
        case 5:
            obType = shapeType % 10 == 3 ? 2 : 6;
            // record header 8, type 4, box 32
            return readParts(44, obType == 6);
        case 8:
            obType = 1;
            return readMultipoint();
        default:
            // Not an error: a null shape stores nothing and reading goes on. getnext still gives
            // true then, so its result does not mean that an object was added.
            obType = 0;
            return true;
    }
}

void TReadShp::setValues(int object) {
    if (!dbf || object < 0) return;
    Tgob* gob = g->getItem(object);
    // Record and table row are matched by position alone, through index.
    for (int c = 0; c < dbf->cols(); ++c) gob->setcol(c, dbf->getString(c, index));
}

bool TReadShp::storeRecord(int shapeType) {
    if (obType == 0 || xy.empty()) return true;
    // Taken before xy is moved into the layer. False from this method reports a far point, even
    // though the object itself may have been stored.
    const bool far = anyFarPoint(xy);
    if (shapeType % 10 == 8) {
        // All points of a multipoint get the values of the same table row.
        for (const Txyvalues& chain : xy) setValues(g->addPoint(chain[0].x, chain[0].y));
        return !far;
    }
    if (obType == 6) {
        pxy.clear();
        {
            const TequalityGuard tolerance(equality);
            sharedToolbox().ParentPolys(xy, pxy, false);
        }
        {
            // CheckPolygon drops the rings whose area is below the tolerance: at the square of
            // the reader's, only rings degenerate at it go, however small the file's units.
            const TequalityGuard tolerance(equality * equality);
            for (TpolyXyValues& polygon : pxy) sharedToolbox().CheckPolygon(polygon);
        }
        // CheckPolygon can empty an outer ring. Such polygons must go now, because the first one
        // is taken just below and getnext adds the others without a further test.
        std::erase_if(pxy, [](TpolyXyView polygon) { return !hasVertex(polygon); });
        if (pxy.empty()) return !far;
        // The first polygon is stored by this call; pcnt then points at the second, so the entry
        // moved from is not read again.
        xy = std::move(pxy[0]);
        pcnt = 1;
    }
    const int object = g->add(index, obType, std::move(xy));
    if (object >= 0) g->getItem(object)->updateBounds();
    setValues(object);
    return !far;
}

bool TReadShp::getnext() {
    if (!open) return false;
    // Waiting polygons come before index moves on, so setValues still finds the table row of their
    // own record. They are added with -1, as the slot of the record's number is taken by the first
    // polygon.
    while (pcnt < pxy.size()) {
        const TpolyXyValues& polygon = pxy[pcnt++];
        const int object = g->add(-1, 6, polygon);
        g->getItem(object)->updateBounds();
        setValues(object);
        return true;
    }
    pxy.clear();
    pcnt = 0;
    ++index;
    // Also ends a file without records here, so the division below never has 0 as divisor.
    if (index >= records) {
        finish();
        return false;
    }
    const int pc = static_cast<int>(static_cast<std::int64_t>(index) * 100 / records);
    if (pc != percent()) setpercent(pc);
    if (!readRecord()) return false;
    const int shapeType = littleInt(mem, 8);
    // The first record speaks for the file. A multipoint record can give many objects, so the
    // record count says nothing about the room needed.
    if (index == 0 && shapeType % 10 != 8) {
        g->reserveObjects(static_cast<std::size_t>(records));  // first: the slots then fit the room
        g->setlengthOfArray(records);
    }
    // The failing step has already called finish and set the error text.
    if (!readGeometry(shapeType)) return false;
    if (!storeRecord(shapeType)) {
        // Reading stops at a far point, but what was stored so far stays in the layer and gets its
        // bounds.
        finish();
        const std::string text = std::string(kShapeError) + "point beyond 1e12 (record " + std::to_string(index) + ")";
        reportError(text);
        setErr(text);
        return false;
    }
    return true;
}

bool TReadShp::Read(TgobArray& target, const std::string& filename) {
    // Coordinates keep the file's own unit here, whatever the .prj says.
    useOriginalUnits = true;
    g = &target;
    if (!setFilename(filename)) return false;
    while (getnext())
        if (aborted) {
            finish();
            break;
        }
    return ferr.empty();
}

bool TReadShp::getbounds(const std::string& filename, double& x1, double& y1, double& x2, double& y2) {
    completeSavedSet(filename);
    std::ifstream in(filename, std::ios::binary);
    std::string header(kHeaderSize, '\0');
    // The 100-byte header alone is read, so the box costs little even for a large file. It is
    // always scaled by the .prj factor.
    if (!in.read(header.data(), static_cast<std::streamsize>(kHeaderSize))) return false;
    const double factor = prjFactor(filename);
    x1 = littleDouble(header, 36) * factor;
    y1 = littleDouble(header, 44) * factor;
    x2 = littleDouble(header, 52) * factor;
    y2 = littleDouble(header, 60) * factor;
    return true;
}

// --- writing ---

namespace {

struct Tbox {
    // Turned inside out at the start, so the first point widened sets all four sides.
    double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;  // empty until widened
};

// Type 0 ends up at 5 like other unlisted types, so Write tests for 0 before calling.
int shapeCode(int obType) { return obType == 1 ? 1 : obType == 2 ? 3 : 5; }

// Code, five unused words, length, version, type and eight doubles make 4 + 20 + 4 + 4 + 4 + 64 =
// 100 bytes. Length, type and box are placeholders until completeHeader.
std::string header() {
    std::string h;
    putBig(h, 9994);
    for (int i = 0; i < 5; ++i) putBig(h, 0);
    putBig(h, 0);
    putLittle(h, 1000);
    putLittle(h, 0);
    for (int i = 0; i < 8; ++i) putDouble(h, 0);
    return h;
}

void completeHeader(std::string& bytes, int shape, const Tbox& box) {
    // The length counts 16-bit words: a file with one point has 100 + 28 = 128 bytes and stores
    // 64. So this must run after the last record is appended.
    setBig(bytes, 24, static_cast<std::uint32_t>(bytes.size() / 2));
    std::string tail;
    putLittle(tail, 1000);
    putLittle(tail, shape);
    putDouble(tail, box.x1);
    putDouble(tail, box.y1);
    putDouble(tail, box.x2);
    putDouble(tail, box.y2);
    // Covers bytes 28 to 67; the Z and M ranges after them stay 0.
    bytes.replace(28, tail.size(), tail);
}

void widen(Tbox& box, const xyrec& p) {
    box.x1 = std::min(box.x1, p.x);
    box.y1 = std::min(box.y1, p.y);
    box.x2 = std::max(box.x2, p.x);
    box.y2 = std::max(box.y2, p.y);
}

void widen(Tbox& box, TpolyXyView xy) {
    for (const Txyvalues& chain : xy)
        for (const xyrec& p : chain) widen(box, p);
}

// Each ring closed and turned by its nesting: clockwise when it lies inside an even number
// of the others (an outer ring), anticlockwise when inside an odd number (a hole).
void orientByNesting(TpolyXyValues& rings) {
    TlineMan& man = sharedToolbox();
    std::vector<double> areas;
    std::vector<Tbox> boxes;
    for (Txyvalues& ring : rings) {
        // front and back need a vertex; recordRings has dropped empty rings before this.
        if (ring.front() != ring.back()) ring.push_back(ring.front());
        areas.push_back(man.area(ring));
        Tbox box;
        for (const xyrec& p : ring) widen(box, p);
        boxes.push_back(box);
    }
    for (std::size_t i = 0; i < rings.size(); ++i) {
        double x = 0, y = 0;
        int depth = 0;
        // The depth is the number of larger rings that hold a point of this one, with the box
        // tested first as the cheaper check. Three nested rings of areas 100, 25 and 4 get depths
        // 0, 1 and 2: outer ring, hole, and an island in the hole. A lone ring, or one without a
        // seed point, counts as outer.
        if (rings.size() > 1 && man.seedPoint(x, y, rings[i]))
            for (std::size_t j = 0; j < rings.size(); ++j)
                if (j != i && std::fabs(areas[j]) > std::fabs(areas[i]) && x >= boxes[j].x1 && x <= boxes[j].x2 &&
                    y >= boxes[j].y1 && y <= boxes[j].y2 && man.inLoop(x, y, rings[j]))
                    ++depth;
        // A positive area means clockwise. At depth 0 an area of -25 gives false against true, so
        // the ring is reversed. The stored areas keep their old signs, which does no harm because
        // the depth test compares absolute values. Rings without area are left as they are.
        if (areas[i] != 0 && (areas[i] > 0) != (depth % 2 == 0)) std::reverse(rings[i].begin(), rings[i].end());
    }
}

// The parts a record holds: every chain of a line, every ring of a polygon (oriented), each
// with a vertex.
TpolyXyValues recordRings(const Tgob& gob, int shape) {
    // A copy, since closing and turning the rings must not change the layer's own object.
    TpolyXyValues rings;
    for (const Txyvalues& ring : gob.xy)
        if (!ring.empty()) rings.push_back(ring);
    if (shape == 5) orientByNesting(rings);
    return rings;
}

// The record content of an object with its parts; the parts widen the box.
void putContent(std::string& b, const Tgob& gob, Tbox& box) {
    const int shape = shapeCode(gob.obType());
    putLittle(b, shape);
    if (shape == 1) {
        // Needs a vertex in the first part, which writable has checked. Further vertices of a
        // point object are not stored.
        putDouble(b, gob.xy[0][0].x);
        putDouble(b, gob.xy[0][0].y);
        widen(box, gob.xy[0][0]);
        return;
    }
    const TpolyXyValues rings = recordRings(gob, shape);
    // The record carries its own box, while box gathers that of the whole file.
    Tbox own;
    widen(own, rings);
    widen(box, rings);
    for (double d : {own.x1, own.y1, own.x2, own.y2}) putDouble(b, d);
    std::int32_t points = 0;
    // Counted after the rings were closed, so the added closing points are included.
    for (const Txyvalues& ring : rings) points += static_cast<std::int32_t>(ring.size());
    putLittle(b, static_cast<std::int32_t>(rings.size()));
    putLittle(b, points);
    // A start is the index of a part's first point among all points of the record: rings of 5 and
    // 4 points give 0 and 5.
    std::int32_t start = 0;
    for (const Txyvalues& ring : rings) {
        putLittle(b, start);
        start += static_cast<std::int32_t>(ring.size());
    }
    for (const Txyvalues& ring : rings)
        for (const xyrec& p : ring) {
            putDouble(b, p.x);
            putDouble(b, p.y);
        }
}

bool writable(const Tgob& gob, int type) {
    if (gob.state == -1 || gob.obType() != type || gob.xy.empty() || gob.xy[0].empty()) return false;
    return true;
}

std::size_t characters(const std::string& utf8) {
    // Counts the bytes that do not continue a UTF-8 character, so "é", stored as C3 A9, counts
    // once.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The table's fields: what each cell of a row holds.
struct Tfield {
    enum Tsource { id, caption, style, column } source;
    int col;  // the layer column of a column field
    char letter;
    int width, decplaces;
};

// Builds the table's rows as fixed-width cells. The fields must be those of the table header, in
// the same order and widths, because dBase finds a row by its length alone.
class TdbfRows {
public:
    explicit TdbfRows(std::vector<Tfield> fields) : fields(std::move(fields)) {}
    void add(const Tgob& gob, int row) {
        // The first byte of a dBase row is its deletion mark; a blank means the row is in use.
        bytes.push_back(' ');
        for (const Tfield& f : fields) {
            switch (f.source) {
                case Tfield::id: cell(f, std::to_string(row)); break;
                case Tfield::caption: cell(f, gob.caption()); break;
                case Tfield::style: cell(f, std::to_string(gob.styleNumber)); break;
                case Tfield::column: cell(f, gob.getcol(f.col)); break;
            }
        }
    }
    std::string bytes;
    int cut = 0;        // texts cut to their cell
    int tooWide = 0;    // numbers left out for want of room

private:
    void cell(const Tfield& f, const std::string& value) {
        std::string text;
        switch (f.letter) {
            case 'C':
                toDbaseBytes(value, text);
                // Measured after the conversion, as the width counts bytes in the table's code
                // page, not in UTF-8.
                if (static_cast<int>(text.size()) > f.width) {
                    text.resize(static_cast<std::size_t>(f.width));
                    ++cut;
                }
                text.append(static_cast<std::size_t>(f.width) - text.size(), ' ');
                break;
            case 'L':
                // The first character decides, and an empty value counts as no.
                text = !value.empty() && std::string("TtYy1").find(value[0]) != std::string::npos ? "Y" : "N";
                break;
            case 'D':
                for (char c : value)
                    if (std::isdigit(static_cast<unsigned char>(c))) text.push_back(c);
                // "2024-03-05" becomes "20240305"; a value without exactly eight digits leaves the
                // cell blank.
                if (text.size() != 8) text.clear();
                break;
            default: {
                double d = 0;
                if (readNumberUK(value, d)) text = numberText(d, f.decplaces);
                // A number is never cut, since fewer digits would be a different number: 12345 in
                // a cell of width 4 is left blank and counted.
                if (static_cast<int>(text.size()) > f.width) {
                    text.clear();
                    ++tooWide;
                }
                // Numbers stand at the right of their cell: 42 at width 8 gets six blanks before
                // it. A value that is not a number gives blanks alone.
                text.insert(0, static_cast<std::size_t>(f.width) - text.size(), ' ');
            }
        }
        // Fills up logical and date cells, so that every cell has exactly its field's width.
        text.resize(static_cast<std::size_t>(f.width), ' ');
        bytes += text;
    }
    std::vector<Tfield> fields;
};

// The widest character field that dBase allows.
constexpr int kMaxCaptionWidth = 254;

}  // namespace

bool TwriteSHP::Write(TgobArray& g, int obtype, const std::string& filename) {
    ferr.clear();
    cnt = 0;
    shapeType = obtype;
    const int count = g.getcount();
    // A shapefile holds one kind of shape, so type 0 takes that of the first object that can be
    // stored; writable then skips objects of other types.
    if (shapeType == 0)
        for (int i = 0; i < count && shapeType == 0; ++i) {
            const Tgob& gob = *g.getItem(i);
            if (gob.state != -1 && (gob.obType() == 1 || gob.obType() == 2 || gob.obType() == 6)) shapeType = gob.obType();
        }
    const int shape = shapeType == 0 ? 0 : shapeCode(shapeType);
    mem = header();
    memindex = mem;
    std::vector<const Tgob*> written;
    Tbox box;
    std::size_t longest = 0;
    int far = 0;  // objects left out for a point the reader refuses
    for (int i = 0; i < count; ++i) {
        const Tgob& gob = *g.getItem(i);
        if (!writable(gob, shapeType)) continue;
        // Left out because getnext stops at such a point, which would hide all records after it.
        if (anyFarPoint(gob.xy)) {
            ++far;
            continue;
        }
        const int pc = static_cast<int>(std::lround(i * 100.0 / count));
        if (pc != percent()) setpercent(pc);
        const std::size_t before = mem.size();
        putBig(mem, static_cast<std::uint32_t>(i + 1));
        // Placeholder: the content length is known only after putContent, and setBig fills it in
        // at before + 4.
        putBig(mem, 0);
        putContent(mem, gob, box);
        // Without the 8-byte record header and in 16-bit words: a point record of 28 bytes gives
        // (28 - 8) / 2 = 10.
        const auto contentWords = static_cast<std::uint32_t>((mem.size() - before - 8) / 2);
        setBig(mem, before + 4, contentWords);
        // The index counts in words too, so the first record, at byte 100, gets offset 50.
        putBig(memindex, static_cast<std::uint32_t>(before / 2));
        putBig(memindex, contentWords);
        longest = std::max(longest, characters(gob.caption()));
        // Remembers the objects in record order, so the table gets one row per record in the same
        // order.
        written.push_back(&gob);
    }
    cnt = static_cast<int>(written.size());
    // Without a record the box still has its infinite start values, which must not reach the file.
    if (written.empty()) box = {0, 0, 0, 0};
    minx = box.x1;
    miny = box.y1;
    maxx = box.x2;
    maxy = box.y2;
    completeHeader(mem, shape, box);
    completeHeader(memindex, shape, box);

    // The table: ID, CAPTION and STYLE_NUM unless the layer has such columns, then the layer's.
    TdbfMake make;
    make.allowLowerCase = allowLowercase;
    std::vector<Tfield> fields;
    const Tcolumns* layerColumns = g.columns();
    const auto hasColumn = [&](const char* name) { return layerColumns && layerColumns->indexOf(name) >= 0; };
    // Two more than the longest caption, so 10 characters give 12, and a layer without captions
    // still gets a field of width 2. A caption of 300 is held at 254.
    const int captionWidth = static_cast<int>(std::min<std::size_t>(longest + 2, kMaxCaptionWidth));
    // A field enters the row layout only if the header took it, which keeps rows and header in
    // step.
    if (!hasColumn("ID") && make.add("ID", 'N', 8, 0) >= 0) fields.push_back({Tfield::id, 0, 'N', 8, 0});
    if (!hasColumn("CAPTION") && make.add("CAPTION", 'C', captionWidth, 0) >= 0)
        fields.push_back({Tfield::caption, 0, 'C', captionWidth, 0});
    if (!hasColumn("STYLE_NUM") && make.add("STYLE_NUM", 'N', 8, 0) >= 0) fields.push_back({Tfield::style, 0, 'N', 8, 0});
    if (layerColumns) {
        Tcolumns columns;
        // A copy is passed on, so the layer's own columns stay as they are; tag and dbfwidth are
        // read back from the copy below.
        columns.assign(*layerColumns);
        make.add(columns);
        for (int c = 0; c < columns.count(); ++c) {
            const Tcolumn& col = *columns.getitem(c);
            if (col.tag >= 0) fields.push_back({Tfield::column, c, dbfLetter(col.datatype()), col.dbfwidth, col.decplaces});
        }
    }
    std::string table = make.headerBytes();
    const std::string page = dbaseCodePage();
    // The same byte that tableCodePage reads when there is no usable .cpg.
    if (table.size() > 29) table[29] = static_cast<char>(dbaseLanguageDriver(page));
    TdbfRows rowBytes(fields);
    for (std::size_t r = 0; r < written.size(); ++r) rowBytes.add(*written[r], static_cast<int>(r));
    const auto rowCount = static_cast<std::uint32_t>(written.size());
    // The dBase header keeps its row count in bytes 4 to 7, lowest byte first: 300 is stored as 2C
    // 01 00 00.
    for (int b = 0; b < 4 && table.size() >= 8; ++b) table[4 + static_cast<std::size_t>(b)] = static_cast<char>((rowCount >> (8 * b)) & 0xFF);
    table += rowBytes.bytes;
    setpercent(0);

    // The four files saved as one set.
    const std::vector<std::string> names = {filename, shpRelatedName(filename, "shx"), shpRelatedName(filename, "dbf"),
                                            shpRelatedName(filename, "cpg")};
    const std::string cpg = cpgText(page);
    // Must stay in the order of names, as set.write pairs them by number.
    const std::string* contents[4] = {&mem, &memindex, &table, &cpg};
    // Without a table nothing is written at all, so no .shp appears without its .dbf.
    std::string problem = table.empty() ? "the dBase table cannot be made for " + names[2] : "";
    if (problem.empty()) {
        TsaveSet set(names);
        bool written = set.claimed();
        // Stops at the first content that cannot be written, and commit is then not called.
        for (std::size_t k = 0; k < names.size() && written; ++k) written = set.write(k, *contents[k]);
        if (!written || !set.commit()) problem = "the file cannot be written: " + set.failed();
    }
    if (!problem.empty()) {
        setErr(problem);
        reportError(kShapeError + problem);
        return false;
    }
    // These warnings come after the save has succeeded and do not change the result.
    if (far > 0)
        reportWarning(std::to_string(far) + " objects with a point beyond 1e12 were left out");
    if (rowBytes.cut > 0)
        reportWarning(std::to_string(rowBytes.cut) + " texts were cut to the width of their dBase field");
    if (rowBytes.tooWide > 0)
        reportWarning(std::to_string(rowBytes.tooWide) + " numbers were too wide for their dBase field and left empty");
    return true;
}
