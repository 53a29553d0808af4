// The lazily read, cached value of one column of a table cursor.
#include "database/i_sqlite_column.h"

#include <charconv>
#include <cmath>

#include "database/i_blob_files.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_unicode.h"

namespace {

// Turns one column of a cursor's current row into text, number or blob, and a value set by the
// caller into the form for the next write. The storage kind chooses among the cached fields fs,
// fi, fd and fmem. Getters call readValue when used is false and answer from the cache afterwards;
// setters fill the cache and set used themselves, so a set value hides the row's. For a write,
// sqlValue gives the literal and boundBlob the bytes behind a blob's placeholder. The file and
// database methods carry a blob out to disk and back into that same cache.
enum Kind { textKind = 1, integerKind = 3, realKind = 6, blobKind = 15 };

// Parses s with the locale's separator; 0 when it is not a number.
double localNumber(const std::string& s) {
    double d = 0;
    return os->StrToDouble(s, d) ? d : 0;
}

}  // namespace

std::string exactDoubleText(double d, char16_t separator) {
    // Fixed notation writes out every zero: the largest double takes 309 digits and the smallest
    // about 326 characters, so the buffer holds any double and the error code needs no test.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
    std::string text(buffer, written.ptr);
    if (separator != u'.') text = replaceAll(text, ".", utf16ToUtf8(std::u16string(1, separator)));
    return text;
}

TwholeText readWhole(const std::string& text, std::int64_t& value) {
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return TwholeText::notWhole;
    const char* begin = text.data() + from;
    const char* end = text.data() + text.find_last_not_of(' ') + 1;
    // from_chars accepts a minus but no plus, so a plus is skipped here; in "+-5" it stays and
    // makes the text fail.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // from_chars runs to the end of the digits even when the number is too large, so
    // "99999999999999999999" passes this test and is caught by the next one, while "12a" and "2.5"
    // end here.
    if (stop != end) return TwholeText::notWhole;
    if (error == std::errc::result_out_of_range) return TwholeText::beyondRange;
    return error == std::errc() ? TwholeText::read : TwholeText::notWhole;
}

bool roundedWhole(double d, std::int64_t& value) {
    constexpr double kBeyond = 9223372036854775808.0;  // 2^63
    const double whole = std::nearbyint(d);            // halves to even in the default rounding mode
    // The lowest value, -2^63, fits and 2^63 does not. The negated form also turns away NaN, and
    // it must come before the cast, which is undefined outside the range.
    if (!(whole >= -kBeyond && whole < kBeyond)) return false;
    value = static_cast<std::int64_t>(whole);
    return true;
}

TLiteColumn::TLiteColumn(TliteRead* owner, const std::string& columnName, int typeCode)
    : name(columnName), ftType(typeCode), lr(owner) {}

// Without a cursor or with a negative index there is no statement, and the readers below then give
// their empty values.
sqlite3_stmt* TLiteColumn::statement() const { return lr && startIndex >= 0 ? lr->statement() : nullptr; }

TliteDB* TLiteColumn::database() const { return lr ? lr->db : nullptr; }

bool TLiteColumn::plainTexts() const { return lr && lr->plainTexts(); }

// The old number or text stays in its field, but with used false the getters read the row again
// before answering.
void TLiteColumn::clearValue() {
    used = false;
    directMem = nullptr;
    fmem.reset();
    ftoNull = false;
}

bool TLiteColumn::present(sqlite3_stmt* stmt) const {
    if (!stmt) return false;
    // SQLite gives no pointer for a blob of zero bytes, so an empty blob counts as null.
    if (storageKind() == blobKind) return q->Sqlite3_ColumnBlob(stmt, startIndex) != nullptr;
    if (q->Sqlite3_ColumnType(stmt, startIndex) == sqlite::nullValue) return false;
    // An empty text counts as null as well, while a number is present even when it is 0.
    return storageKind() != textKind || q->Sqlite3_ColumnBytes16(stmt, startIndex) > 0;
}

void TLiteColumn::readText(bool dequoted) {
    sqlite3_stmt* stmt = statement();
    fs = stmt ? database()->getstr(stmt, startIndex) : std::string();
    valid = !fs.empty();
    // A stored O''Brien becomes O'Brien here; valid was already decided from the stored text.
    if (dequoted && fs.find("''") != std::string::npos) fs = TsqlBase::dequote(fs);
    used = true;
}

