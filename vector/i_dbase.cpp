// Opening dBase tables, their header, cells and rows.
#include "vector/i_dbase.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_date.h"
#include "platform/text.h"
#include "vector/i_dbase_cells.h"
#include "vector/i_dbase_codepage.h"

namespace {

// A row argument of this value means the row in which filepos lies; getString resolves it, and so
// the typed getters accept it too.
constexpr int kCurrentRow = -3;
constexpr std::int64_t kHeaderBytes = 32;
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

// Sets or clears the advisory write lock of the whole file.
bool setWholeFileLock(int file, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;  // l_start and l_len 0: the whole file, however long
    // F_SETLK returns at once when another process holds the lock and leaves the reason in errno,
    // which lockFile reads. Such locks belong to the process: closing another descriptor of the
    // same file in it would release them.
    return ::fcntl(file, F_SETLK, &lock) == 0;
}

// The path no longer names the file open on the handle.
bool replacedOnDisk(int file, const std::string& path) {
    // Device and inode together identify a file. A failed stat counts as replaced, so a deleted
    // path does too.
    struct stat held {}, named {};
    return ::fstat(file, &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
           held.st_ino != named.st_ino;
}

}  // namespace

Tdbf::~Tdbf() { close(); }

bool Tdbf::fail(const std::string& text) {
    setErr(text);
    return false;
}

// ---------------------------------------------------------------- opening

void Tdbf::close() {
    if (f != -1 && os) os->FileClose(f);
    f = -1;
    writable = false;
    forgetHeader();
}

// Back to the state without a table. A recordsize of 0 is the sign other methods test: editable
// refuses to write and currentRow does not divide by it.
void Tdbf::forgetHeader() {
    numOfRecords = 0;
    actualrows = 0;
    recordsize = headersize = 0;
    filepos = 0;
    setFields({});
    block.setLayout(-1, 0, 0);
}

// Closes the old table first; an empty name does no more than that. A false result does not always
// mean a closed table: a file that is read-only on disk is opened and usable for reading, and its
// message still comes back as a failure.
bool Tdbf::setFilename(const std::string& value) {
    close();
    fname = value;
    if (value.empty()) return true;
    if (!os->FileExists(value) || os->getfilesize(value) == 0)
        return fail("filename: " + value + " does not exist or is empty");
    // The disk is asked only when writing was wanted, since a table opened with readonly needs no
    // warning.
    const bool readOnlyOnDisk = !readonly && os->readOnlyFile(value);
    const bool opened = readonly || readOnlyOnDisk ? os->fileOpen(f, value) : os->fileamend(f, value);
    if (!opened) {
        f = -1;
        return fail("filename: " + value + " could not be opened");
    }
    writable = !readonly && !readOnlyOnDisk;
    if (!readheader()) return false;
    return !readOnlyOnDisk || fail("filename: " + value + " is read-only on disk; it is open for reading only");
}

bool Tdbf::readheader() {
    forgetHeader();
    if (f == -1) return fail("readheader: no table is open");
    const std::int64_t size = os->filesize(f);
    const std::string header = readBytes(0, static_cast<int>(kHeaderBytes));
    if (header.size() < kHeaderBytes) return fail("readheader: " + fname + " is shorter than a header");
    // Little-endian numbers in the header: the record count at byte 4, the header's length at 8
    // and the record's length at 10.
    const std::uint32_t count = get32(header, 4);
    const unsigned headerLength = get16(header, 8), recordLength = get16(header, 10);
    // 33 is the fixed 32 bytes and at least the byte that ends the field list. A record length of
    // 0 must not get through, because setRowCounts divides by it.
    if (headerLength < 33 || headerLength > size || recordLength == 0)
        return fail("readheader: " + fname + " has a damaged header (header length " + std::to_string(headerLength) +
                    ", record length " + std::to_string(recordLength) + ")");
    const std::string descriptors = readBytes(kHeaderBytes, static_cast<int>(headerLength - kHeaderBytes));
    std::vector<Tfield> read;
    // Byte 0 of a record is its deletion mark, so cells start at 1. Widths 10 and 8 give offsets 1
    // and 11 and end at 19, which must be the record length.
    int offset = 1;
    for (std::size_t at = 0; at + 32 <= descriptors.size() && descriptors[at] != '\x0D'; at += 32) {
        const std::string d = descriptors.substr(at, 32);
        Tfield field;
        // A name ends at its first zero byte or, without one, after 11 bytes.
        field.name = fromDbaseBytes(d.substr(0, std::min(d.find('\0'), std::size_t(11))), codePage);
        field.letter = d[11];
        // Through unsigned char, or a width above 127 could turn negative.
        field.width = static_cast<unsigned char>(d[16]);
        field.decplaces = static_cast<unsigned char>(d[17]);
        field.offset = offset;
        offset += field.width;
        read.push_back(field);
    }
    setFields(read);
    // Tested before recordsize is set, so a table whose widths do not add up keeps a recordsize of
    // 0 and cannot be edited.
    if (offset != static_cast<int>(recordLength))
        return fail("readheader: the cell widths of " + fname + " add up to " + std::to_string(offset - 1) +
                    ", not to its record length less 1 (" + std::to_string(recordLength - 1) + ")");
    headersize = static_cast<std::uint16_t>(headerLength);
    recordsize = static_cast<std::uint16_t>(recordLength);
    // Needs headersize and recordsize, so it comes after both.
    setRowCounts(count, size);
    filepos = headersize;
    block.setLayout(f, headersize, recordsize);
    return true;
}

// actualrows is how many whole records the file has room for, numOfRecords the header's count cut
// down to that. With a header of 97, records of 19 and a file of 174 bytes, 77 / 19 gives 4 rows:
// a count of 5 becomes 4, a count of 3 stays 3.
void Tdbf::setRowCounts(std::uint32_t count, std::int64_t size) {
    actualrows = static_cast<int>((size - headersize) / recordsize);
    numOfRecords = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(actualrows));
}

