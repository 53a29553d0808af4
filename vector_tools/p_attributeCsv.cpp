/*
 * Writes a layer's objects as CSV, one line an object under a header line. The constructor settles
 * the selection once: flags for the standard fields and indexes for the layer's columns. header
 * and line both walk the flags first and the indexes second, which keeps names and values aligned.
 * Because the indexes refer to the layer given to the constructor, write needs that same layer
 * with its columns unchanged.
 */
#include "vector_tools/p_attributeCsv.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "style/i_style_keywords.h"
#include "vector/i_Dra_layer.h"

namespace {

// Indexed by Tfield, as are chosen_ and the values in line, so the three must keep the order of
// the enum.
constexpr const char* kHeaders[TattributeCsv::fieldCount] = {"object type", "caption", "style number", "area",
                                                             "hectares",    "length",  "x",            "y"};

std::string quoted(const std::string& s) {
    std::string out = "\"";
    // The text 5" pipe comes out as "5"" pipe".
    for (const char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string headerName(const std::string& name) {
    return name.find_first_of(",\"") == std::string::npos ? name : quoted(name);
}

std::string twoDecimals(double value) { return Tos::DoubleToStrUK(value, 2); }

}  // namespace

TattributeCsv::TattributeCsv(const TgobArray& g, const TStringList& options, const std::vector<Trow>& rows) {
    const Tcolumns* columns = g.columns();
    const auto isColumn = [&](const std::string& name) { return columns && columns->indexOf(name) >= 0; };
    // Several options may set the same field; it is still written once, and the order of the
    // options has no effect.
    for (const Trow& row : rows)
        if (options.indexOf(row.option) >= 0 && !isColumn(row.option))
            for (const Tfield f : row.fields) chosen_[f] = true;
    for (int c = 0; columns && c < columns->count(); ++c)
        if (options.indexOf(columns->getName(c)) >= 0) columns_.push_back(c);
}

std::string TattributeCsv::header(const TgobArray& g) const {
    std::string text;
    const auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
    for (int f = 0; f < fieldCount; ++f)
        if (chosen_[f]) add(kHeaders[f]);
    for (const int c : columns_) add(headerName(g.columns()->getName(c)));
    return text;
}

std::string TattributeCsv::line(TgobArray& g, int index) const {
    Tgob& gob = *g.getItem(index);
    const bool polygon = gob.obType() == 6;
    const double area = polygon ? std::fabs(gob.area()) : 0;
    // The label point is worked out only when x or y is wanted, and before the values below read
    // it; an object without one gives 0.00.
    if (chosen_[seedX] || chosen_[seedY]) g.getseed(gob);
    std::string text;
    const auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
    // The values are made for the whole set of fields and filtered afterwards. An area of 25000
    // gives 2.50 hectares; object types other than 6 have area 0, and types other than 2 and 6
    // have length 0.
    const std::string values[fieldCount] = {styleKeywords::ObjectName(gob.obType()),
                                            quoted(Tos::Bartext(gob.caption())),
                                            std::to_string(gob.styleNumber),
                                            twoDecimals(area),
                                            twoDecimals(area / 10000),
                                            twoDecimals(gob.obType() == 2 || polygon ? gob.lineLength() : 0),
                                            twoDecimals(gob.hasSeed() ? gob.seedx() : 0),
                                            twoDecimals(gob.hasSeed() ? gob.seedy() : 0)};
    for (int f = 0; f < fieldCount; ++f)
        if (chosen_[f]) add(values[f]);
    for (const int c : columns_) {
        // An object's value list may be shorter than the layer's columns; the missing values are
        // written as empty.
        const std::string value = c < gob.dataList.count() ? gob.getcol(c) : std::string();
        add(g.columns()->getitem(c)->datatype() == 1 ? quoted(value) : value);
    }
    return text;
}

bool TattributeCsv::write(TgobArray& g, const std::string& file) const {
    TStringList lines;
    lines.add(header(g));
    // The whole text is gathered in memory and written in one go, so nothing reaches the file
    // before the last object is done.
    for (int i = 0; i < g.getcount(); ++i) lines.add(line(g, i));
    return os->WriteTextFile(file, lines.text());
}
