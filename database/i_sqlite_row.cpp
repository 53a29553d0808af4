// The columns of a statement and the typed values of its current row.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include <algorithm>

#include "database/i_sqlite_blob.h"
#include "database/i_sqlite_db.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"

int TliteDB::ColumnCount(sqlite3_stmt* stmt) const { return stmt ? q->SQLite3_ColumnCount(stmt) : 0; }

std::string TliteDB::ColumnName(sqlite3_stmt* stmt, int col) const {
    const auto* name = stmt ? static_cast<const char16_t*>(q->Sqlite3_ColumnName16(stmt, col)) : nullptr;
    return name ? utf16ToUtf8(std::u16string_view(name)) : std::string();
}

int TliteDB::ColumnType(sqlite3_stmt* stmt, int col) const {
    const char* declared = stmt ? q->Sqlite3_ColumnDeclType(stmt, col) : nullptr;
    return TsqlBase::declaredTypeCode(declared ? declared : "");
}

std::string TliteDB::getstr(sqlite3_stmt* stmt, int col) {
    if (!stmt) return {};
    // Plain ASCII of a UTF-8 file is the same text either way: taken as it is, not through UTF-16.
    if (f8) {
        const unsigned char* narrow = q->Sqlite3_ColumnText(stmt, col);
        const int bytes = narrow ? q->Sqlite3_ColumnBytes(stmt, col) : 0;
        if (bytes > 0 && std::all_of(narrow, narrow + bytes, [](unsigned char c) { return c != 0 && c < 0x80; }))
            return std::string(reinterpret_cast<const char*>(narrow), std::size_t(bytes));
    }
    if (const auto* wide = static_cast<const char16_t*>(q->Sqlite3_ColumnText16(stmt, col))) {
        // Bounded by the value's size: the text of a damaged file may lack a whole zero character.
        const int bytes = q->Sqlite3_ColumnBytes16(stmt, col);
        std::u16string_view text(wide, bytes > 0 ? static_cast<std::size_t>(bytes) / 2 : 0);
        return utf16ToUtf8(text.substr(0, text.find(u'\0')));  // up to the first zero character
    }
    if (q->Sqlite3_ColumnType(stmt, col) == sqlite::nullValue) return {};
    // SQLite could not give the text as UTF-16: its 8-bit form.
    const unsigned char* narrow = q->Sqlite3_ColumnText(stmt, col);
    if (!narrow) return {};
    f8 = true;
    return reinterpret_cast<const char*>(narrow);
}

sqlite3_int64 TliteDB::getint64(sqlite3_stmt* stmt, int col) const {
    return stmt ? q->Sqlite3_ColumnInt64(stmt, col) : 0;
}

int TliteDB::getint(sqlite3_stmt* stmt, int col) const {
    return static_cast<int>(static_cast<std::uint32_t>(getint64(stmt, col)));
}

double TliteDB::getdouble(sqlite3_stmt* stmt, int col) const {
    return stmt ? q->Sqlite3_ColumnDouble(stmt, col) : 0;
}

bool TliteDB::getvalid(sqlite3_stmt* stmt, int col) const {
    if (!stmt) return false;
    if (TsqlBase::genericType(ColumnType(stmt, col)) == 15) return q->Sqlite3_ColumnBlob(stmt, col) != nullptr;
    return q->Sqlite3_ColumnBytes(stmt, col) > 0;
}

std::string TliteDB::getAsStr(sqlite3_stmt* stmt, int ftType, int col) {
    switch (TsqlBase::genericType(ftType)) {
        case 3:
            return std::to_string(getint64(stmt, col));
        case 6:
            return realAsStr(getdouble(stmt, col));
        case 15:
            return getvalid(stmt, col) ? "xxxx" : "";
        default:
            return getstr(stmt, col);
    }
}

std::string TliteDB::realAsStr(double value) { return os->DoubleToString(value, 6); }

double TliteDB::realAsShown(double value) {
    if (!std::isfinite(value)) return 0;
    // Rounded as realAsStr's six decimals round it: a whole number of millionths below 2^53
    // divides to the number nearest its decimal, as that decimal's text reads back.
    std::uint64_t millionths = 0;
    if (Tos::fixedUnits(value, 6, millionths)) return std::copysign(static_cast<double>(millionths) / 1e6, value);
    // Beyond those, through the text in the point form whatever the locale.
    std::array<char, 400> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 6);
    double shown = 0;
    std::from_chars(text.data(), written.ptr, shown);
    return shown;
}

bool TliteDB::getBlob(sqlite3_stmt* stmt, int col, TmemStream& mem) const {
    mem.clear();
    if (!stmt) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(q->Sqlite3_ColumnBlob(stmt, col));
    const int size = q->Sqlite3_ColumnBytes(stmt, col);
    if (bytes && size > 0) mem.assign(bytes, bytes + size);
    return !mem.empty();
}

bool TliteDB::getXY(sqlite3_stmt* stmt, int col, TpolyXyValues& xy) {
    xy.clear();
    if (!stmt) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(q->Sqlite3_ColumnBlob(stmt, col));
    const int size = q->Sqlite3_ColumnBytes(stmt, col);
    if (!bytes || size <= 8) return false;
    try {
        xy = readXYblob(bytes, static_cast<std::size_t>(size));
    } catch (const ESQLiteException& refused) {
        setErr(refused.what());
        return false;
    }
    return !xy.empty();
}
