/*
 * Carries out the attribute commands of macros on a layer, reading their parameters from
 * "key=value" lines. doAttribute picks the operation by code: inheriting values from polygons,
 * adding or deleting columns, setting values, or selecting by criteria. importAttributes joins
 * values from another layer or a table, matching an internal link column with an external one,
 * while exportAttributes writes a file. The joins share one pattern: find the link columns, pair
 * source columns with the layer's own, pad each object's values, then copy the matched rows.
 */
#include "vector_tools/p_attributeMacro.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/i_sql_core.h"
#include "database/i_sql_gob.h"
#include "foundation/i_base_os.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_attributeCsv.h"
#include "vector_tools/p_vecAct.h"

namespace {

// The value's items between ";".
TStringList splitAtSemicolons(std::string value) {
    TStringList items;
    while (!value.empty()) items.add(Tos::GetnextEx(value, ';'));
    return items;
}

// The lines' keys and values split at their first "=", those of the given keys left out.
std::vector<std::pair<std::string, std::string>> namedLines(const TStringList& list) {
    // The lines keep their order, which setValues depends on.
    std::vector<std::pair<std::string, std::string>> lines;
    for (int i = 0; i < list.count(); ++i) {
        const std::string& line = list[i];
        const std::size_t eq = line.find('=');
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c". A line without one
        // becomes a key with an empty value; the test is needed because npos + 1 would wrap to 0
        // and repeat the line as its value.
        const std::string key = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (key == "filename" || key == "command" || key == "target") continue;
        lines.emplace_back(key, value);
    }
    return lines;
}

int columnOf(const TgobArray& g, const std::string& name) {
    return g.columns() ? g.columns()->indexOf(name) : -1;
}

void padValues(const TgobArray& g, Tgob& gob) {
    // An object may hold fewer values than the layer has columns. The loop appends empty ones
    // until the counts agree, and relies on setcol at the index just past the end to lengthen the
    // list by one.
    const int count = g.columns() ? g.columns()->count() : 0;
    while (gob.dataList.count() < count) gob.setcol(gob.dataList.count(), "");
}

// The value of column col of an object; empty past its list.
std::string valueAt(const Tgob& gob, int col) { return col < gob.dataList.count() ? gob.getcol(col) : std::string(); }

// g's column of the name typed as ftType: added when missing, else retyped.
int typedColumn(TgobArray& g, const std::string& name, int ftType) {
    const int col = columnOf(g, name);
    if (col < 0) return g.addColumn(name, "", ftType);
    g.getColumns().getitem(col)->settype(ftType);
    return col;
}

// Inherit (44): each object takes the listed values of the first source polygon holding its
// label point; without a list, the objects so placed are selected.
void inherit(TgobArray& g, const TStringList& list) {
    TgobArray source;
    // A source that cannot be read ends the command before the layer is touched.
    if (!readDra(source, Tos::ReadS(&list, "source", ""))) return;
    const TStringList wanted = splitAtSemicolons(Tos::ReadS(&list, "attributes", ""));
    std::vector<std::string> names;
    for (int i = 0; i < wanted.count(); ++i) {
        const std::string& name = wanted[i];
        const int from = columnOf(source, name);
        if (from >= 0) {
            // A missing column is added with the source's type; one that exists keeps its own
            // type, unlike in typedColumn.
            if (columnOf(g, name) < 0) g.addColumn(name, "", source.columns()->getitem(from)->datatype());
            names.push_back(name);
        } else if (name == "caption" || name == "style number" || name == "z" || name == "qv_id") {
            names.push_back(name);
        }
    }
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        // Without names the command is a selection, so the old state is cleared for objects that
        // are not placed as well.
        if (names.empty()) gob.state = 0;
        g.getseed(gob);
        // hitPoly is asked only for an object with a label point, which getseed has just tried to
        // supply; a miss leaves its values alone.
        const int hit = gob.hasSeed() ? source.hitPoly(gob.seedx(), gob.seedy()) : -1;
        if (hit < 0) continue;
        const Tgob& poly = *source.getItem(hit);
        if (names.empty()) gob.state = 3;
        for (const std::string& name : names) {
            if (name == "caption") gob.setCaption(poly.caption());
            else if (name == "style number") gob.styleNumber = poly.styleNumber;
            else if (name == "z") gob.setZ(poly.z());
            else if (name == "qv_id") gob.setId(poly.id());
            else {
                const int to = columnOf(g, name);
                // Padding comes before setcol because the column may have been added above, after
                // this object's values were stored.
                padValues(g, gob);
                gob.setcol(to, valueAt(poly, columnOf(source, name)));
            }
        }
    }
}