void TLiteColumn::readValue() {
    sqlite3_stmt* stmt = statement();
    TliteDB* db = database();
    switch (storageKind()) {
        case integerKind:
            valid = present(stmt);
            fi = valid ? db->getint64(stmt, startIndex) : 0;
            break;
        case realKind:
            valid = present(stmt);
            fd = valid ? db->getdouble(stmt, startIndex) : 0;
            break;
        case blobKind: {
            TmemStream bytes;
            // The bytes reach the cache only after a successful read, so a blob that cannot be
            // read looks like a null one.
            if (present(stmt) && db->getBlob(stmt, startIndex, bytes)) fmem = std::move(bytes);
            else fmem.reset();
            valid = fmem.has_value();
            break;
        }
        default:
            readText(!plainTexts());
            break;
    }
    used = true;
}

// This form is for reading by people and is cut to the column's decimals; sqlValue writes the
// exact text instead.
std::string TLiteColumn::realText(char16_t separator) const {
    return Tos::DoubleToString(fd, decplaces > 0 ? decplaces : 6, separator);
}

std::string TLiteColumn::text(char16_t separator) {
    if (!used) readValue();
    switch (storageKind()) {
        case integerKind:
            return std::to_string(fi);
        case realKind:
            return realText(separator);
        case blobKind:
            return valid ? "xxxx" : "";
        default:
            return fs;
    }
}

std::string TLiteColumn::gets() { return text(os->decimalseparator); }

int TLiteColumn::geti() {
    if (!used) readValue();
    switch (storageKind()) {
        case integerKind:
            return static_cast<int>(fi);
        case realKind:
            // NaN and the infinities have no whole number and give 0.
            return std::isfinite(fd) ? roundEven(fd) : 0;
        case blobKind:
            return 0;
        default:
            return roundEven(localNumber(fs));
    }
}

double TLiteColumn::getd() {
    if (!used) readValue();
    switch (storageKind()) {
        case integerKind:
            return static_cast<double>(fi);
        case realKind:
            return fd;
        case blobKind:
            return 0;
        default:
            return localNumber(fs);
    }
}

const TmemStream* TLiteColumn::getmem() {
    if (storageKind() != blobKind) return nullptr;
    if (!used) readValue();
    if (fmem && fmem->empty()) fmem.reset();
    valid = fmem.has_value();
    return valid ? &*fmem : nullptr;
}

TPtrStream& TLiteColumn::getdirect() {
    if (sqlite3_stmt* stmt = statement()) {
        // The pointer is fetched before the size, the order SQLite recommends for these two calls.
        const void* bytes = q->Sqlite3_ColumnBlob(stmt, startIndex);
        const int size = q->Sqlite3_ColumnBytes(stmt, startIndex);
        if (bytes && size > 0) fptr.SetPointer(bytes, static_cast<std::size_t>(size));
    }
    return fptr;
}

bool TLiteColumn::getNull() {
    // Only the presence is tested and used stays false, so the next getter still reads the value
    // itself.
    if (!used) valid = present(statement());
    if (!valid) used = false;
    return !valid;
}

void TLiteColumn::sets(const std::string& value) {
    switch (storageKind()) {
        case integerKind: {
            std::int64_t whole = 0;
            const TwholeText form = readWhole(value, whole);
            // "12" is taken exactly, and "2.5", with the locale's separator, rounds to 2. "abc"
            // counts as 0 and is stored as 0, while a number beyond 64 bits is refused before any
            // field changes.
            if (form == TwholeText::beyondRange ||
                (form == TwholeText::notWhole && !roundedWhole(localNumber(value), whole)))
                return refuseWhole(value);
            fi = whole;
            break;
        }
        case realKind:
            fd = localNumber(value);
            break;
        case blobKind:
            // A blob is not set from text: cache and flags stay as they were.
            return;
        default:
            fs = plainTexts() ? value : TsqlBase::k(value);
            break;
    }
    valid = true;
    used = true;
}

void TLiteColumn::seti(int value) {
    fi = value;
    if (storageKind() == textKind) fs = std::to_string(value);
    if (storageKind() == realKind) fd = value;
    valid = true;
    used = true;
}

void TLiteColumn::refuseWhole(const std::string& given) {
    reportError(*this, "sets " + name + ": " + given + " is no whole number of 64 bits");
}

void TLiteColumn::setd(double value) {
    std::int64_t whole = 0;
    // 1e19 is refused here before any field changes. NaN and infinity skip the refusal and leave
    // whole at 0, so an integer column then holds 0.
    if (storageKind() == integerKind && std::isfinite(value) && !roundedWhole(value, whole))
        return refuseWhole(exactDoubleText(value));
    fd = value;
    // The locale's separator is used because localNumber expects it when getd or geti reads the
    // text back.
    if (storageKind() == textKind) fs = exactDoubleText(value, os->decimalseparator);
    if (storageKind() == integerKind) fi = whole;
    valid = true;
    used = true;
}

