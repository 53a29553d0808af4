#include "database/i_sql_csv.h"

#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"

namespace {

constexpr int doubleType = 6;

// In double quotes, inner quotes doubled, when it holds a blank, a tab, the separator or a
// quote (so that a first line without a comma never reads as split at blanks or tabs), or
// starts with what would read as a byte-order mark.
std::string csvField(const std::string& text) {
    if (text.find_first_of(" \t\",") == std::string::npos && text.rfind("\xEF\xBB\xBF", 0) != 0) return text;
    return "\"" + replaceAll(text, "\"", "\"\"") + "\"";
}

std::string cellText(TLiteColumn& column) {
    return column.storageKind() == doubleType ? exactDoubleText(column.getd()) : column.text(u'.');
}

}  // namespace

TsqlCSV::~TsqlCSV() { UpdateOriginal(); }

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
        if (column.storageKind() == 15 || (!colList.empty() && colList.indexOf(column.name) < 0)) continue;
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