// Rebuilds columns in step with fields, so that one index serves both.
void Tdbf::setFields(std::vector<Tfield> newFields) {
    fields = std::move(newFields);
    columns.setcount(0);
    for (const Tfield& field : fields) {
        Tcolumn& c = *columns.Add(dbfType(field.letter, field.decplaces));
        c.name = field.name;
        c.decplaces = field.decplaces;
        c.dbfwidth = field.width;
        c.width = 8 * field.width;
    }
}

// This and the next three answer 0 or an empty text for a column out of range, so callers may ask
// before they have checked the column.
int Tdbf::ColumnType(int col) const { return validColumn(col) ? dbfType(fields[col].letter, fields[col].decplaces) : 0; }

int Tdbf::ColumnWidth(int col) const { return validColumn(col) ? fields[col].width : 0; }

int Tdbf::ColumnDecPlaces(int col) const { return validColumn(col) ? fields[col].decplaces : 0; }

std::string Tdbf::ColumnName(int col) const { return validColumn(col) ? fields[col].name : std::string(); }

// The first match wins, regardless of case; -1 when there is none.
int Tdbf::ColumnFromName(const std::string& name) const {
    for (int i = 0; i < cols(); ++i)
        if (plat::sameTextNoCase(fields[i].name, name)) return i;
    return -1;
}

// ---------------------------------------------------------------- file access

