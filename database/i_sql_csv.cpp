#include "database/i_sql_csv.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

#include "database/i_sqlite_definitions.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "platform/text_encoding.h"

namespace {

using Tfields = std::vector<std::string>;

constexpr int textType = 1, integerType = 3, doubleType = 6;

// The lines of the text; a line end after the last line gives no further line.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

char separatorOf(const std::string& firstLine) {
    if (firstLine.find(',') != std::string::npos) return ',';
    if (firstLine.find('\t') != std::string::npos) return '\t';
    return ' ';
}

// The fields of a line: quotes open and close stretches in which the separator is text,
// and a closing quote followed by another gives one quote.
Tfields splitLine(const std::string& line, char separator) {
    Tfields fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The value after leading blanks is a whole decimal number with the point: optional sign,
// digits and fraction, optional exponent.
bool readNumber(const std::string& value, double& d) {
    const std::size_t start = value.find_first_not_of(' ');
    if (start == std::string::npos || !isSqlNumber(value.substr(start))) return false;
    const std::size_t from = start + (value[start] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(value.data() + from, value.data() + value.size(), d);
    return ec == std::errc() && end == value.data() + value.size() && std::isfinite(d);
}

bool isWhole(double d) { return d == std::floor(d) && d >= INT_MIN && d <= INT_MAX; }

// The column types the values of the data lines allow.
std::vector<int> columnTypes(const std::vector<Tfields>& rows, std::size_t columns) {
    std::vector<int> types(columns, integerType);
    for (const Tfields& row : rows) {
        for (std::size_t c = 0; c < columns; ++c) {
            if (types[c] == textType) continue;
            double d = 0;
            if (c >= row.size() || !readNumber(row[c], d))
                types[c] = textType;
            else if (!isWhole(d))
                types[c] = doubleType;
        }
    }
    return types;
}

bool isHeader(const Tfields& names) {
    TStringList seen;
    for (const std::string& name : names) {
        if (name.empty() || seen.indexOf(name) >= 0) return false;
        seen.add(name);
    }
    return true;
}

// In double quotes, inner quotes doubled, when it holds a blank, a tab, the separator or a
// quote (so that a first line without a comma never reads as split at blanks or tabs), or
// starts with what would read as a byte-order mark.
std::string csvField(const std::string& text) {
    if (text.find_first_of(" \t\",") == std::string::npos && text.rfind("\xEF\xBB\xBF", 0) != 0) return text;
    return "\"" + replaceAll(text, "\"", "\"\"") + "\"";
}

std::string cellText(TLiteColumn& column) {
    return column.kind() == doubleType ? exactDoubleText(column.getd()) : column.text(u'.');
}

}  // namespace

TsqlCSV::~TsqlCSV() { UpdateOriginal(); }

bool TsqlCSV::setname(const std::string& filename) {
    fname = filename;
    std::string bytes;
    if (!plat::readFileBytes(filename, bytes)) {
        setErr("setname: cannot read " + filename);
        return false;
    }
    std::string text = plat::decodeText(bytes);
    std::erase(text, '\0');  // no text of the database holds one
    const std::vector<std::string> lines = textLines(text);
    ch = separatorOf(lines.empty() ? std::string() : lines.front());
    std::vector<Tfields> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) rows.push_back(splitLine(line, ch));
    if (rows.empty()) rows.emplace_back(1);
    const Tfields first = rows.front();
    const bool header = !lines.empty() && isHeader(first);
    if (header) rows.erase(rows.begin());
    if (lines.empty()) rows.clear();
    const std::vector<int> types = columnTypes(rows, first.size());
    TtempCopy::Tfields fields;
    for (std::size_t c = 0; c < first.size(); ++c)
        fields.emplace_back(header ? first[c] : std::to_string(c + 1), types[c]);
    if (!copy.makeTable("original", fields)) {
        setErr("setname: cannot make the copy of " + filename);
        return false;
    }
    const bool ownTransaction = db()->beginUpdate();
    {
        TrowAppender append(*db(), "original", static_cast<int>(first.size()));
        for (const Tfields& row : rows) {
            for (std::size_t c = 0; c < first.size(); ++c) {
                const int col = static_cast<int>(c);
                const std::string value = c < row.size() ? row[c] : std::string();
                double d = 0;
                if (types[c] == textType)
                    append.text(col, value);
                else if (readNumber(value, d) && types[c] == integerType)
                    append.whole(col, static_cast<int>(d));
                else
                    append.real(col, d);
            }
            append.append();
        }
    }
    if (ownTransaction) db()->endUpdate();
    lt()->refreshIDs();
    return true;
}

bool TsqlCSV::UpdateOriginal() {
    if (!changed || fname.empty() || !lt()) return true;
    if (!copy.writeWhole([&](TliteRead& cursor) { return savetofile(cursor, fname); })) return false;
    changed = false;
    return true;
}

bool TsqlCSV::savetofile(TliteRead& cursor, const std::string& filename, const TStringList& colList,
                         const std::string& wherestr) {
    ch = ',';
    std::vector<int> written;
    std::string csv;
    for (int i = 0; i < cursor.columnCount(); ++i) {
        const TLiteColumn& column = *cursor.columns()[static_cast<std::size_t>(i)];
        if (column.kind() == 15 || (!colList.empty() && colList.indexOf(column.name) < 0)) continue;
        csv += (written.empty() ? "" : ",") + csvField(column.name);
        written.push_back(i);
    }
    csv += "\r\n";
    if (cursor.StartRead(wherestr)) {
        while (cursor.nextRow()) {
            for (std::size_t i = 0; i < written.size(); ++i)
                csv += (i ? "," : "") + csvField(cellText(cursor.getItem(written[i])));
            csv += "\r\n";
        }
    }
    if (os->WriteTextFile(filename, csv)) return true;
    setErr("savetofile: " + filename);
    reportError(*this, "savetofile: cannot write " + filename);
    return false;
}
