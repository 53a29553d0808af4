// Restructuring dBase tables: columns inserted, deleted, amended, renamed, moved and
// appended. A rebuild writes the new table beside the old one and renames it over it
// (replaceByCopy, which rows inserted, deleted and swapped and columns moved take too), so a
// failure or a kill leaves the old table as it was.
#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_date.h"
#include "platform/text.h"
#include "vector/i_dbase.h"
#include "vector/i_dbase_cells.h"
#include "vector/i_dbase_codepage.h"

namespace {

// The size at which replaceByCopy writes its block out, and the most that copyBytes reads at once.
constexpr std::size_t kBlockBytes = 1 << 20;

// A number with a point, 0 when the text is none.
double numberOf(const std::string& text) {
    double value = 0;
    return readNumber(text, value) ? value : 0;
}

// The letter of a column amended to a type code.
char amendedLetter(int dType) { return dType == 1 ? 'C' : dType == 5 ? 'L' : dType == 9 ? 'D' : 'N'; }

// A new column's name as the rebuilt table stores it.
std::string storedName(const std::string& name) {
    int missing = 0;
    return fromDbaseBytes(dbfName(name, false, missing));
}

}  // namespace

// ---------------------------------------------------------------- the rules of new columns

namespace {

struct TnewColumn {
    char letter;
    int width, decplaces;
};

// Only text takes the caller's width; the other types fix their own. Type 6 widens by its
// decimals, so 3 of them give a width of 15.
TnewColumn newColumn(int dType, int width, int dplaces) {
    switch (dType) {
        case 2:
        case 3:
        case 4: return {'N', 12, 0};
        case 5: return {'L', 1, 0};
        case 6: return {'N', 12 + dplaces, dplaces};
        case 9: return {'D', 8, 0};
        default: return {'C', width, 0};
    }
}

// The text every row of a new column gets.
std::string defaultOf(int dType, int dplaces) {
    // Types 2 and 4 fall to the empty text, so their cells start blank although the columns are
    // numeric.
    switch (dType) {
        case 3: return "0";
        case 5: return "N";
        case 6: return Tos::DoubleToStrUK(0, dplaces);
        case 9: return todayStamp();
        default: return "";
    }
}

// An old cell in the letter and width of its new column; false when a number would not fit.
bool converted(char from, char to, int width, int decplaces, const std::string& cell, std::string& result) {
    // Numbers are rewritten with the new column's decimals and refused when longer than width,
    // since cutting digits off would change the value. The other results are cut to width without
    // complaint.
    const std::string text = trimmedCell(cell);
    const auto number = [&](double value) {
        result = Tos::DoubleToStrUK(value, decplaces);
        if (static_cast<int>(result.size()) > width) return false;
        result = paddedCell(result, width, true);
        return true;
    };
    if (from == 'C' && to == 'L') result = !text.empty() && (text[0] == 'Y' || text[0] == 'y') ? "Y" : "N";
    else if (from == 'C' && to == 'N') return number(numberOf(text));
    else if (from == 'L' && to == 'C') result = text == "Y" ? "Yes" : "No";
    else if (from == 'L' && to == 'N') return number(text == "Y" ? 1 : 0);
    else if (from == 'N' && to == 'L') result = numberOf(text) != 0 ? "Y" : "N";
    else if (from == 'N' && to == 'N') return number(numberOf(text));
    else result = cell;
    // Pairs without a rule above, dates among them, bring the raw cell here, so a text column made
    // wider keeps its leading blanks. "Yes" in a column of width 2 is cut to "Ye".
    result = paddedCell(result, width, to == 'N');
    return true;
}

}  // namespace

// ---------------------------------------------------------------- rebuilding

bool Tdbf::rebuild(const std::vector<Tfield>& newFields, const TrecordChange& change, const std::string& operation) {
    TdbfMake make;
    for (const Tfield& field : newFields)
        if (make.add(field.name, field.letter, field.width, field.decplaces) < 0) return fail(operation + ": " + make.err());
    std::string header = make.headerBytes();
    if (header.empty()) return fail(operation + ": " + make.err());
    // Bytes 4 to 7 of a dBase header hold the record count. It must equal the number of records
    // the loop below puts.
    header.replace(4, 4, littleEndian32(static_cast<std::uint32_t>(actualrows)));
    return replaceByCopy(std::move(header), [&](const TcopyPut& put) {
        // change is called once for each row, in ascending order; AmendColumn counts its rows by
        // that. When change or put fails, rebuild adds no message of its own, so they have to
        // report the failure themselves.
        for (int row = 0; row < actualrows; ++row) {
            std::string record;
            if (!change(readRecord(row), record) || !put(record)) return false;
        }
        return true;
    }, operation);
}

