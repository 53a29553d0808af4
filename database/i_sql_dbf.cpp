/*
 * A dBase table is read into the table "original" of a private SQLite copy, and a cursor's rows
 * are written out as a dBase file. Reading goes from setname through readHeader, which fills field
 * and position, to copyRecords, which cuts the records into cells by those offsets and binds them
 * to INSERTs. Writing goes through savetofile, which first runs the cursor to find the text widths
 * when there are text columns, then runs it to build the records. The flag whole is set only once
 * a copy is complete, and UpdateOriginal writes the file back only while whole and changed are
 * both set.
 */
#include "database/i_sql_dbf.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
#include "vector/i_dbase_codepage.h"

namespace {

constexpr int textType = 1, integerType = 3, logicalType = 5, doubleType = 6, dateType = 9;
// The fixed part of the header and each field descriptor take 32 bytes. A field's width is stored
// in one byte, hence the limit of 255.
constexpr std::size_t kDescriptor = 32, kNameLength = 11, kMaxText = 255;
constexpr std::size_t kHeaderLimit = 0xFFFF;    // the largest header length
constexpr std::size_t kReadBytes = 1 << 20;     // records read at a time

// A file opened for reading, closed with this.
struct TreadFile {
    // -1 means not open. The destructor closes the handle on every early return of setname.
    int handle = -1;
    ~TreadFile() {
        if (handle != -1) os->FileClose(handle);
    }
};

// The cast keeps bytes from 0x80 up positive where char is signed; the position must lie within
// bytes.
unsigned byteAt(const std::string& bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }
// Low byte first: 0x41 0x01 gives 0x0141 = 321.
std::uint32_t u16At(const std::string& bytes, std::size_t at) { return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8; }
std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    return u16At(bytes, at) | u16At(bytes, at + 2) << 16;
}
// Low byte first, the inverse of u16At; the string must already be long enough.
void putU16(std::string& bytes, std::size_t at, std::uint32_t v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void putU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    putU16(bytes, at, v & 0xFFFF);
    putU16(bytes, at + 2, v >> 16);
}

// A numeric field is integer only when it has no decimals. Letters not listed here are read as
// text.
int typeOfLetter(char letter, unsigned decimals) {
    switch (letter) {
        case 'D':
            return dateType;
        case 'L':
            return logicalType;
        case 'N':
            return decimals > 0 ? doubleType : integerType;
        default:
            return textType;
    }
}

// Types 2, 3, 4 and 6 share the letter N, so on reading only the decimals tell a double from an
// integer.
char letterOfType(int ftType) {
    switch (ftType) {
        case 1:
            return 'C';
        case 2:
        case 3:
        case 4:
        case 6:
            return 'N';
        case 5:
            return 'L';
        case 9:
            return 'D';
        default:
            return '\0';
    }
}

// The written widths. For text, 12 is only the least width, which savetofile widens to the longest
// cell; the 12 of type 3 holds "-2147483648" with its 11 characters.
unsigned widthOfType(int ftType) {
    switch (ftType) {
        case 2:
        case 4:
            return 6;
        case 5:
            return 1;
        case 6:
            return 15;
        case 9:
            return 8;
        default:
            return 12;
    }
}

std::string_view trimmed(std::string_view s) {
    // Zero bytes and control characters count as blanks too. The cast keeps bytes from 0x80 up
    // from comparing as negative and being trimmed.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(s.begin(), s.end(), isBlank);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), isBlank).base();
    // For a cell of blanks alone first is the end and last the beginning, which gives the empty
    // view.
    return first < last ? s.substr(static_cast<std::size_t>(first - s.begin()), static_cast<std::size_t>(last - first))
                        : std::string_view();
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

int digitsValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// The SQL time stamp of a date written as YYYYMMDD into stamp; empty when it is no date.
void dateStamp(std::string_view text, std::string& stamp) {
    // Cleared first, since the caller passes the same string for every date and a refused text
    // must not keep the previous stamp.
    stamp.clear();
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), isDigitByte)) return;
    const int year = digitsValue(text.substr(0, 4)), month = digitsValue(text.substr(4, 2)),
              day = digitsValue(text.substr(6, 2));
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 2999 || month < 1 || month > 12) return;
    // February gets its 29th day in leap years only: 20000229 passes, 19000229 is refused.
    if (day < 1 || day > days[month - 1] + (month == 2 && isLeap(year) ? 1 : 0)) return;
    // A leading zero means a year below 1000, whose stamp is left to TdateMan.
    if (text[0] == '0') {
        stamp = TdateMan::SQLtimestamp(year, month, day, 0, 0, 0);
        return;
    }
    // A year of four digits: the stamp is the text's own digits.
    stamp.assign("0000-00-00 00:00:00");
    // Each part replaces as many characters as it has, so the later offsets hold: "20240315"
    // becomes "2024-03-15 00:00:00".
    stamp.replace(0, 4, text.substr(0, 4)).replace(5, 2, text.substr(4, 2)).replace(8, 2, text.substr(6, 2));
}

