// Reading a CSV file into its copy in two passes over the file, read chunk by chunk: the
// first finds the separator, the header, the column types and the encoding, the second binds
// each field to prepared INSERTs of many rows. A field is a view of the chunk unless it
// holds quotes; UTF-8 bytes are bound as they stand, Windows-1252 ones decoded field by
// field. Only files whose fields the bytes do not give as they stand (UTF-16, a UTF-8 mark
// before invalid sequences, zero characters to drop) are decoded whole first. A file that
// changes between the passes is read again. The cursor's row-id list is left to its first
// use (the table front counts the rows when it opens the source).
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "database/i_sql_csv.h"
#include "database/i_sqlite_definitions.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace {

constexpr int textType = 1, integerType = 3, doubleType = 6;

constexpr std::size_t kChunk = 1 << 20;

// The lines of a CSV file, read chunk by chunk, or of its whole text once decoded. A line
// ends at a line feed (a carriage return before it is dropped); a line end after the last
// line gives no further line.
class TcsvSource {
public:
    explicit TcsvSource(const std::string& filename)
        : file_(std::fopen(filename.c_str(), "rb"), &std::fclose), chunk_(kChunk) {
        ended_ = !file_;
        if (file_ && rewind()) {
            const std::string_view start(data(), end_);
            utf16_ = start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
        }
    }

    // The file opened, or the text is used, and no read failed.
    bool readable() const { return (file_ || usesText_) && !failed_; }
    bool fromFile() const { return file_ != nullptr; }
    // The bytes of the file began with a UTF-8 or UTF-16 byte-order mark.
    bool utf8Mark() const { return utf8Mark_; }
    bool utf16Mark() const { return utf16_; }
    // Back to the first line; false when the file cannot be read.
    bool rewind() {
        begin_ = 0;
        end_ = file_ ? 0 : text_.size();
        ended_ = !file_;
        if (!file_) return true;
        std::rewind(file_.get());
        refill();
        utf8Mark_ = std::string_view(data(), end_).starts_with("\xEF\xBB\xBF");
        if (utf8Mark_) begin_ = 3;
        return readable();
    }
    // The lines of this text from now on, the file left.
    void useText(std::string text) {
        text_ = std::move(text);
        usesText_ = true;
        file_.reset();
        rewind();
    }
    // The next line; false past the last. Valid until the next call.
    bool next(std::string_view& line) {
        for (;;) {
            const char* from = data() + begin_;
            const char* feed = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_));
            if (feed || (ended_ && begin_ < end_)) {
                const char* stop = feed ? feed : data() + end_;
                begin_ = static_cast<std::size_t>(stop - data()) + (feed ? 1 : 0);
                if (stop > from && stop[-1] == '\r') --stop;
                line = std::string_view(from, static_cast<std::size_t>(stop - from));
                return true;
            }
            if (ended_) return false;
            refill();
        }
    }