bool Tdbf::replaceByCopy(std::string header, const std::function<bool(const TcopyPut&)>& body,
                         const std::string& operation) {
    // Header and body go into a temporary beside the table, and commit comes only after body and
    // the last flush have succeeded. From then on f still refers to the replaced file, so it has
    // to be closed, opened anew and its header read again before fields, offsets and counts can be
    // used.
    TsaveTemporary saving(fname);
    // Renaming over a file needs no write permission on the file itself, so a read-only table has
    // to be refused here.
    if (os->readOnlyFile(fname) || !saving.claimed())
        return fail(operation + ": no new table could be made beside " + fname);
    std::string block = std::move(header);
    const auto flush = [&] {
        const bool written = saving.write(block);
        block.clear();
        return written || fail(operation + ": the new table could not be written");
    };
    const TcopyPut put = [&](const std::string& bytes) {
        block += bytes;
        // Small pieces only gather in block; put can fail just when the block reaches kBlockBytes
        // and is written.
        return block.size() < kBlockBytes || flush();
    };
    if (!body(put) || !flush()) return false;
    if (!saving.commit()) return fail(operation + ": " + fname + " could not be replaced");
    os->FileClose(f);
    if (!os->fileamend(f, fname)) {
        // The old handle is already closed, so it must not be used again; -1 marks that no table
        // is open. The new table is in place on disk even so.
        f = -1;
        writable = false;
        forgetHeader();
        return fail(operation + ": " + fname + " could not be opened again");
    }
    // A lock on the closed handle does not cover the new file, so while writeLocks says one is
    // held it is taken again, before the header is read.
    if (writeLocks > 0 && !lockFile(operation)) return false;
    return readheader();
}

bool Tdbf::copyBytes(std::int64_t from, std::int64_t to, const TcopyPut& put) {
    // Going from 0 to 2.5 MiB reads 1, 1 and 0.5 MiB. When from is not below to, nothing is put
    // and the copy succeeds.
    for (std::int64_t at = from; at < to; at += kBlockBytes) {
        const int count = static_cast<int>(std::min<std::int64_t>(to - at, kBlockBytes));
        const std::string bytes = readBytes(at, count);
        // A short read counts as failure; otherwise the new file would lack bytes without anyone
        // noticing.
        if (bytes.size() != static_cast<std::size_t>(count)) return fail("copy: " + fname + " could not be read");
        if (!put(bytes)) return false;
    }
    return true;
}

bool Tdbf::InsertColumn(int col, int dType, int width, int dplaces, const std::string& name) {
    const TwriteLock lock(*this, "InsertColumn");
    if (!lock) return false;
    const std::string stored = storedName(name);
    // The comparison uses the stored form, because two names that differ as typed can become the
    // same once converted for the file.
    if (ColumnFromName(stored) >= 0) return fail("InsertColumn: " + fname + " already has a column " + stored);
    // A position outside 0 to cols() means the end, which is what AddColumn's -1 relies on.
    const int at = col < 0 || col > cols() ? cols() : col;
    const TnewColumn rule = newColumn(dType, width, dplaces);
    std::vector<Tfield> newFields = fields;
    // The offset of 0 is only a filler: rebuild passes on name, letter, width and decimals, never
    // the offset.
    newFields.insert(newFields.begin() + at, Tfield{name, rule.letter, rule.width, rule.decplaces, 0});
    // Where the new cell goes within a record, whose byte 0 is the deletion mark. With widths 5
    // and 3 the columns start at 1 and 6, so inserting at column 1 splits at 6. At the end the
    // split is recordsize and nothing follows the cell.
    const std::size_t split = at < cols() ? static_cast<std::size_t>(fields[at].offset) : recordsize;
    const std::string cell = paddedCell(defaultOf(dType, dplaces), std::max(rule.width, 0), false);
    return rebuild(newFields, [&](const std::string& from, std::string& to) {
        to = from.substr(0, split) + cell + from.substr(split);
        return true;
    }, "InsertColumn");
}

bool Tdbf::AddColumn(int dType, int width, int dplaces, const std::string& name) {
    return InsertColumn(-1, dType, width, dplaces, name);
}