std::string Tdbf::readBytes(std::int64_t at, int count) {
    // Returns what could be read: shorter at the end of the file, empty when no file is open.
    std::string bytes(static_cast<std::size_t>(std::max(count, 0)), '\0');
    const std::uint32_t n = f == -1 ? 0 : os->FileReadAt(f, at, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    bytes.resize(n);
    // filepos also decides the current row, so reading moves it; a caller that must keep the row
    // has to restore it.
    filepos = at + n;
    return bytes;
}

bool Tdbf::writeBytes(std::int64_t at, const std::string& bytes) {
    // The block may hold the bytes about to change, so it is dropped even if the write then fails.
    block.forget();
    if (!os->FileWriteAt(f, at, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
        return fail("write: " + fname + " could not be written");
    filepos = at + static_cast<std::int64_t>(bytes.size());
    return true;
}

// A record with its deletion mark in byte 0. Both ways leave filepos behind the record, as if it
// had been read from the file; outside the rows the result may be short or empty.
std::string Tdbf::readRecord(int row) {
    const char* record = inRange(row) ? block.record(row) : nullptr;
    if (!record) return readBytes(rowStart(row), recordsize);
    filepos = rowStart(row) + recordsize;
    return std::string(record, recordsize);
}

// The view points into the block's own record, so it has to be used up before the block is asked
// for another one or forgets. Column and row must have been checked by the caller.
std::string_view Tdbf::cellBytes(int col, int row) {
    const Tfield& field = fields[col];
    const char* record = block.record(row);
    filepos = rowStart(row) + field.offset + (record ? field.width : 0);
    return record ? std::string_view(record + field.offset, static_cast<std::size_t>(field.width)) : std::string_view();
}

bool Tdbf::writeCount() { return writeBytes(4, littleEndian32(numOfRecords)); }

bool Tdbf::editable(const std::string& operation) {
    if (f == -1 || recordsize == 0) return fail(operation + ": no table is open");
    if (!writable) return fail(operation + ": " + fname + " is open for reading only");
    return true;
}

bool Tdbf::lockFile(const std::string& operation) {
    // Tries at least once, then every 10 ms for up to 2 seconds. EACCES and EAGAIN mean that
    // another process holds the lock; other errors end the wait at once.
    for (const auto giveUp = std::chrono::steady_clock::now() + kLockWait;;) {
        if (setWholeFileLock(f, F_WRLCK)) return true;
        if ((errno != EACCES && errno != EAGAIN) || std::chrono::steady_clock::now() >= giveUp)
            return fail(operation + ": " + fname + " is being written by another program; try again");
        std::this_thread::sleep_for(kLockPoll);
    }
}

bool Tdbf::lockForWriting(const std::string& operation) {
    if (!editable(operation)) return false;
    // Nested calls just count, so an operation built from several writes keeps one lock until the
    // outermost is done.
    if (writeLocks > 0) {
        ++writeLocks;
        return true;
    }
    if (!lockFile(operation)) return false;
    // Checked once the lock is held: the path may have been given a new file during the wait, and
    // writes to this handle would then go to the old one.
    if (replacedOnDisk(f, fname)) {
        setWholeFileLock(f, F_UNLCK);
        return fail(operation + ": another program has rebuilt " + fname + "; open it again");
    }
    ++writeLocks;
    // Another program may have written before the lock was obtained, so the cached records and
    // both row counts are refreshed.
    block.forget();
    const std::int64_t at = filepos;
    const std::string count = readBytes(4, 4);
    // Reading the count moved filepos; putting it back keeps the current row.
    filepos = at;
    setRowCounts(count.size() == 4 ? get32(count, 0) : 0, os->filesize(f));
    return true;
}

void Tdbf::unlockWriting() {
    // The lock goes with the last of the nested calls, unless the file has been closed in the
    // meantime.
    if (--writeLocks == 0 && f != -1) setWholeFileLock(f, F_UNLCK);
}

// ---------------------------------------------------------------- reading cells

std::string Tdbf::cellText(int col, std::string_view bytes) const {
    // A blank cell reads as its type's default: "0" for type 3, "N" for type 5, zero with the
    // column's decimals for type 6 and an empty text otherwise. getInteger therefore gives a valid
    // 0 for a blank cell of type 3.
    const std::string_view text = trimmedView(bytes);  // the padding trimmedCell drops
    if (!text.empty()) return fromDbaseBytes(text, codePage);
    switch (ColumnType(col)) {
        case 3: return "0";
        case 5: return "N";
        case 6: return os->DoubleToStr(0, fields[col].decplaces);
        default: return {};
    }
}

// Takes the cell out of a record already read, which saves a second read in rowHolds. A record cut
// short before the cell's end gives an empty text.
std::string Tdbf::cellOf(int col, const std::string& record) const {
    const Tfield& field = fields[col];
    return record.size() < static_cast<std::size_t>(field.offset + field.width)
               ? std::string()
               : cellText(col, std::string_view(record).substr(static_cast<std::size_t>(field.offset),
                                                               static_cast<std::size_t>(field.width)));
}

// A row or column out of range gives an empty text but leaves validValue true; the typed getters
// set validValue again from the text they get.
std::string Tdbf::getString(int col, int row) {
    validValue = true;
    if (row == kCurrentRow) row = currentRow();
    if (!inRange(row) || !validColumn(col)) return {};
    return cellText(col, cellBytes(col, row));
}

int Tdbf::getInteger(int col, int row) {
    int value = 0;
    // Assigned after getString has run, which sets validValue to true itself. Text that is no
    // integer gives 0 with validValue false, which tells it from a stored 0.
    validValue = readInteger(trimmedCell(getString(col, row)), value);
    return validValue ? value : 0;
}

double Tdbf::getDouble(int col, int row) {
    double value = 0;
    validValue = readNumber(trimmedCell(getString(col, row)), value);
    return validValue ? value : 0;
}

bool Tdbf::getBoolean(int col, int row) {
    std::string s = getString(col, row);
    // An empty text counts as N. The cast is needed because toupper is undefined for negative char
    // values.
    const char first = s.empty() ? 'N' : static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    validValue = first == 'F' || first == 'N' || first == 'T' || first == 'Y';
    return first == 'T' || first == 'Y';
}

TDateTime Tdbf::getDate(int col, int row) { return Str2Date(getString(col, row)); }

// Expects year, month and day without separators: "20240305" gives 2024, 3 and 5. Anything
// unusable returns today's date with validValue false, so callers have to look at validValue.
TDateTime Tdbf::Str2Date(const std::string& text) {
    validValue = false;
    int year = 0, month = 0, day = 0;
    TDateTime date = 0;
    // The length is tested first, so the substr calls do not start past the end of a short text.
    const bool parts = text.size() >= 7 && readInteger(trimmedCell(text.substr(0, 4)), year) &&
                       readInteger(trimmedCell(text.substr(4, 2)), month) && readInteger(trimmedCell(text.substr(6, 7)), day);
    if (parts && year >= 1 && year <= 2999 && plat::tryEncodeDateTime(year, month, day, 0, 0, 0, 0, date)) {
        validValue = true;
        return date;
    }
    return today();
}

// ---------------------------------------------------------------- writing cells

bool Tdbf::writeCell(int col, int row, const std::string& bytes) {
    // The lock comes before the range check because taking it refreshes the row counts that
    // inRange relies on.
    const TwriteLock lock(*this, "set");
    if (!lock) return false;
    if (!inRange(row) || !validColumn(col))
        return fail("set: no cell at column " + std::to_string(col) + ", row " + std::to_string(row));
    // Cut or padded with blanks to exactly the cell's width: longer bytes would run into the next
    // cell, shorter ones would leave part of the old value. In a cell of 5, "ab" is followed by
    // three blanks.
    std::string cell = bytes.substr(0, static_cast<std::size_t>(fields[col].width));
    cell.resize(static_cast<std::size_t>(fields[col].width), ' ');
    return writeBytes(rowStart(row) + fields[col].offset, cell);
}

bool Tdbf::writeNumber(int col, int row, const std::string& digits) {
    const int width = ColumnWidth(col);
    // A number too wide is refused, since cutting it would store another number: 12345 in 4
    // characters would become 1234. A bad column passes on to writeCell, which reports it.
    if (validColumn(col) && static_cast<int>(digits.size()) > width)
        return fail("set: " + digits + " is wider than the " + std::to_string(width) + " characters of column " +
                    ColumnName(col));
    return writeCell(col, row, paddedCell(digits, width, true));
}

bool Tdbf::setStringValue(int col, int row, const std::string& text) {
    std::string bytes;
    const int missing = toDbaseBytes(text, bytes);
    // Only cells of letter C may lose the end of a text; in other columns a cut value would be
    // wrong. The width is compared in converted bytes, not in those of the given text.
    const bool cutsText = validColumn(col) && fields[col].letter == 'C';
    if (!cutsText && static_cast<int>(bytes.size()) > ColumnWidth(col) && validColumn(col))
        return fail("set: \"" + text + "\" is wider than the " + std::to_string(ColumnWidth(col)) +
                    " characters of column " + ColumnName(col));
    if (!writeCell(col, row, bytes)) return false;
    // False here does not mean that nothing was written: the cell is stored with its question
    // marks, and the message tells how many characters were lost.
    return missing == 0 || fail("set: " + std::to_string(missing) + " characters of \"" + text + "\" that code page " +
                                dbaseCodePage() + " lacks were written as \"?\"");
}

bool Tdbf::setIntegerValue(int col, int row, int value) { return writeNumber(col, row, std::to_string(value)); }

bool Tdbf::setDoubleValue(int col, int row, double value) {
    if (!std::isfinite(value)) return fail("set: a double cell holds no infinity or NaN");
    return writeNumber(col, row, Tos::DoubleToStrUK(value, ColumnDecPlaces(col)));
}

bool Tdbf::setBooleanValue(int col, int row, bool value) { return setStringValue(col, row, value ? "Y" : "N"); }

bool Tdbf::setDateValue(int col, int row, TDateTime date) {
    TSystemTime parts;
    if (!plat::tryDecodeDateTime(date, parts)) return fail("set: no date");
    return setDateValue(col, row, parts.year, parts.month, parts.day);
}

bool Tdbf::setDateValue(int col, int row, int year, int month, int day) {
    return setStringValue(col, row, dateStamp(year, month, day));
}

// Gives a cell its type's default, which for a date is today. Other types are left as they are and
// count as done.
bool Tdbf::setdefault(int col, int row) {
    switch (ColumnType(col)) {
        case 1: return setStringValue(col, row, "");
        case 3: return setIntegerValue(col, row, 0);
        case 5: return setBooleanValue(col, row, false);
        case 6: return setDoubleValue(col, row, 0);
        case 9: return setDateValue(col, row, today());
        default: return true;
    }
}

// ---------------------------------------------------------------- rows

int Tdbf::addrow() { return addrowWithData(std::string(recordsize, '\0')); }

int Tdbf::addrowWithData(const std::string& record) {
    const TwriteLock lock(*this, "addrow");
    if (!lock) return -1;
    // Compared after the lock, with the mark byte included in the record's length.
    if (record.size() != recordsize) {
        fail("addrow: a record of " + std::to_string(record.size()) + " bytes, not " + std::to_string(recordsize));
        return -1;
    }
    // Written deleted, then counted, then made valid: killed at any point, the count never
    // reaches past the records, nor a valid record past the count.
    const int slot = appendSlot();
    std::string bytes = record;
    bytes[0] = '*';
    // Bytes past the new record's end are cut off, such as leftover rows when an earlier slot is
    // reused.
    const std::int64_t size = os->filesize(f), end = rowStart(slot + 1);
    if (!writeBytes(rowStart(slot), bytes) || (size > end && !os->FileTruncate(f, end))) {
        // A record written in part is taken away again by cutting the file back to its old size.
        if (os->filesize(f) > size) os->FileTruncate(f, size);
        return -1;
    }
    actualrows = slot + 1;
    numOfRecords = static_cast<std::uint32_t>(actualrows);
    if (!writeCount() || !writeBytes(rowStart(slot), " ")) return -1;
    // Makes the new row the current one.
    filepos = rowStart(slot);
    return slot;
}

// Rows beyond the header's count are reused if all of them are marked deleted, as an interrupted
// append leaves them. With a count of 10 and 11 rows in the file, a row 10 marked "*" gives slot
// 10; any other mark gives slot 11, so that its data is not overwritten.
int Tdbf::appendSlot() {
    for (int row = static_cast<int>(numOfRecords); row < actualrows; ++row)
        if (readBytes(rowStart(row), 1) != "*") return actualrows;
    return static_cast<int>(numOfRecords);
}

// The whole header with its field descriptors, changed in the count alone, to start a rebuilt
// file.
bool Tdbf::headerWithCount(std::uint32_t count, std::string& header) {
    header = readBytes(0, headersize);
    if (header.size() != headersize) return fail("copy: " + fname + " could not be read");
    header.replace(4, 4, littleEndian32(count));
    return true;
}

// Rebuilds the table as header, the rows before, the new record and the rest. The caller holds the
// lock and has checked the row. The count covers all rows in the file, including those the header
// left out.
bool Tdbf::insertRecord(int row, const std::string& record, const std::string& operation) {
    std::string header;
    if (!headerWithCount(static_cast<std::uint32_t>(actualrows + 1), header)) return false;
    const std::int64_t start = rowStart(row), end = os->filesize(f);
    if (!replaceByCopy(std::move(header), [&](const TcopyPut& put) {
            return copyBytes(headersize, start, put) && put(record) && copyBytes(start, end, put);
        }, operation))
        return false;
    filepos = start;
    return true;
}

bool Tdbf::insertRow(int row) {
    const TwriteLock lock(*this, "insertRow");
    if (!lock) return false;
    if (!inRange(row)) return fail("insertRow: no row " + std::to_string(row));
    std::string gap(recordsize, '\0');
    // The blank mark makes the row valid; its cells stay zero bytes.
    gap[0] = ' ';
    return insertRecord(row, gap, "insertRow");
}

bool Tdbf::insertRowAsCopy(int row) {
    const TwriteLock lock(*this, "insertRow");
    if (!lock) return false;
    if (!inRange(row)) return fail("insertRow: no row " + std::to_string(row));
    // The copy, deletion mark included, takes the place of the row, and the original moves to row
    // + 1.
    return insertRecord(row, readRecord(row), "insertRow");
}

bool Tdbf::deleteRow(int row) {
    const TwriteLock lock(*this, "deleteRow");
    if (!lock) return false;
    if (!inRange(row)) return fail("deleteRow: no row " + std::to_string(row));
    return deleteRows({row}, "deleteRow");
}

// Takes the rows out in a single rebuild. It neither locks nor checks ranges, so the caller must
// have done both.
bool Tdbf::deleteRows(std::vector<int> rows, const std::string& operation) {
    // The copy below goes forward only, so the rows must be in ascending order without repeats.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) return true;
    // Deleting a row already marked deleted does not lower the count, but the count may not pass
    // the rows left: with 5 rows and a count of 5, removing one marked row leaves 5 here and
    // min(5, 4) = 4 in the header.
    std::uint32_t count = numOfRecords;
    for (int row : rows)
        if (validRow(row) && count > 0) --count;
    std::string header;
    const auto kept = static_cast<std::uint32_t>(actualrows - static_cast<int>(rows.size()));
    if (!headerWithCount(std::min(count, kept), header)) return false;
    const std::int64_t end = os->filesize(f);
    if (!replaceByCopy(std::move(header), [&](const TcopyPut& put) {
            std::int64_t from = headersize;
            // Copies the stretches between the deleted rows: for rows 2 and 5 that is 0 to 1, 3 to
            // 4 and 6 to the end.
            for (int row : rows) {
                if (!copyBytes(from, rowStart(row), put)) return false;
                from = rowStart(row) + recordsize;
            }
            return copyBytes(from, end, put);
        }, operation))
        return false;
    // The row that followed the first deleted one now stands here.
    filepos = rowStart(rows.front());
    return true;
}

bool Tdbf::Swaprows(int a, int b) {
    const TwriteLock lock(*this, "Swaprows");
    if (!lock) return false;
    if (!inRange(a) || !inRange(b)) return fail("Swaprows: no rows " + std::to_string(a) + " and " + std::to_string(b));
    if (a == b) return true;
    // Ordered so that the rebuild can copy forward. For neighbouring rows the stretch between them
    // is empty.
    const int first = std::min(a, b), second = std::max(a, b);
    const std::string firstRecord = readRecord(first), secondRecord = readRecord(second);
    std::string header;
    if (!headerWithCount(numOfRecords, header)) return false;
    const std::int64_t end = os->filesize(f);
    return replaceByCopy(std::move(header), [&](const TcopyPut& put) {
        return copyBytes(headersize, rowStart(first), put) && put(secondRecord) &&
               copyBytes(rowStart(first) + recordsize, rowStart(second), put) && put(firstRecord) &&
               copyBytes(rowStart(second) + recordsize, end, put);
    }, "Swaprows");
}

// For row 0 the other row is -1, which Swaprows refuses; moving the last row down fails in the
// same way.
bool Tdbf::MoveRowUp(int row) { return Swaprows(row, row - 1); }

bool Tdbf::MoveRowDown(int row) { return Swaprows(row, row + 1); }

// With a header of 97 and records of 19, a filepos of 146 gives 49 / 19 = row 2. After a whole
// record has been read, filepos is at the start of the next one, and so that row is current.
int Tdbf::currentRow() const { return recordsize == 0 ? 0 : static_cast<int>((filepos - headersize) / recordsize); }

int Tdbf::GoToNextRow() {
    const std::int64_t next = rowStart(currentRow() + 1);
    // Stays where it is when the next row would begin at or past the end of the file.
    if (f != -1 && next < os->filesize(f)) filepos = next;
    return currentRow();
}

bool Tdbf::validRow(int row) {
    if (!inRange(row)) return false;
    const char* record = block.record(row);
    // One byte past the mark, which is where a read would have stopped; for a row out of range
    // filepos is left alone.
    filepos = rowStart(row) + (record ? 1 : 0);
    return record && record[0] == ' ';
}

// Reads row after row from the top and stops at the first match, which also moves filepos.
int Tdbf::findRowFromValue(int col, const std::string& value) {
    for (int row = 0; row < actualrows; ++row)
        if (rowHolds(row, col, value)) return row;
    return -1;
}

// Rows marked deleted do not match. The comparison ignores case and uses the text cellText gives,
// so "0" also finds a blank cell in a column of type 3.
bool Tdbf::rowHolds(int row, int col, const std::string& value) {
    const std::string record = readRecord(row);
    return !record.empty() && record[0] == ' ' && validColumn(col) && plat::sameTextNoCase(cellOf(col, record), value);
}