// A trimmed number cell as Tos::StrToDoubleUK reads it (0 when it is none). A plain decimal
// ("-12.50") of at most 15 digits is read at once: its digits and the power of ten are exact
// doubles, so their quotient is the correctly rounded value strtod gives. Every other form
// goes through Tos::StrToDoubleUK.
double numberOf(std::string_view text) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.empty() && text.front() == '-';
    std::uint64_t digits = 0;
    int count = 0, decimals = -1;  // -1 until the point
    // For "-12.50" the loop starts after the sign and ends with digits 1250, count 4 and decimals
    // 2, so the result is -(1250 / 100) = -12.5. It stops after the 16th digit, long before digits
    // could overflow.
    for (std::size_t i = negative ? 1 : 0; i < text.size() && count <= 15; ++i) {
        if (text[i] == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // A second point, a plus sign or an exponent ends up here.
        if (!isDigitByte(text[i])) return Tos::StrToDoubleUK(std::string(text));
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
        ++count;
        if (decimals >= 0) ++decimals;
    }
    // No digit at all (an empty cell, "-" or ".") or too many for an exact double.
    if (count == 0 || count > 15) return Tos::StrToDoubleUK(std::string(text));
    // Without a point decimals is still -1, which max turns into a division by 1.
    const double value = static_cast<double>(digits) / kTens[std::max(decimals, 0)];
    return negative ? -value : value;
}

// Halves are rounded away from zero (2.5 gives 3). The value is clamped before the cast because
// converting a double outside the range of int is undefined.
int wholeNumber(double d) {
    if (!std::isfinite(d)) return 0;
    return static_cast<int>(std::clamp<double>(std::round(d), INT_MIN, INT_MAX));
}

// Binds a cell's bytes by the field's type; empty cells give each type's empty value. A
// date's stamp is made in scratch.
void bindCell(TrowAppender& append, int col, const Tdbffield& fd, std::string_view bytes, std::string& scratch) {
    // The view points into the record, so nothing is copied for numbers and logicals.
    const std::string_view raw = trimmed(bytes);
    switch (fd.fttype) {
        case logicalType:
            // Only the first byte counts: F, N or an empty cell gives "no", anything else "yes".
            // fieldText turns these words back into N and Y.
            return append.text(col, raw.empty() || std::string_view("FfNn").find(raw.front()) != std::string_view::npos
                                        ? "no"
                                        : "yes");
        case dateType:
            dateStamp(raw, scratch);
            return append.text(col, scratch);
        case integerType:
            return append.whole(col, wholeNumber(numberOf(raw)));
        case doubleType:
            return append.real(col, numberOf(raw));
        default:
            return append.text(col, fromDbaseBytes(std::string(raw)));
    }
}

// A written field: the column, its descriptor's facts and its offset in a record.
struct Tout {
    int col = 0;
    int ftType = 1;
    unsigned width = 0;
    unsigned decimals = 0;
    // Set only once all text widths are final, since a wider field moves the ones after it.
    std::size_t offset = 0;
    std::string name;
};

// The column name as a field name: capitals, 11 bytes, inner blanks as "_", numbered when
// another field has it already.
std::string fieldName(const std::string& column, const TStringList& used) {
    std::string bytes;
    toDbaseBytes(upperAscii(column), bytes);
    bytes = bytes.substr(0, kNameLength);
    // Trailing blanks go before the inner ones become "_", so a name cut after a word gets no "_"
    // at its end.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    std::replace(bytes.begin(), bytes.end(), ' ', '_');
    std::string name = bytes;
    // The number takes the place of the last bytes when the name would pass 11. "Mean depth 1" and
    // "Mean depth 2" are both cut to MEAN_DEPTH, so the second becomes MEAN_DEPTH1.
    for (int n = 1; used.indexOf(name) >= 0; ++n) {
        const std::string number = std::to_string(n);
        name = bytes.substr(0, kNameLength - number.size()) + number;
    }
    return name;
}