bool Tdbf::DeleteColumn(int col) {
    const TwriteLock lock(*this, "DeleteColumn");
    if (!lock) return false;
    if (!validColumn(col)) return fail("DeleteColumn: no column " + std::to_string(col));
    std::vector<Tfield> newFields = fields;
    newFields.erase(newFields.begin() + col);
    const Tfield gone = fields[col];
    return rebuild(newFields, [&](const std::string& from, std::string& to) {
        to = from;
        // With widths 5, 3 and 4, deleting column 1 removes bytes 6 to 8 and the third cell moves
        // up to 6, as the header made from newFields expects.
        to.erase(static_cast<std::size_t>(gone.offset), static_cast<std::size_t>(gone.width));
        return true;
    }, "DeleteColumn");
}

bool Tdbf::AmendColumn(int col, int dType, int width, int dplaces, const std::string& name) {
    const TwriteLock lock(*this, "AmendColumn");
    if (!lock) return false;
    if (!validColumn(col)) return fail("AmendColumn: no column " + std::to_string(col));
    int missing = 0;
    const std::string nameBytes = dbfName(name, false, missing);
    const Tfield old = fields[col];
    // With the width unchanged the records keep their layout, so only the column's descriptor is
    // overwritten and the cells stay as they are, unconverted. The caller's width decides this,
    // not newColumn's: type 2 on a column of width 10 keeps 10 instead of getting 12.
    if (width == old.width) {
        const char letter = amendedLetter(dType);
        // Descriptors take 32 bytes each after 32 bytes of general header, so column 2 has its own
        // at 96.
        if (!writeBytes(32 + 32 * static_cast<std::int64_t>(col), dbfDescriptor(nameBytes, letter, width, dplaces)))
            return false;
        std::vector<Tfield> amended = fields;
        amended[col] = {fromDbaseBytes(nameBytes), letter, width, dplaces, old.offset};
        setFields(amended);
        return true;
    }
    const TnewColumn rule = newColumn(dType, width, dplaces);
    std::vector<Tfield> newFields = fields;
    newFields[col] = {fromDbaseBytes(nameBytes), rule.letter, rule.width, rule.decplaces, 0};
    const std::size_t start = static_cast<std::size_t>(old.offset), length = static_cast<std::size_t>(old.width);
    // Counts the records for the message below; the first number that does not fit ends the
    // rebuild before the table is replaced.
    int row = 0;
    return rebuild(newFields, [&](const std::string& from, std::string& to) {
        std::string cell;
        if (!converted(old.letter, rule.letter, rule.width, rule.decplaces, from.substr(start, length), cell))
            return fail("AmendColumn: the number \"" + trimmedCell(from.substr(start, length)) + "\" of row " +
                        std::to_string(row) + " does not fit " + std::to_string(rule.width) + " characters");
        ++row;
        to = from.substr(0, start) + cell + from.substr(start + length);
        return true;
    }, "AmendColumn");
}

bool Tdbf::renameColumn(int col, const std::string& newname) {
    if (!validColumn(col)) return fail("renameColumn: no column " + std::to_string(col));
    int missing = 0;
    std::string nameBytes = dbfName(newname, false, missing);
    std::vector<Tfield> renamed = fields;
    renamed[col].name = fromDbaseBytes(nameBytes);
    setFields(renamed);
    // A table that cannot be written is renamed in memory only, and that counts as success.
    if (!writable) return true;
    const TwriteLock lock(*this, "renameColumn");
    // The name fills the first 11 bytes of a descriptor. The zeros wipe out the rest of a longer
    // old name, and the letter and width behind them are not touched.
    nameBytes.resize(11, '\0');
    if (!lock || !writeBytes(32 + 32 * static_cast<std::int64_t>(col), nameBytes)) return false;
    // False here does not mean that nothing happened: the name is already in the file, with its
    // "?".
    return missing == 0 || fail("renameColumn: " + newname + " holds characters code page " + dbaseCodePage() +
                                " lacks, written as \"?\"");
}

// ---------------------------------------------------------------- moving columns