// The field-type code of a type word.
int typeOfWord(const std::string& word) {
    static const std::pair<const char*, int> kTypes[] = {
        {"integer", 3}, {"double", 6}, {"boolean", 5}, {"datetime", 11}};
    for (const auto& [name, code] : kTypes)
        if (word == name) return code;
    // Unknown words, and an empty one, give type 1, the type the CSV writer puts in quotes.
    return 1;
}

void addColumns(TgobArray& g, const TStringList& list) {
    for (const auto& [name, value] : namedLines(list)) {
        // An existing column is left alone, with neither its type nor its values changed.
        if (columnOf(g, name) >= 0) continue;
        // The value is the type word, then optionally the default: "double;0" gives type 6 with
        // default "0", while "integer" gives type 3 with an empty default. Later semicolons stay
        // in the default.
        const std::size_t semicolon = value.find(';');
        const std::string word = value.substr(0, semicolon);
        const std::string fallback = semicolon == std::string::npos ? "" : value.substr(semicolon + 1);
        g.addColumn(name, fallback, typeOfWord(word));
    }
}

void deleteColumns(TgobArray& g, const TStringList& list) {
    // Only the key counts; the value is ignored. The index is looked up anew for each name, so an
    // earlier deletion cannot leave a stale one.
    for (const auto& [name, value] : namedLines(list))
        if (const int col = columnOf(g, name); col >= 0) g.DeleteColumn(col);
}

void setValues(TgobArray& g, const TStringList& list) {
    TsqlGobSearch search;
    search.setG(&g);
    std::string where;
    for (const auto& [name, value] : namedLines(list)) {
        // A criteria line governs the assignments after it until the next one, so the order of
        // lines matters. Assignments before the first are passed on with empty criteria.
        if (name == "criteria") {
            where = value;
            continue;
        }
        // Invalid criteria skip the assignments under them, but the loop goes on, so a later valid
        // criteria line takes effect again.
        if (!where.empty() && !search.ValidWhere(where)) continue;
        search.setValues(name, value, where);
    }
}

bool select(TgobArray& g, const TStringList& list) {
    TsqlGobSearch search;
    search.setG(&g);
    const std::string where = Tos::ReadS(&list, "criteria", "");
    // The criteria are checked before the search is run; if either step fails, no object's state
    // is changed.
    if (!search.ValidWhere(where) || !search.search(where)) return false;
    // Found objects are marked with state 3 while the others keep their state, so the result adds
    // to an earlier selection. An index outside the layer is passed over.
    for (int i = 0; i < search.getcount(); ++i)
        if (const int index = search.getIndex(i); index >= 0 && index < g.getcount()) g.getItem(index)->state = 3;
    return search.getcount() > 0;
}

bool isVectorSource(int type) {
    static const int kTypes[] = {1, 6, 7, 8, 73, 125, 146, 182, 187};
    for (const int t : kTypes)
        if (t == type) return true;
    return false;
}

bool isTableSource(int type) {
    static const int kTypes[] = {15, 16, 163, 24, 162, 27};
    for (const int t : kTypes)
        if (t == type) return true;
    return false;
}

// Which of the source's column names may be copied.
struct Tusable {
    std::string internalLink;
    TStringList wanted;  // empty: every column
    bool operator()(const std::string& name) const {
        // The internal link is left out even when it is listed, because copying into it would
        // overwrite the keys the rows are matched by.
        return !Tos::StrEqual(name, internalLink) && (wanted.count() == 0 || wanted.indexOf(name) >= 0);
    }
};

bool importFromLayer(TgobArray& g, const std::string& file, const Tusable& usable, const std::string& external) {
    TgobArray source;
    vecActor().ImportFile(source, file);
    const int ownLink = columnOf(g, usable.internalLink), theirLink = columnOf(source, external);
    // Tested before any column is added or retyped, so a missing link leaves the layer as it was.
    // It also ensures that source.columns() exists for the loop below.
    if (ownLink < 0 || theirLink < 0) return false;
    std::vector<std::pair<int, int>> pairs;  // source column, g column
    for (int c = 0; c < source.columns()->count(); ++c) {
        const Tcolumn& column = *source.columns()->getitem(c);
        // The pairs are settled once, before the objects are visited, so columns are added first
        // and the padding below then covers them.
        if (usable(column.name)) pairs.emplace_back(c, typedColumn(g, column.name, column.datatype()));
    }
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        padValues(g, gob);
        const int found = source.FindFromDataValue(theirLink, gob.getcol(ownLink));
        // An object without a match keeps its values; only the padding was added.
        if (found < 0) continue;
        for (const auto& [from, to] : pairs) gob.setcol(to, valueAt(*source.getItem(found), from));
    }
    return true;
}

