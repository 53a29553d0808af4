// The style table: a set's styles as comma-separated rows, one column per property key.
#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "style/i_style.h"
#include "style/i_style_linekeys.h"
#include "style/i_styleset.h"

namespace {

// An empty obtypes selects every style.
bool exported(const std::vector<int>& obtypes, const Tstylerec& rec) {
    return obtypes.empty() || std::find(obtypes.begin(), obtypes.end(), rec.obType) != obtypes.end();
}

// Every key of the exported styles' lines once, as first met, sorted in any letter case.
TStringList columnsOf(Tstylesetrec& ssr, const std::vector<int>& obtypes) {
    TStringList columns;
    TlineKeys seen;
    seen.addLine("type=");  // the type has a column of its own
    for (int i = 0; i < ssr.getcount(); ++i) {
        const Tstylerec& rec = *ssr.getrec(i);
        if (!exported(obtypes, rec)) continue;
        for (int j = 0; j < rec.a.count(); ++j) {
            const std::string& line = rec.a[j];
            // The test for '=' comes first, so a line without one neither makes a column nor marks
            // a key as seen.
            if (line.find('=') != std::string::npos && seen.addIfNew(line)) columns.add(Tos::Trim(nameOfLine(line)));
        }
    }
    columns.sort();
    return columns;
}

}  // namespace

void TstyleMan::setProgress(double value) {
    // The value is a share of 1, rounded to a whole percent: 0.256 gives 26.
    setpercent(static_cast<int>(std::lround(value * 100)));
    if (onPercent) onPercent(this);
}

bool TstyleMan::ExportStyles(Tstylesetrec& ssr, const std::string& filename, const std::vector<int>& obtypes) {
    // The columns are gathered over the exported styles before any row is made, so each row has as
    // many fields as the header, which importStyles demands.
    const TStringList columns = columnsOf(ssr, obtypes);
    TStringList fields, table;
    fields.add("id");
    fields.add("type");
    for (int k = 0; k < columns.count(); ++k) fields.add(columns[k]);
    table.add(fields.commaText());
    for (int i = 0; i < ssr.getcount(); ++i) {
        // Skipped styles count too: at i = 50 of 200 this reports 25. With no styles the loop body
        // never runs, so nothing is divided by zero.
        setProgress(static_cast<double>(i) / ssr.getcount());
        os->ClearNull();
        const Tstylerec& rec = *ssr.getrec(i);
        if (!exported(obtypes, rec)) continue;
        fields.clear();
        fields.add(ssr.list[i]);
        fields.add(ObjectName(rec.obType));
        // A style without the key gives an empty field, which keeps the later columns in place and
        // which importStyles turns into no line.
        for (int k = 0; k < columns.count(); ++k) fields.add(Tos::ReadS(&rec.a, columns[k], ""));
        table.add(fields.commaText());
    }
    const bool written = os->WriteTextFile(filename, table.text());
    setProgress(0);
    if (!written) setErr("not written: " + filename);
    return written;
}