// A cell's text as the field holds it, before cutting and padding.
std::string fieldText(TLiteColumn& column, const Tout& out) {
    switch (out.ftType) {
        case 1: {
            std::string bytes;
            toDbaseBytes(column.text(u'.'), bytes);
            return bytes;
        }
        case 2:
        case 3:
        case 4:
            return std::to_string(column.geti());
        case 5:
            return column.text(u'.') == "yes" ? "Y" : "N";
        case 6:
            return Tos::DoubleToStr(column.getd(), static_cast<int>(out.decimals), u'.');
        case 9: {
            const std::string value = column.text(u'.');
            // An empty date stays a blank field, which bindCell reads back as empty.
            if (value.empty()) return "";
            int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
            TdateMan::SQLdate(value, year, month, day, hour, minute, second);
            if (year < 0) return "00010101";
            char text[32];
            std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
            return text;
        }
        default:
            return column.text(u'.');
    }
}

std::string headerBytes(const std::vector<Tout>& outs, std::uint32_t records, std::size_t recordSize) {
    // 32 bytes of fixed header, 32 for each field and one end byte: two fields give 97 bytes, with
    // descriptors at 32 and 64 and the end byte at 96.
    const std::size_t size = 33 + kDescriptor * outs.size();
    std::string header(size, '\0');
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    header[0] = 3;
    // tm_year counts from 1900, so 2024 is stored as 124; tm_mon counts from 0, hence the 1 added
    // to it.
    header[1] = static_cast<char>(today.tm_year & 0xFF);
    header[2] = static_cast<char>(today.tm_mon + 1);
    header[3] = static_cast<char>(today.tm_mday);
    putU32(header, 4, records);
    putU16(header, 8, static_cast<std::uint32_t>(size));
    putU16(header, 10, static_cast<std::uint32_t>(recordSize));
    for (std::size_t i = 0; i < outs.size(); ++i) {
        const std::size_t at = kDescriptor * (i + 1);
        header.replace(at, outs[i].name.size(), outs[i].name);
        header[at + 11] = letterOfType(outs[i].ftType);
        header[at + 16] = static_cast<char>(outs[i].width);
        header[at + 17] = static_cast<char>(outs[i].decimals);
    }
    header[size - 1] = 13;
    return header;
}

// The file made of bytes through a temporary file renamed over it; a read-only file is kept.
bool replaceFile(const std::string& filename, const std::string& bytes) {
    // A rename asks for rights on the directory, not on the file replaced, so the read-only state
    // has to be tested here.
    return !os->readOnlyFile(filename) && saveFileAtomically(filename, bytes);
}

}  // namespace

TsqlDBF::TsqlDBF() { copy.open(); }

// A failed write cannot be returned from here; a caller who needs the outcome calls UpdateOriginal
// before.
TsqlDBF::~TsqlDBF() { UpdateOriginal(); }

// Stage a is everything before the records, b the copying of them. The result is false so that
// setname can return it directly.
bool TsqlDBF::refuse(char stage, const std::string& reason) {
    setErr("setname: " + reason);
    reportError(std::string("Tsqldbf setname: ") + stage);
    return false;
}

// Fills the sizes, field and position from the header. bytes must hold the file's first headersize
// bytes; on false, reason tells why and the members may be partly set.
bool TsqlDBF::readHeader(const std::string& bytes, std::int64_t fileSize, std::string& reason) {
    if (bytes.size() < kDescriptor) return (reason = "the file is shorter than a dBase header"), false;
    numOfRecords = u32At(bytes, 4);
    headersize = static_cast<std::uint16_t>(u16At(bytes, 8));
    recordsize = static_cast<std::uint16_t>(u16At(bytes, 10));
    if (headersize < 33) return (reason = "header size " + std::to_string(headersize) + " below 33"), false;
    if (headersize > fileSize) return (reason = "header size past the end of the file"), false;
    field.clear();
    position.clear();
    // The first byte of a record is its deletion mark, so the first field starts at 1.
    std::size_t offset = 1;
    // The descriptors end at a byte 13 or where a whole one no longer fits before headersize. With
    // a headersize of 97 those at 32 and 64 are read, and at 96 the loop stops.
    for (std::size_t at = kDescriptor; at + kDescriptor <= headersize && byteAt(bytes, at) != 13; at += kDescriptor) {
        Tdbffield fd;
        std::string name = bytes.substr(at, kNameLength);
        name.erase(name.find_last_not_of('\0') + 1);
        // The name ends at its first zero byte; whatever follows within the 11 bytes is dropped.
        fd.name = fromDbaseBytes(name.substr(0, name.find('\0')));
        fd.decimalPlaces = byteAt(bytes, at + 17);
        fd.fttype = fd.ftTypeDesired = static_cast<unsigned>(typeOfLetter(bytes[at + 11], fd.decimalPlaces));
        fd.width = byteAt(bytes, at + 16);
        field.push_back(fd);
        position.push_back(static_cast<std::int32_t>(offset));
        offset += fd.width;
    }
    // A smaller record size would let the last cells reach past their record, and 0 would divide
    // by zero below.
    if (recordsize == 0 || recordsize < offset)
        return (reason = "record size " + std::to_string(recordsize) + " below 1 + the field widths " +
                         std::to_string(offset - 1)),
               false;
    // The count in the header is limited to the whole records present. In a file of 1000 bytes
    // with a header of 97 and records of 30, a count of 50 becomes 903 / 30 = 30. Without this a
    // cut-off file would fail in copyRecords on a short read.
    numOfRecords = static_cast<std::uint32_t>(std::min<std::int64_t>(numOfRecords, (fileSize - headersize) / recordsize));
    return true;
}