void TLiteColumn::setmem(const TmemStream* value) {
    if (value) fmem = *value;
    else fmem.reset();
    valid = fmem.has_value();
    used = true;
}

void TLiteColumn::assign(TLiteColumn& source) {
    if (!source.used) {
        // An unread text is taken with its apostrophes still doubled, which readValue would fold
        // unless the cursor has plain texts.
        if (source.storageKind() == textKind) source.readText(false);
        else source.readValue();
    }
    // The new code makes storageKind work out the kind again at its next call. The name, the
    // direct stream and the NULL mark are not taken over.
    ftType = source.ftType;
    used = true;
    valid = source.valid;
    fs = source.fs;
    fi = source.fi;
    fd = source.fd;
    fmem = source.fmem;
}

void TLiteColumn::setxy(TpolyXyView xy) {
    TmemStream bytes;
    TsqlBase::XYtoMem(xy, bytes);
    setmem(&bytes);
}

bool TLiteColumn::getXY(TpolyXyValues& xy) {
    // An unread row is decoded straight from the statement and not cached. Once used is set the
    // cache is decoded instead, so coordinates given to setxy are seen before they are written.
    if (!used) {
        sqlite3_stmt* stmt = statement();
        return stmt && database()->getXY(stmt, startIndex, xy);
    }
    xy.clear();
    return fmem && q && q->MemToXY(&*fmem, xy) && !xy.empty();
}

std::string TLiteColumn::sqlValue() const {
    // The NULL mark wins over any cached value until setNull(false) or clearValue takes it back.
    // Nothing is read from the row here, so the value must already be in the cache.
    if (ftoNull) return "NULL";
    switch (storageKind()) {
        case integerKind:
            return std::to_string(fi);
        case realKind:
            // SQL has no literal for NaN or infinity, so they are written as NULL.
            return std::isfinite(fd) ? exactDoubleText(fd) : "NULL";
        case blobKind:
            return "?";
        default:
            return TsqlBase::q(fs);
    }
}

const TmemStream* TLiteColumn::boundBlob() const {
    if (directMem) return directMem;
    return fmem ? &*fmem : nullptr;
}

double TLiteColumn::extreme(const char* function) {
    if (storageKind() == blobKind || !lr || !lr->db) return 0;
    return lr->db->getFunction(function, lr->name(), name, "");
}

bool TLiteColumn::openFile(std::string& filename, const std::string& ext) {
    filename = os->tempfilename(ext);
    if (openFile(filename)) return true;
    os->deletefile(filename);  // the name was claimed by an empty file
    filename.clear();
    return false;
}

bool TLiteColumn::openFile(const std::string& filename) {
    if (storageKind() != blobKind) return false;
    const TmemStream* bytes = getmem();
    const bool found = bytes != nullptr;
    if (found) {
        os->deletefile(filename);
        saveFileBytes(filename, *bytes);
    }
    // used stays true, which keeps getmem from reading the blob out of the row again.
    fmem.reset();
    return found;
}

bool TLiteColumn::storeFile(const std::string& filename) {
    if (storageKind() != blobKind) return false;
    TmemStream bytes;
    if (!loadFileBytes(filename, bytes)) return false;
    setmem(&bytes);
    return true;
}

bool TLiteColumn::closeFile(const std::string& filename) {
    const bool stored = storeFile(filename);
    os->deletefile(filename);
    return stored;
}

// The caller owns the new object and gives it back through closeDB; db is left untouched when
// there is no blob to open.
bool TLiteColumn::openDB(TliteDB*& db) {
    std::string filename;
    if (!openFile(filename, "db3")) return false;
    db = new TliteDB();
    db->setfile(filename);
    return true;
}

void TLiteColumn::closeDB(TliteDB*& db) {
    if (!db) return;
    // The name is copied while the object still exists, because the file is read and deleted after
    // the object is gone.
    const std::string filename = db->database();
    // Vacuuming drops the file's free pages, so the blob stored below is no larger than it needs
    // to be.
    db->vacuum();
    delete db;
    db = nullptr;
    if (filename.empty()) return;
    // The bytes reach only the cache; the table gets them at the cursor's next write.
    storeFile(filename);
    os->deletefile(filename);
}
