// TdataLink: the attribute export with pseudo-columns and external columns, its captions and
// style names as the layer's labels (Tcaptions) and style link give them.
#include <functional>
#include <vector>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "project/p_captions.h"
#include "project/p_dataLink.h"
#include "project/p_styleLink.h"
#include "style/i_style_keywords.h"
#include "vector/i_Dra_layer.h"

namespace {

// A text value in double quotes, line breaks as "|" and inner quotes doubled.
std::string quoted(const std::string& text) {
    std::string value = "\"";
    // Bartext runs first, then quotes are doubled: 5" pipe comes out as "5"" pipe".
    for (const char c : Tos::Bartext(text)) value += c == '"' ? std::string("\"\"") : std::string(1, c);
    return value + "\"";
}

std::string twoDecimals(double value) { return Tos::DoubleToStrUK(value, 2); }

// A column of the object itself: the option names that ask for it, its header and its value.
struct TpseudoColumn {
    // Any one of these names is enough. The header can differ from them: "style name" gives the
    // header "style", while "style" gives "style number".
    std::vector<const char*> options;
    const char* header;
    std::function<std::string(TdataLink& link, Tgob& g)> value;
};

// The label text, without labels the caption.
std::string labelText(TdataLink& link, Tgob& g) { return link.captions ? link.captions->getCaption(g) : g.caption(); }

// The style's name as the layer's style link gives it; empty without one.
std::string styleName(TdataLink& link, Tgob& g) {
    // Labels and their style link may each be absent, and the name is then empty.
    TstyleLink* styles = link.captions ? link.captions->styleLink : nullptr;
    return styles ? styles->getStyleName(g) : std::string();
}

// The order of this table is the order of the columns in the CSV, whatever the order of the
// options. An area of 25000 is written as 2.50 hectares.
const std::vector<TpseudoColumn>& pseudoColumns() {
    static const std::vector<TpseudoColumn> table = {
        {{"qv_id"}, "qv_id", [](TdataLink&, Tgob& g) { return g.id(); }},
        {{"object type"}, "object type", [](TdataLink&, Tgob& g) { return styleKeywords::ObjectName(g.obType()); }},
        {{"caption"}, "caption", [](TdataLink& link, Tgob& g) { return quoted(labelText(link, g)); }},
        {{"stylename", "style name"}, "style", [](TdataLink& link, Tgob& g) { return quoted(styleName(link, g)); }},
        {{"style"}, "style number", [](TdataLink&, Tgob& g) { return std::to_string(g.styleNumber); }},
        {{"area"}, "area", [](TdataLink&, Tgob& g) { return twoDecimals(g.area()); }},
        {{"hectares"}, "hectares", [](TdataLink&, Tgob& g) { return twoDecimals(g.area() / 10000); }},
        {{"length"}, "length", [](TdataLink&, Tgob& g) { return twoDecimals(g.lineLength()); }},
        {{"seed", "xy"}, "x,y",
         [](TdataLink& link, Tgob& g) {
             // getseed is called before the seed coordinates are read. This one entry fills two
             // CSV columns: its header and its value each hold one bare comma, so quoting either
             // would shift the columns after it.
             link.fg->getseed(g);
             return twoDecimals(g.seedx()) + "," + twoDecimals(g.seedy());
         }},
        {{"z"}, "z", [](TdataLink&, Tgob& g) { return twoDecimals(g.z()); }},
    };
    return table;
}

bool hasColumn(const TgobArray& layer, const std::string& name) {
    return layer.columns() && layer.columns()->indexOf(name) >= 0;
}

// The pseudo-columns the options ask for whose names the layer has no column of.
std::vector<const TpseudoColumn*> wantedPseudoColumns(const TgobArray& layer, const TStringList& options) {
    std::vector<const TpseudoColumn*> wanted;
    for (const TpseudoColumn& column : pseudoColumns()) {
        for (const char* option : column.options) {
            // A layer column with the option's name takes precedence and is exported as an
            // attribute, which keeps it from appearing twice.
            if (options.indexOf(option) >= 0 && !hasColumn(layer, option)) {
                wanted.push_back(&column);
                // One match is enough; without the break, asking for both "seed" and "xy" would
                // write the coordinates twice.
                break;
            }
        }
    }
    return wanted;
}

}  // namespace

bool TdataLink::saveAttributes(const std::string& csvfile, const TStringList* options, bool selectedOnly) {
    if (!fg) return false;
    // Without options the layer writes the file itself and the external table is not touched.
    if (!options || options->empty()) return fg->SaveAttributes(csvfile, true, selectedOnly);
    const std::vector<const TpseudoColumn*> pseudo = wantedPseudoColumns(*fg, *options);
    std::vector<int> attributes;
    for (int col = 0; fg->columns() && col < fg->columns()->count(); ++col)
        if (options->indexOf(fg->columns()->getName(col)) >= 0) attributes.push_back(col);
    std::vector<int> external;
    // The prefix keeps table fields apart from layer columns of the same name: "external:owner"
    // asks for the table's owner field, though its header is just owner.
    for (int col = 0; col < sc->fields().count(); ++col)
        if (options->indexOf("external:" + sc->fields()[col]) >= 0) external.push_back(col);

    std::vector<std::string> header;
    for (const TpseudoColumn* column : pseudo) header.emplace_back(column->header);
    for (const int col : attributes) header.push_back(fg->columns()->getName(col));
    for (const int col : external) header.push_back(sc->fields()[col]);
    std::string text;
    // Joins the values as they are, so text has to be quoted before it gets here.
    const auto addLine = [&text](const std::vector<std::string>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + values[i];
        text += "\r\n";
    };
    // Header and object lines both go pseudo-columns, attributes, external columns; a change of
    // order in one has to be made in the other.
    addLine(header);

    for (int i = 0; i < fg->getcount(); ++i) {
        Tgob& g = *fg->getItem(i);
        if (selectedOnly && g.state != 3) continue;
        std::vector<std::string> values;
        for (const TpseudoColumn* column : pseudo) values.push_back(column->value(*this, g));
        for (const int col : attributes) {
            // Inside this loop the flag hides the CSV string that is also called text.
            const bool text = fg->columns()->getitem(col)->datatype() == 1;
            values.push_back(text ? quoted(g.getcol(col)) : g.getcol(col));
        }
        // getRow is called only when external columns are wanted, because it commits a pending
        // edit, moves the table and, with allownew set, adds a row for an object that has none.
        const bool row = !external.empty() && getRow(&g);
        for (const int col : external) {
            // An object without a row still gets an empty value for each external column, so its
            // line stays as long as the header.
            const std::string value = row ? getValue(col) : std::string();
            values.push_back(sc->getFieldType(col) == 1 ? quoted(value) : value);
        }
        addLine(values);
    }
    // The whole file is built in memory and written in one call at the end.
    return os->WriteTextFile(csvfile, text);
}
