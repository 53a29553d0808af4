// The cursor's table written as a CSV file: UTF-8, numbers with a point (reals exact), text and names in
// double quotes with inner quotes doubled, blob columns left out. The file is replaced
// whole or not at all.
#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"

namespace {

std::string quoted(const std::string& text) { return "\"" + replaceAll(text, "\"", "\"\"") + "\""; }

}  // namespace

bool TliteRead::SaveAsCSV(const std::string& filename, const std::string& wherestr, const TStringList& columnsWanted) {
    std::vector<int> written;
    std::string csv;
    for (int i = 0; i < columnCount(); ++i) {
        const TLiteColumn& column = *fcols[static_cast<std::size_t>(i)];
        if (column.storageKind() == 15 || (!columnsWanted.empty() && columnsWanted.indexOf(column.name) < 0)) continue;
        csv += (written.empty() ? "" : ",") + quoted(column.name);
        written.push_back(i);
    }
    csv += "\r\n";
    if (StartRead(wherestr)) {
        while (nextRow()) {
            for (std::size_t i = 0; i < written.size(); ++i) {
                TLiteColumn& column = getItem(written[i]);
                const std::string value = column.storageKind() == 6 ? exactDoubleText(column.getd()) : column.text(u'.');
                csv += (i ? "," : "") + (column.storageKind() == 1 ? quoted(value) : value);
            }
            csv += "\r\n";
        }
    }
    if (os->WriteTextFile(filename, csv)) return true;
    setErr("SaveAsCSV: " + filename);
    reportError(*this, "SaveAsCSV: cannot write " + filename);
    return false;
}