bool TsqlDBF::copyRecord(TrowAppender& append, const char* record, int& rows) {
    // A record whose mark is not blank is deleted: it is passed over without an error and not
    // counted in rows, so it is gone once the file is written back.
    if (record[0] != ' ') return true;
    for (std::size_t i = 0; i < field.size(); ++i)
        bindCell(append, static_cast<int>(i), field[i], std::string_view(record + position[i], field[i].width), stamp);
    ++rows;
    return append.append();
}

bool TsqlDBF::copyRecords(int file, int& rows) {
    // The transaction is ended below only when it was begun here, so one of the caller's stays
    // open.
    const bool ownTransaction = db()->beginUpdate();
    bool ok = true;
    {
        // The inner block destroys the appender before the transaction ends.
        TrowAppender append(*db(), "original", static_cast<int>(field.size()),
                            TrowAppender::rowsPerInsert(field.size()));
        // Records of 200 bytes are read 5242 at a time.
        const std::uint32_t perRead = static_cast<std::uint32_t>(std::max<std::size_t>(1, kReadBytes / recordsize));
        std::string records(static_cast<std::size_t>(perRead) * recordsize, '\0');
        for (std::uint32_t n = 0; n < numOfRecords && ok; n += perRead) {
            const std::uint32_t count = std::min(perRead, numOfRecords - n);
            const std::uint32_t bytes = count * recordsize;
            // The offset is computed in 64 bits, since a product of 32 bits would wrap past 4 GB.
            // A short read counts as a failure.
            ok = os->FileReadAt(file, headersize + static_cast<std::int64_t>(recordsize) * n, records.data(), bytes) == bytes;
            for (std::uint32_t i = 0; i < count && ok; ++i)
                ok = copyRecord(append, records.data() + static_cast<std::size_t>(i) * recordsize, rows);
        }
        // The last rows may not fill an INSERT, so they are sent here.
        ok = ok && append.flush();
    }
    // endUpdate stands first so that it runs after a failed copy as well.
    if (ownTransaction) ok = db()->endUpdate() && ok;
    return ok;
}

bool TsqlDBF::setname(const std::string& filename) {
    fname = filename;
    // Stays false until the last step, so a partly filled copy is not written over the file by
    // UpdateOriginal or the destructor.
    whole = false;
    TreadFile file;
    std::string reason;
    if (!os->fileOpen(file.handle, filename)) return refuse('a', "cannot read " + filename);
    const std::int64_t size = os->filesize(file.handle);
    // The header length is a 16-bit number, so 65535 bytes hold any header. An empty file leaves
    // the string empty, which readHeader refuses.
    std::string header(static_cast<std::size_t>(std::clamp<std::int64_t>(size, 0, kHeaderLimit)), '\0');
    header.resize(os->FileReadAt(file.handle, 0, header.data(), static_cast<std::uint32_t>(header.size())));
    if (!readHeader(header, size, reason)) return refuse('a', reason);
    TtempCopy::Tfields fields;
    for (const Tdbffield& fd : field) fields.emplace_back(fd.name, static_cast<int>(fd.fttype));
    if (!copy.makeTable("original", fields)) return refuse('a', "cannot make the copy of " + filename);
    int rows = 0;
    if (!copyRecords(file.handle, rows)) return refuse('b', "cannot copy the records of " + filename);
    TliteRead& cursor = *lt();
    cursor.takeInsertedIDs(rows);  // the table was made empty
    // The columns take over the descriptors' facts, as field is cleared below; savetofile takes
    // the decimals from decplaces.
    for (std::size_t i = 0; i < field.size(); ++i) {
        TLiteColumn& column = cursor.getItem(static_cast<int>(i));
        column.ftType = static_cast<int>(field[i].fttype);
        column.decplaces = static_cast<int>(field[i].decimalPlaces);
        column.width = static_cast<int>(field[i].width);
    }
    field.clear();
    whole = true;
    return true;
}

