// Reading a CSV file into its copy in two passes over the file's bytes, read once: the first
// finds the separator, the header and the column types, the second binds each field to
// prepared INSERTs of many rows. A field is a view of the bytes unless it holds quotes;
// UTF-8 bytes are bound as they stand, Windows-1252 ones decoded field by field. Only files
// whose fields the bytes do not give as they stand (UTF-16, a UTF-8 mark before invalid
// sequences, zero characters to drop) are decoded whole first. The cursor's row-id list is
// left to its first use (the table front counts the rows when it opens the source).
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "database/i_sql_csv.h"
#include "database/i_sqlite_definitions.h"
#include "platform/text_encoding.h"

namespace {

constexpr int textType = 1, integerType = 3, doubleType = 6;

// The text the fields are cut from, over the file's bytes or its whole decoded text.
class TcsvText {
public:
    explicit TcsvText(const std::string& bytes) {
        const std::string_view all(bytes);
        const bool utf8Mark = all.starts_with("\xEF\xBB\xBF");
        const bool utf16Mark = all.starts_with("\xFF\xFE") || all.starts_with("\xFE\xFF");
        const std::string_view rest = all.substr(utf8Mark ? 3 : 0);
        const bool valid = plat::isValidUtf8(rest);
        if (utf16Mark || (utf8Mark && !valid) || rest.find('\0') != std::string_view::npos) {
            decoded_ = plat::decodeText(bytes);
            std::erase(decoded_, '\0');  // no text of the database holds one
            text_ = decoded_;
        } else {
            text_ = rest;
            ansi_ = !valid;
        }
    }
    TcsvText(const TcsvText&) = delete;
    TcsvText& operator=(const TcsvText&) = delete;

    std::string_view text() const { return text_; }
    // A field as UTF-8 text; valid until the next call.
    std::string_view decode(std::string_view field) {
        if (!ansi_ || std::all_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return field;
        scratch_ = plat::win1252ToUtf8(std::string(field));
        return scratch_;
    }

private:
    std::string decoded_;
    std::string_view text_;
    bool ansi_ = false;  // the bytes are no UTF-8: each is a Windows-1252 character
    std::string scratch_;
};

// The lines of a text, and the fields of the current line. A line ends at a line feed (a
// carriage return before it is dropped); a line end after the last line gives no further
// line. Quotes open and close stretches in which the separator is text, and a closing quote
// followed by another gives one quote.
class TcsvLines {
public:
    TcsvLines(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // Moves to the next line; false past the last.
    bool next() {
        if (start_ >= text_.size()) return false;
        const char* begin = text_.data() + start_;
        const char* feed = static_cast<const char*>(std::memchr(begin, '\n', text_.size() - start_));
        const char* stop = feed ? feed : text_.data() + text_.size();
        start_ = static_cast<std::size_t>(stop - text_.data()) + 1;
        if (stop > begin && stop[-1] == '\r') --stop;
        at_ = begin;
        end_ = stop;
        open_ = true;
        return true;
    }
    // A field is left on the line (an empty line has one).
    bool more() const { return open_; }
    // Passes over the next field of the line.
    void skip() {
        if (!open_) return;
        const char* p = at_;
        for (bool quoted = false; p < end_ && (quoted || *p != separator_); ++p)
            if (*p == '"') quoted = !quoted;
        endField(p);
    }
    // The next field of the line; empty once the line has run out. A field with quotes is
    // valid until the next call.
    std::string_view field() {
        if (!open_) return {};
        const char* p = at_;
        while (p < end_ && *p != separator_ && *p != '"') ++p;
        if (p < end_ && *p == '"') return quotedField(p);
        const std::string_view value(at_, static_cast<std::size_t>(p - at_));
        endField(p);
        return value;
    }

private:
    // The field from at_, whose first quote is at p: stretches between quotes are copied whole.
    std::string_view quotedField(const char* p) {
        quoted_.assign(at_, p);
        bool quoted = false;
        while (p < end_) {
            if (*p == '"') {
                if (quoted && p + 1 < end_ && p[1] == '"') {
                    quoted_ += '"';
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
                continue;
            }
            const char* stop = p;
            if (quoted)
                stop = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end_ - p)));
            else
                while (stop < end_ && *stop != '"' && *stop != separator_) ++stop;
            if (!stop) stop = end_;
            quoted_.append(p, stop);
            p = stop;
            if (!quoted && p < end_ && *p == separator_) break;
        }
        endField(p);
        return quoted_;
    }
    // The field ended at p, a separator or the line's end.
    void endField(const char* p) {
        open_ = p < end_;
        at_ = open_ ? p + 1 : end_;
    }