private:
    const char* data() const { return file_ ? chunk_.data() : text_.data(); }
    // Moves the unread bytes to the front, grows the chunk when they fill it, and reads on.
    void refill() {
        std::memmove(chunk_.data(), chunk_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        if (end_ == chunk_.size()) chunk_.resize(chunk_.size() * 2);  // a line longer than the chunk
        const std::size_t got = std::fread(chunk_.data() + end_, 1, chunk_.size() - end_, file_.get());
        end_ += got;
        if (got == 0) {
            ended_ = true;
            failed_ = std::ferror(file_.get()) != 0;
        }
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::vector<char> chunk_;
    std::string text_;
    std::size_t begin_ = 0, end_ = 0;  // the unread bytes
    bool ended_ = false;
    bool failed_ = false;
    bool usesText_ = false;
    bool utf8Mark_ = false;
    bool utf16_ = false;
};

// A field as UTF-8 text: as it stands, or decoded from Windows-1252 when the file is no
// UTF-8.
class TcsvDecoder {
public:
    bool ansi = false;
    // Valid until the next call.
    std::string_view operator()(std::string_view field) {
        if (!ansi || plat::isAscii(field))
            return field;
        scratch_ = plat::win1252ToUtf8(std::string(field));
        return scratch_;
    }

private:
    std::string scratch_;
};

// The fields of a line: quotes open and close stretches in which the separator is text, and
// a closing quote followed by another gives one quote.
class TcsvFields {
public:
    explicit TcsvFields(char separator) : separator_(separator) {}

    // Starts on a line.
    void start(std::string_view line) {
        at_ = line.data();
        end_ = line.data() + line.size();
        open_ = true;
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

    const char* at_ = nullptr;
    const char* end_ = nullptr;
    char separator_;
    bool open_ = false;
    std::string quoted_;
};

// A comma when the first line holds one, else a tab when it holds one, else a blank.
char separatorOf(std::string_view firstLine) {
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

// What the first pass finds.
struct TcsvShape {
    bool anyLine = false;
    std::string firstLine;
    char separator = ' ';
    std::vector<std::string> first = std::vector<std::string>(1);  // the first line's fields, as they stand
    std::vector<int> types = {integerType};  // the columns' types by the lines after the first
    bool utf8 = true;  // every line is UTF-8
    bool zero = false;  // a line holds a zero byte: the pass stopped there
};

// The types that the values of a line allow, the columns already text passed over; false
// once all are text.
bool foldLine(TcsvFields& fields, std::vector<int>& types) {
    std::size_t last = types.size();  // past the last column not yet text
    while (last > 0 && types[last - 1] == textType) --last;
    for (std::size_t c = 0; c < last; ++c) {
        if (types[c] == textType) {
            fields.skip();
            continue;
        }
        double d = 0;
        if (!readNumber(fields.field(), d))
            types[c] = textType;
        else if (!isWhole(d))
            types[c] = doubleType;
    }
    return last > 0;
}

// Whether the line holds a zero byte, and whether it is UTF-8.
bool lineChecks(std::string_view line, TcsvShape& shape) {
    shape.zero = std::memchr(line.data(), '\0', line.size()) != nullptr;
    if (shape.utf8 && !plat::isValidUtf8(line)) shape.utf8 = false;
    return !shape.zero;
}

TcsvShape scan(TcsvSource& source) {
    TcsvShape shape;
    std::string_view line;
    if (!source.next(line)) return shape;
    shape.anyLine = true;
    if (!lineChecks(line, shape)) return shape;
    shape.firstLine = line;
    shape.separator = separatorOf(line);
    TcsvFields fields(shape.separator);
    fields.start(shape.firstLine);
    shape.first.clear();
    while (fields.more()) shape.first.emplace_back(fields.field());
    shape.types.assign(shape.first.size(), integerType);
    bool typing = true;
    while (source.next(line)) {
        if (!lineChecks(line, shape)) return shape;
        if (!typing) continue;
        fields.start(line);
        typing = foldLine(fields, shape.types);
    }
    return shape;
}

// Every data line as a row of the table "original", its fields bound by the column types;
// false when an insert failed.
bool copyRows(TliteDB& db, TcsvSource& source, const TcsvShape& shape, bool header, const std::vector<int>& types,
              TcsvDecoder& decode) {
    const std::size_t columns = types.size();
    TrowAppender append(db, "original", static_cast<int>(columns), TrowAppender::rowsPerInsert(columns));
    TcsvFields fields(shape.separator);
    std::string_view line;
    if (header) source.next(line);
    while (source.next(line)) {
        fields.start(line);
        for (std::size_t c = 0; c < columns; ++c) {
            const int col = static_cast<int>(c);
            const std::string_view value = fields.field();
            double d = 0;
            if (types[c] == textType)
                append.text(col, decode(value));
            else if (readNumber(value, d) && types[c] == integerType)
                append.whole(col, static_cast<int>(d));
            else
                append.real(col, d);
        }
        if (!append.append()) return false;
    }
    return append.flush();
}

// The shape of the file's lines; those of its whole text decoded when the bytes do not give
// the fields as they stand. False when the file cannot be read.
bool readShape(const std::string& filename, TcsvSource& source, TcsvShape& shape) {
    if (!source.readable()) return false;
    if (!source.utf16Mark()) shape = scan(source);
    if (source.utf16Mark() || shape.zero || (source.utf8Mark() && !shape.utf8)) {
        std::string bytes;
        if (!plat::readFileBytes(filename, bytes)) return false;
        std::string text = plat::decodeText(std::move(bytes));
        std::erase(text, '\0');  // no text of the database holds one
        source.useText(std::move(text));
        shape = scan(source);
    }
    return source.readable();
}

// The column types, the first line's values among them when it is data.
std::vector<int> typesOf(const TcsvShape& shape, bool header) {
    std::vector<int> types = shape.types;
    if (!shape.anyLine || header) return types;
    TcsvFields fields(shape.separator);
    fields.start(shape.firstLine);
    foldLine(fields, types);
    return types;
}

// The size and time of writing of a file, to tell whether it changed.
std::pair<std::uintmax_t, std::filesystem::file_time_type> stampOf(const std::string& filename) {
    std::error_code error;
    return {std::filesystem::file_size(filename, error), std::filesystem::last_write_time(filename, error)};
}

}  // namespace

bool TsqlCSV::setname(const std::string& filename) {
    fname = filename;
    // The file is read twice: when it changed meanwhile, it is read again once.
    for (int attempt = 0;; ++attempt) {
        const auto stamp = stampOf(filename);
        bool fromFile = false;
        if (!readCopy(filename, fromFile)) return false;
        if (!fromFile || stampOf(filename) == stamp) return true;
        if (attempt == 1) {
            setErr("setname: " + filename + " changed while it was read");
            return false;
        }
    }
}

bool TsqlCSV::readCopy(const std::string& filename, bool& fromFile) {
    TcsvSource source(filename);
    TcsvShape shape;
    if (!readShape(filename, source, shape)) return refuse("cannot read " + filename);
    TcsvDecoder decode;
    decode.ansi = !shape.utf8;
    std::vector<std::string> names;
    for (const std::string& field : shape.first) names.emplace_back(decode(field));
    const bool header = shape.anyLine && isHeader(names);
    const std::vector<int> types = typesOf(shape, header);
    ch = shape.separator;
    TtempCopy::Tfields columns;
    for (std::size_t c = 0; c < names.size(); ++c)
        columns.emplace_back(header ? names[c] : std::to_string(c + 1), types[c]);
    if (!copy.makeTable("original", columns)) return refuse("cannot make the copy of " + filename);
    source.rewind();
    const bool ownTransaction = db()->beginUpdate();
    bool copied = copyRows(*db(), source, shape, header, types, decode);
    if (ownTransaction) copied = db()->endUpdate() && copied;
    fromFile = source.fromFile();
    if (!copied) return refuse("cannot copy the rows of " + filename);
    return source.readable() || refuse("cannot read " + filename);
}

bool TsqlCSV::refuse(const std::string& reason) {
    setErr("setname: " + reason);
    return false;
}
