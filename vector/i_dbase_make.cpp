// New dBase tables from column definitions, and the descriptors and names they hold.
#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_date.h"
#include "vector/i_dbase.h"
#include "vector/i_dbase_codepage.h"

namespace {

// The name fills bytes 0 to 10 of a descriptor, so the letter follows at offset 11.
constexpr int kNameBytes = 11;
// A descriptor holds the width in the single byte at offset 16, which ends at 255.
constexpr int kMaxWidth = 255;

// The first count characters of a UTF-8 text.
std::string firstCharacters(const std::string& s, int count) {
    // Each round steps over one lead byte and then its continuation bytes (10xxxxxx), so the cut
    // never splits a character: "é" counts once but moves at by 2.
    std::size_t at = 0;
    for (int n = 0; n < count && at < s.size(); ++n)
        do ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80);
    return s.substr(0, at);
}

// Low byte first, whatever the machine's own order: 161 becomes A1 00. The string must already
// reach at + 1.
void put16(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The width a column of that letter gets when it carries none.
int widthOfLetter(char letter, int decplaces) {
    switch (letter) {
        case 'D': return 8;
        case 'L': return 1;
        case 'M': return 10;
        case 'N': return 12 + decplaces;
        default: return 40;
    }
}

}  // namespace

// Codes 9, 10 and 11 all become D, so dbfType gives 9 back for each of them. Numbers such as 3 and
// 6 fall to N, where the decimals tell them apart again.
char dbfLetter(int dataType) {
    switch (dataType) {
        case 1: return 'C';
        case 5: return 'L';
        case 9:
        case 10:
        case 11: return 'D';
        case 16: return 'M';
        default: return 'N';
    }
}

int dbfType(char letter, int decplaces) {
    switch (letter) {
        case 'C': return 1;
        case 'D': return 9;
        case 'L': return 5;
        case 'N': return decplaces > 0 ? 6 : 3;
        default: return 1;
    }
}

std::string dbfName(const std::string& name, bool allowLowerCase, int& missing) {
    std::string text = firstCharacters(name, kNameBytes);
    for (char& c : text) {
        if (c == ' ') c = '_';
        if (!allowLowerCase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    std::string bytes;
    missing = toDbaseBytes(text, bytes);
    // The second cut counts bytes: 11 characters may take more than 11 bytes once they are in the
    // code page.
    return bytes.substr(0, kNameBytes);
}

std::string dbfDescriptor(const std::string& nameBytes, char letter, int width, int decplaces) {
    std::string bytes(32, '\0');
    // At most 11 bytes replace as many zeros, so the descriptor keeps its 32 bytes and a short
    // name stays padded with zeros.
    bytes.replace(0, std::min<std::size_t>(nameBytes.size(), kNameBytes), nameBytes, 0, kNameBytes);
    bytes[11] = letter;
    bytes[16] = static_cast<char>(width);
    bytes[17] = static_cast<char>(decplaces);
    return bytes;
}

// Returns the new column's index, or -1 when nothing was added. Characters the code page lacks
// also set the error text, but the column is still added.
int TdbfMake::add(const std::string& name, char dType, int width, int decplaces) {
    if (width < 1 || width > kMaxWidth || decplaces < 0 || decplaces > width) {
        setErr("add: column " + name + " of width " + std::to_string(width) + " and " + std::to_string(decplaces) +
               " decimals refused (widths run from 1 to 255)");
        return -1;
    }
    int missing = 0;
    const std::string bytes = dbfName(name, allowLowerCase, missing);
    if (missing > 0) setErr("add: the column name " + name + " holds characters code page " + dbaseCodePage() +
                            " lacks, written as \"?\"");
    defined.push_back({bytes, dType, width, decplaces});
    return count() - 1;
}

int TdbfMake::add(Tcolumn& column) {
    const char letter = dbfLetter(column.datatype());
    const int width = column.width > 0 ? column.width : widthOfLetter(letter, column.decplaces);
    // A refused column gets the tag -1.
    column.tag = add(column.name, letter, width, column.decplaces);
    return column.tag;
}

void TdbfMake::add(Tcolumns& columns) {
    for (int i = 0; i < columns.count(); ++i) {
        Tcolumn& c = *columns.getitem(i);
        const int type = c.datatype();
        // Types 1, 3, 5 and 6 get their dBase width here whatever the column carried, and their
        // display width is overwritten too. Other types keep a dbfwidth already set, or take the
        // width of their letter: type 9 becomes D with 8.
        const int fixedWidth = type == 1 ? 40 : type == 3 ? 10 : type == 5 ? 1 : type == 6 ? 16 : 0;
        if (fixedWidth > 0) {
            c.dbfwidth = c.width = fixedWidth;
            c.decplaces = type == 6 ? 2 : 0;
        }
        const char letter = dbfLetter(type);
        if (c.dbfwidth == 0) c.dbfwidth = widthOfLetter(letter, c.decplaces);
        c.tag = add(c.name, letter, c.dbfwidth, c.decplaces);
    }
}

bool TdbfMake::fail(const std::string& text) {
    setErr(text);
    return false;
}

std::string TdbfMake::headerBytes() {
    // The record starts with one byte for the deletion mark. Widths 40, 10, 1 and 16 thus give 1 +
    // 67 = 68.
    int length = 1;
    for (const Tdefinition& d : defined) length += d.width;
    const int header = 32 * count() + 33;
    // Both lengths are stored in 16 bits. An empty result tells save to stop, with the error
    // already set.
    if (defined.empty() || length > 0xFFFF || header > 0xFFFF) {
        setErr(defined.empty() ? "save: no column is defined" : "save: too many or too wide columns");
        return {};
    }
    reclength = static_cast<std::uint16_t>(length);
    TSystemTime today;
    plat::tryDecodeDateTime(dateman->LocalTime(), today);
    // Bytes 4 to 7, the record count, stay zero because a new table has no rows.
    std::string bytes(32, '\0');
    bytes[0] = 3;
    // The year is one byte counted from 1900: 2024 is stored as 124.
    bytes[1] = static_cast<char>(today.year - 1900);
    bytes[2] = static_cast<char>(today.month);
    bytes[3] = static_cast<char>(today.day);
    put16(bytes, 8, static_cast<unsigned>(header));
    put16(bytes, 10, reclength);
    for (const Tdefinition& d : defined) bytes += dbfDescriptor(d.name, d.letter, d.width, d.decplaces);
    // This byte ends the descriptors and is the last of the 33 that are added to 32 per column.
    bytes += '\x0D';
    return bytes;
}

bool TdbfMake::save(const std::string& target) {
    const std::string header = headerBytes();
    if (header.empty()) return false;
    TsaveTemporary saving(target);
    if (os->readOnlyFile(target) || !saving.claimed()) return fail("save: " + target + " could not be created");
    const bool written = os->FileWrite(saving.handle(), header.data(), static_cast<std::uint32_t>(header.size()));
    // The commit runs only after a complete write, and fail only when one of the two returned
    // false.
    return (written && saving.commit()) || fail("save: " + target + " could not be written");
}