    std::string_view text_;
    char separator_;
    std::size_t start_ = 0;  // of the next line
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    bool open_ = false;
    std::string quoted_;
};

// A comma when the first line holds one, else a tab when it holds one, else a blank.
char separatorOf(std::string_view text) {
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    if (firstLine.find(',') != std::string_view::npos) return ',';
    if (firstLine.find('\t') != std::string_view::npos) return '\t';
    return ' ';
}

// The value of a number of the SQL form without blanks: up to 15 digits without an exponent
// are exact in a double, and so is a power of ten up to 1e15, so one division rounds them
// correctly; other numbers are read by from_chars.
bool numberValue(std::string_view number, double& d) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool sign = number[0] == '+' || number[0] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, scale = -1;
    for (std::size_t i = sign ? 1 : 0; i < number.size() && digits <= 15; ++i) {
        const char c = number[i];
        if (c == '.') {
            scale = 0;
        } else if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            if (scale >= 0) ++scale;
        } else {
            digits = 16;  // an exponent
        }
    }
    if (digits <= 15) {
        d = static_cast<double>(mantissa) / kPowers[std::max(scale, 0)];
        if (number[0] == '-') d = -d;
        return true;
    }
    const char* end = number.data() + number.size();
    const auto [stop, ec] = std::from_chars(number.data() + (number[0] == '+' ? 1 : 0), end, d);
    return ec == std::errc() && stop == end && std::isfinite(d);
}

// The value after leading blanks is a whole decimal number with the point: optional sign,
// digits and fraction, optional exponent.
bool readNumber(std::string_view value, double& d) {
    const std::size_t start = value.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    value.remove_prefix(start);
    return isSqlNumber(value) && numberValue(value, d);
}

bool isWhole(double d) { return d == std::floor(d) && d >= INT_MIN && d <= INT_MAX; }

bool isHeader(const std::vector<std::string>& names) {
    TStringList seen;
    for (const std::string& name : names) {
        if (name.empty() || seen.indexOf(name) >= 0) return false;
        seen.add(name);
    }
    return true;
}

// The first line's fields, decoded.
std::vector<std::string> firstFields(TcsvText& text, TcsvLines& lines) {
    std::vector<std::string> fields;
    while (lines.more()) fields.emplace_back(text.decode(lines.field()));
    return fields;
}

// The column types the values of the data lines allow, from the lines after the first when
// it is the header, else from all.
std::vector<int> columnTypes(std::string_view text, char separator, bool header, std::size_t columns) {
    std::vector<int> types(columns, integerType);
    std::size_t left = columns;  // not yet text
    TcsvLines lines(text, separator);
    if (header) lines.next();
    while (left && lines.next()) {
        std::size_t last = columns;  // past the last column not yet text
        while (types[last - 1] == textType) --last;
        for (std::size_t c = 0; c < last; ++c) {
            if (types[c] == textType) {
                lines.skip();
                continue;
            }
            const std::string_view value = lines.field();
            double d = 0;
            if (!readNumber(value, d)) {
                types[c] = textType;
                --left;
            } else if (!isWhole(d)) {
                types[c] = doubleType;
            }
        }
    }
    return types;
}

// Rows inserted by one statement: many, within the 999 values a statement of any SQLite
// library may bind.
int rowsPerInsert(std::size_t columns) { return static_cast<int>(std::clamp<std::size_t>(999 / columns, 1, 64)); }

// Every data line as a row of the table "original", its fields bound by the column types.
void copyRows(TliteDB& db, TcsvText& text, char separator, bool header, const std::vector<int>& types) {
    const std::size_t columns = types.size();
    TrowAppender append(db, "original", static_cast<int>(columns), rowsPerInsert(columns));
    TcsvLines rows(text.text(), separator);
    if (header) rows.next();
    while (rows.next()) {
        for (std::size_t c = 0; c < columns; ++c) {
            const int col = static_cast<int>(c);
            const std::string_view value = rows.field();
            double d = 0;
            if (types[c] == textType)
                append.text(col, text.decode(value));
            else if (readNumber(value, d) && types[c] == integerType)
                append.whole(col, static_cast<int>(d));
            else
                append.real(col, d);
        }
        append.append();
    }
    append.flush();
}

}  // namespace

bool TsqlCSV::setname(const std::string& filename) {
    fname = filename;
    std::string bytes;
    if (!plat::readFileBytes(filename, bytes)) {
        setErr("setname: cannot read " + filename);
        return false;
    }
    TcsvText text(bytes);
    ch = separatorOf(text.text());
    TcsvLines lines(text.text(), ch);
    std::vector<std::string> first(1);
    const bool anyLine = lines.next();
    if (anyLine) first = firstFields(text, lines);
    const bool header = anyLine && isHeader(first);
    const std::size_t columns = first.size();
    const std::vector<int> types = columnTypes(text.text(), ch, header, columns);
    TtempCopy::Tfields fields;
    for (std::size_t c = 0; c < columns; ++c)
        fields.emplace_back(header ? first[c] : std::to_string(c + 1), types[c]);
    if (!copy.makeTable("original", fields)) {
        setErr("setname: cannot make the copy of " + filename);
        return false;
    }
    const bool ownTransaction = db()->beginUpdate();
    copyRows(*db(), text, ch, header, types);
    if (ownTransaction) db()->endUpdate();
    return true;
}