void importFromTable(TgobArray& g, const std::string& file, const Tusable& usable, const TStringList& list) {
    const int ownLink = columnOf(g, usable.internalLink);
    if (ownLink < 0) return;
    TsqlCore core;
    core.setname(file);
    // The table is chosen before fields, types and index are read, since those steps refer to the
    // table in use.
    if (const std::string table = Tos::ReadS(&list, "table", ""); !table.empty()) core.settable(table);
    const int key = core.fields().indexOf(Tos::ReadS(&list, "external link", ""));
    if (key < 0) return;
    core.makeIndex(key);
    std::unordered_map<std::string, int> rowOf;
    // Filled from the last row to the first so that the first of several equal keys wins: with
    // keys A, B, A, the entry for A is set to row 2 and then overwritten with row 0.
    for (int row = core.rowindex().count() - 1; row >= 0; --row) rowOf[core.rowindex()[row]] = row;
    std::vector<std::pair<int, int>> pairs;  // field, g column
    for (int f = 0; f < core.fields().count(); ++f)
        if (usable(core.fields()[f])) pairs.emplace_back(f, typedColumn(g, core.fields()[f], core.getFieldType(f)));
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& gob = *g.getItem(i);
        padValues(g, gob);
        // Keys are compared as exact text, so "007" does not match "7". An object whose key is not
        // found, or whose row cannot be reached, keeps its values.
        const auto it = rowOf.find(gob.getcol(ownLink));
        if (it == rowOf.end() || !core.GoToRow(it->second)) continue;
        for (const auto& [from, to] : pairs) gob.setcol(to, core.getcol(from));
    }
}

}  // namespace

// Only the selection (58) reports a result, true when something was found. The other codes return
// false even after changing the layer, so false does not mean failure.
bool doAttribute(int code, TgobArray& g, const TStringList& list) {
    switch (code) {
        case 44: inherit(g, list); return false;
        case 55: addColumns(g, list); return false;
        case 56: deleteColumns(g, list); return false;
        case 57: setValues(g, list); return false;
        case 58: return select(g, list);
        default: return false;
    }
}

bool importAttributes(TgobArray& g, const TStringList& list) {
    const std::string file = Tos::ReadS(&list, "source", "");
    // An empty or missing source is refused before anything is looked up.
    if (file.empty() || !os->FileExists(file)) return false;
    Tusable usable{Tos::ReadS(&list, "internal link", ""), {}};
    // Without an attributes line, wanted stays empty, which Tusable takes as every column.
    if (const std::string names = Tos::ReadS(&list, "attributes", ""); !names.empty())
        usable.wanted = splitAtSemicolons(names);
    const int type = os->getFileType(file);
    // Only the layer import passes on its result, false for a missing link column; past this point
    // the return is true whatever the table import did.
    if (isVectorSource(type)) return importFromLayer(g, file, usable, Tos::ReadS(&list, "external link", ""));
    if (isTableSource(type)) importFromTable(g, file, usable, list);
    return true;
}

bool exportAttributes(TgobArray& g, const TStringList& list) {
    const std::string target = Tos::ReadS(&list, "target", "");
    // The target's folder must already exist; it is not created here.
    if (target.empty() || !os->DirectoryExists(Tos::ExtractFilePath(target))) return false;
    const std::string names = Tos::ReadS(&list, "attributes", "");
    // Without a list of names the layer's own export does the work, and the CSV writer is used
    // only for a chosen set.
    if (names.empty()) return g.SaveAttributes(target, true, false);
    using F = TattributeCsv;
    static const std::vector<F::Trow> kRows = {
        {"object type", {F::objectType}}, {"caption", {F::caption}}, {"style number", {F::styleNumber}},
        {"area", {F::area}},              {"hectares", {F::hectares}}, {"length", {F::length}},
        {"seed x", {F::seedX}},           {"seed y", {F::seedY}}};
    // A listed name that is neither a row's option nor a column of the layer chooses nothing and
    // is passed over without a message.
    return TattributeCsv(g, splitAtSemicolons(names), kRows).write(g, target);
}
