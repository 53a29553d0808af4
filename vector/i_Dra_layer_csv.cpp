// The layer's attribute table as CSV.
#include "foundation/i_base_os.h"
#include "vector/i_Data_csv.h"
#include "vector/i_Dra_layer.h"

namespace {

// Writes one header line and one line per object, each made of an optional fixed part and the
// column values in list order. SaveAttributes builds header and rows under the same two
// conditions, so their fields line up. Lines go to a TcsvFile, and only a successful commit after
// the last one gives true; each failure sets an error text first.
const char* const kIntrinsicHeader = "object type,caption,area,length,style number";

// Type, caption, area, length and style number.
std::string intrinsicPart(Tgob& g) {
    const int type = g.obType();
    // Other types get an empty quoted caption; area is measured only for type 6 and length for
    // types 2 and 6, with 0 elsewhere, so every row keeps its five leading fields.
    const bool known = type == 1 || type == 2 || type == 6 || type == 20;
    const std::string caption = known ? csvQuoted(Tos::Bartext(g.caption())) : csvQuoted("");
    const std::string area = type == 6 ? Tos::DoubleToStrUK(g.area(), 2) : "0";
    const std::string length = type == 2 || type == 6 ? Tos::DoubleToStrUK(g.lineLength(), 2) : "0";
    return typeWord(type) + "," + caption + "," + area + "," + length + "," + std::to_string(g.styleNumber);
}

// The values in column order; text values always quoted, others when they must be.
std::string columnPart(const Tgob& g, const Tcolumns& columns) {
    std::string line;
    for (int i = 0; i < columns.count(); ++i) {
        if (i > 0) line += ',';
        const std::string value = g.getcol(i);
        line += columns.getitem(i)->datatype() == 1 ? csvQuoted(value) : csvField(value);
    }
    return line;
}

}  // namespace

bool TgobArray::SaveAttributes(const std::string& csvFile, bool includeIntrinsicAttributes, bool onlyselected) {
    const bool hasColumns = fcolumns && fcolumns->count() > 0;
    if (!hasColumns && !includeIntrinsicAttributes) {
        setErr("SaveAttributes: the layer has no columns");
        return false;
    }
    TcsvFile csv;
    if (!csv.open(csvFile)) {
        setErr("SaveAttributes: " + csvFile + " could not be created");
        return false;
    }
    std::string header = includeIntrinsicAttributes ? kIntrinsicHeader : "";
    // hasColumns guards fcolumns, which may be none when only the intrinsic fields are wanted.
    for (int i = 0; hasColumns && i < fcolumns->count(); ++i) {
        if (!header.empty()) header += ',';
        header += csvQuoted(fcolumns->getName(i));
    }
    csv.addLine(header);
    for (Tgob* g : a) {
        if (!g || (onlyselected && g->state != 3)) continue;
        std::string line = includeIntrinsicAttributes ? intrinsicPart(*g) : "";
        // Separates the two parts only when both exist, so a row with one part gets no extra empty
        // field.
        if (hasColumns && includeIntrinsicAttributes) line += ',';
        if (hasColumns) line += columnPart(*g, *fcolumns);
        csv.addLine(line);
    }
    if (csv.commit()) return true;
    setErr("SaveAttributes: " + csvFile + " could not be written");
    return false;
}