bool TsqlDBF::UpdateOriginal() {
    // True also when there is nothing to write or the copy is not complete.
    if (!changed || fname.empty() || !lt() || !whole) return true;
    if (!copy.writeWhole([&](TliteRead& cursor) { return savetofile(cursor, fname); })) return false;
    // Reached only after a successful write, so after a failure the next call tries again.
    changed = false;
    return true;
}

bool TsqlDBF::savetofile(TliteRead& cursor, const std::string& filename, const TStringList& colList,
                         const std::string& wherestr) {
    std::vector<Tout> outs;
    TStringList names;
    std::size_t recordSize = 1;
    for (int i = 0; i < cursor.columnCount(); ++i) {
        const TLiteColumn& column = *cursor.columns()[static_cast<std::size_t>(i)];
        if (!colList.empty() && colList.indexOf(column.name) < 0) continue;
        Tout out;
        out.col = i;
        out.ftType = column.ftType;
        out.width = widthOfType(column.ftType);
        // A double gets at least one decimal, 6 when none are known, because typeOfLetter would
        // read a count of 0 back as integer.
        if (column.ftType == doubleType) out.decimals = column.decplaces > 0 ? column.decplaces : 6;
        out.name = fieldName(column.name, names);
        names.add(out.name);
        outs.push_back(out);
    }
    bool cut = false;
    // Only text widths depend on the values, so without a text column the first pass is left out.
    const bool hasText = std::any_of(outs.begin(), outs.end(), [](const Tout& o) { return o.ftType == textType; });
    if (hasText && cursor.StartRead(wherestr)) {
        while (cursor.nextRow()) {
            for (Tout& out : outs) {
                if (out.ftType != textType) continue;
                const std::size_t length = fieldText(cursor.getItem(out.col), out).size();
                cut = cut || length > kMaxText;
                // The width grows from 12 and stops at 255: cells of 5, 40 and 300 bytes give 12,
                // 40 and 255, the last one setting cut. Lengths are those of the dBase bytes, not
                // of the UTF-8 text.
                out.width = static_cast<unsigned>(std::clamp(length, std::size_t{out.width}, kMaxText));
            }
        }
    }
    for (Tout& out : outs) {
        out.offset = recordSize;
        recordSize += out.width;
    }
    std::string records;
    std::uint32_t count = 0;
    if (cursor.StartRead(wherestr)) {
        while (cursor.nextRow()) {
            // The blanks pad the cells, and the first one marks the record as not deleted, as
            // copyRecord expects.
            std::string record(recordSize, ' ');
            for (const Tout& out : outs) {
                const std::string text = fieldText(cursor.getItem(out.col), out);
                // As many bytes are replaced as are put in, at most the field's width, so the
                // record keeps its length and the later offsets hold.
                record.replace(out.offset, std::min<std::size_t>(text.size(), out.width), text, 0, out.width);
            }
            records += record;
            ++count;
        }
    }
    // The header comes last because it holds the number of rows, known only after the second pass.
    const std::string file = headerBytes(outs, count, recordSize) + records;
    if (!replaceFile(filename, file)) {
        setErr("savetofile: " + filename);
        reportError(*this, "savetofile: cannot write " + filename);
        return false;
    }
    // Cutting is no failure: the file is written and the result stays true.
    if (cut) reportWarning("Texts longer than 255 characters were cut in " + filename);
    return true;
}

// Makes a copy with one column and one row, its table named after the file without folder and
// extension ("roads.dbf" gives "roads"). Nothing is written to disk here; UpdateOriginal does that
// once changed is set.
bool TsqlDBF::newFile(const std::string& filename, const std::string& colname, int ftType, const std::string& value) {
    fname = filename;
    whole = false;
    const std::string table = std::filesystem::path(filename).stem().string();
    if (!copy.makeTable(table, {{colname, ftType}})) return false;
    TliteRead& cursor = *lt();
    cursor.clearvalues();
    cursor.getItem(0).sets(value);
    if (!cursor.insertNew()) return false;
    cursor.refreshIDs();
    // Set only after the row is in, so an unfinished table is not written to filename.
    whole = true;
    return true;
}