bool Tdbf::reorder(const std::vector<int>& order, const std::string& operation) {
    std::string header;
    if (!headerWithCount(numOfRecords, header)) return false;
    std::string descriptors;
    for (int col : order) {
        const Tfield& field = fields[col];
        int missing = 0;
        descriptors += dbfDescriptor(dbfName(field.name, true, missing), field.letter, field.width, field.decplaces);
    }
    // order must name each column exactly once. Then the new descriptors take just as many bytes
    // as the old ones, and the rest of the header stays in place.
    header.replace(32, descriptors.size(), descriptors);
    // Whatever follows the last record, such as an end mark, is copied unchanged after the moved
    // records.
    const std::int64_t end = os->filesize(f), recordsEnd = rowStart(actualrows);
    // Records of 200 bytes go 5242 at a time; one longer than the block still goes alone.
    const int perBlock = std::max(1, static_cast<int>(kBlockBytes / recordsize));
    return replaceByCopy(std::move(header), [&](const TcopyPut& put) {
        for (int first = 0; first < actualrows; first += perBlock) {
            const int n = std::min(perBlock, actualrows - first);
            const std::string block = readBytes(rowStart(first), n * recordsize);
            if (block.size() != static_cast<std::size_t>(n) * recordsize) return fail(operation + ": " + fname + " could not be read");
            std::string moved;
            moved.reserve(block.size());
            for (int r = 0; r < n; ++r) {
                const std::size_t start = static_cast<std::size_t>(r) * recordsize;
                // The deletion mark belongs to no column, so it is carried over first. The cells
                // follow in the new order, each taken from its old offset.
                moved += block[start];
                for (int col : order) moved.append(block, start + fields[col].offset, static_cast<std::size_t>(fields[col].width));
            }
            if (!put(moved)) return false;
        }
        return copyBytes(recordsEnd, end, put);
    }, operation);
}

bool Tdbf::swapColumns(int a, int b) {
    const TwriteLock lock(*this, "swapColumns");
    if (!lock) return false;
    if (!validColumn(a) || !validColumn(b)) return fail("swapColumns: no columns " + std::to_string(a) + " and " + std::to_string(b));
    std::vector<int> order(static_cast<std::size_t>(cols()));
    for (int i = 0; i < cols(); ++i) order[static_cast<std::size_t>(i)] = i;
    // Starting from every column in its own place, swapping 1 and 3 of four columns gives 0, 3, 2,
    // 1.
    std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
    // Swapping a column with itself succeeds without rewriting the table.
    return a == b || reorder(order, "swapColumns");
}

bool Tdbf::MoveColumnLeft(int col) {
    if (col < 1 || col >= cols()) return fail("MoveColumnLeft: no column " + std::to_string(col) + " with one before it");
    return swapColumns(col - 1, col);
}

// Moving a column right is moving its right neighbour left. For the last column col + 1 equals
// cols(), which MoveColumnLeft refuses.
bool Tdbf::MoveColumnRight(int col) { return MoveColumnLeft(col + 1); }

// ---------------------------------------------------------------- appending columns

bool Tdbf::appendcolumns(const std::string& definition) {
    const TwriteLock lock(*this, "appendcolumns");
    if (!lock) return false;
    TStringList lines;
    if (!lines.loadFromFile(definition)) return fail("appendcolumns: " + definition + " could not be read");
    std::vector<Tfield> newFields = fields;
    for (int i = 0; i < lines.count(); ++i) {
        std::string line = lines[i];
        // A line holds name, width, letter and decimals in this order; each getnext takes one item
        // off its front, so the calls cannot be rearranged.
        const std::string name = Tos::getnext(line), width = Tos::getnext(line), letter = Tos::getnext(line);
        const std::string decimals = Tos::getnext(line);
        const std::string stored = storedName(name);
        // Searching newFields instead of fields also catches a name that the definition gives
        // twice. A known name is skipped, where InsertColumn would fail.
        const bool known = std::any_of(newFields.begin(), newFields.end(),
                                       [&](const Tfield& field) { return plat::sameTextNoCase(field.name, stored); });
        if (name.empty() || known) continue;
        newFields.push_back({stored, letter.empty() ? 'C' : letter[0], os->StrToInt(width), os->StrToInt(decimals), 0});
    }
    const int before = cols(), added = static_cast<int>(newFields.size()) - before;
    if (added == 0) return true;
    int extra = 0;
    for (int i = before; i < static_cast<int>(newFields.size()); ++i) extra += newFields[static_cast<std::size_t>(i)].width;
    if (!rebuild(newFields, [&](const std::string& from, std::string& to) {
            // The new cells start as zero bytes. setdefault can fill them only after rebuild, when
            // the table has been opened again with the new columns.
            to = from + std::string(static_cast<std::size_t>(std::max(extra, 0)), '\0');
            return true;
        }, "appendcolumns"))
        return false;
    bool ok = true;
    // A failed cell does not stop the others, and the new columns stay in the table even when the
    // result is false.
    for (int row = 0; row < actualrows; ++row)
        for (int col = before; col < cols(); ++col) ok = setdefault(col, row) && ok;
    return ok;
}
