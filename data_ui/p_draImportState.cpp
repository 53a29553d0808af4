/*
 * Joins the rows of a data table to the objects of a drawing and writes the drawing back over its
 * own file. A drawing and a data source are set first, in either order; then come the table, the
 * ticked fields and the way of matching, by position or by a link value compared on both sides.
 * File data is read from a private temporary copy, which is kept until other data is set or the
 * object is destroyed. The import changes the drawing in memory and writes it once, at the end.
 */
#include "data_ui/p_draImportState.h"

#include <filesystem>
#include <random>
#include <unordered_map>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "platform/text_case.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMssql = 137;
constexpr int kMysql = 138;

bool isServer(int ftype) { return ftype == kMssql || ftype == kMysql; }

bool plainAscii(const std::string& s) {
    // The bytes are taken as unsigned; as signed characters those from 0x80 up would be negative
    // and pass for ASCII.
    for (const unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// A copy of the file in the user's temporary folder under a name of its own, with the
// file's extension; empty when it could not be made.
std::string privateCopy(const std::string& file) {
    const fs::path source(file);
    std::random_device seed;
    std::mt19937_64 pick(seed());
    std::error_code ec;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path target =
            fs::path(os->tempdir()) / ("data import " + std::to_string(pick() % 100000000) + source.extension().string());
        // With no copy option an existing target is an error and is not overwritten. Only that
        // error leads to another name; any other gives up at once.
        if (fs::copy_file(source, target, fs::copy_options::none, ec)) return target.string();
        if (ec != std::errc::file_exists) return {};
    }
    return {};
}

}  // namespace

// Folds case so that "ab12" finds "AB12". Both sides of the join must go through it, or equal keys
// would miss each other.
std::string importKey(const std::string& value) {
    return plainAscii(value) ? upperAscii(value) : plat::upperCase(value);
}

TdraImportState::TdraImportState(int ftype) : fftype(ftype) {}

TdraImportState::~TdraImportState() { dropData(); }

bool TdraImportState::fail(const std::string& text) {
    reportError(text);
    return false;
}

// ------ the drawing ------

bool TdraImportState::setDrawing(const std::string& file) {
    // Read into a fresh object, so a failure leaves the earlier drawing, its path and its links in
    // place.
    auto reader = std::make_unique<TreadDra>();
    if (!readDraWhole(*reader, *reader, file)) return fail(os->wd("data", "The drawing could not be read") + ": " + file);
    dra = std::move(reader);
    drafile = file;
    draLinks = {{os->wd("data", "caption"), TdraKey::caption}, {os->wd("data", "style number"), TdraKey::style}};
    if (showQV3id) draLinks.push_back({os->wd("data", "QV3 object ID"), TdraKey::id});
    if (const Tcolumns* cols = dra->columns())
        for (int i = 0; i < cols->count(); ++i) draLinks.push_back({cols->getName(i), TdraKey::column});
    draID = "$CAPTION";
    return true;
}

// A built-in link is stored as a name starting with "$", a column under its own name; run and
// keyOf tell them apart by that.
void TdraImportState::chooseDrawingLink(int index) {
    if (index < 0 || index >= static_cast<int>(draLinks.size())) return;
    switch (draLinks[static_cast<std::size_t>(index)].key) {
        case TdraKey::caption: draID = "$CAPTION"; break;
        case TdraKey::style: draID = "$STYLE"; break;
        case TdraKey::id: draID = "$ID"; break;
        case TdraKey::column: draID = draLinks[static_cast<std::size_t>(index)].caption; break;
    }
}

// ------ the data ------

void TdraImportState::dropData() {
    // The reader is released before its copy is deleted, since Windows may refuse to remove a file
    // that is still open.
    sc.reset();
    fieldNames.clear();
    flist.clear();
    if (!fcopy.empty()) {
        std::error_code ec;
        fs::remove(fcopy, ec);
        fcopy.clear();
    }
}

// Earlier data is dropped before the new is tried, so a failure leaves none, though the new name
// is kept. Server databases are opened by name, without a copy.
bool TdraImportState::setDataFile(const std::string& file) {
    dropData();
    fdataFile = file;
    std::string opened = file;
    if (!isServer(fftype)) {
        fcopy = privateCopy(file);
        if (fcopy.empty()) return fail(os->wd("data", "The data file could not be copied") + ": " + file);
        opened = fcopy;
    }
    sc = std::make_unique<TsqlCore>();
    sc->setname(opened);
    if (!sc->valid()) {
        dropData();
        return fail(os->wd("data", "The data file could not be opened") + ": " + file);
    }
    chooseTable(0);
    return true;
}

bool TdraImportState::hasData() const { return sc && sc->valid(); }

const TStringList& TdraImportState::tables() const {
    static const TStringList none;
    return sc ? sc->tables() : none;
}

// With several tables one is set when it differs from the current one; a single table is set only
// when none is current. The fields are taken anew in either case, which ticks them all and returns
// the link to column 0.
void TdraImportState::chooseTable(int index) {
    if (!sc) return;
    const TStringList& names = sc->tables();
    if (index >= 0 && index < names.count() && names.count() > 1 && names[index] != sc->table())
        sc->settable(names[index]);
    else if (index >= 0 && index < names.count() && sc->table().empty())
        sc->settable(names[index]);
    takeFields();
}

std::string TdraImportState::tableName() const {
    if (sc && !sc->table().empty()) return sc->table();
    return Tos::ExtractFileName(fdataFile);
}

// Needs sc, which chooseTable has tested. Both lists follow the source's column order, so an index
// into them is also its column number.
void TdraImportState::takeFields() {
    fieldNames.clear();
    flist.clear();
    const TStringList& names = sc->fields();
    for (int i = 0; i < names.count(); ++i) {
        fieldNames.push_back(names[i]);
        flist.push_back({names[i], sc->getFieldType(i), true});
    }
    dataCol = 0;
    dataID = fieldNames.empty() ? std::string() : fieldNames.front();
}

void TdraImportState::chooseDataLink(int index) {
    if (index < 0 || index >= static_cast<int>(fieldNames.size())) return;
    dataCol = index;
    dataID = fieldNames[static_cast<std::size_t>(index)];
}

// ------ the fields ------

void TdraImportState::tick(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(flist.size())) flist[static_cast<std::size_t>(index)].ticked = on;
}

void TdraImportState::tickAll(bool on) {
    for (TimportField& f : flist) f.ticked = on;
}

// An empty list gives false here and in canDeselectAll.
bool TdraImportState::canSelectAll() const {
    for (const TimportField& f : flist)
        if (!f.ticked) return true;
    return false;
}

bool TdraImportState::canDeselectAll() const {
    for (const TimportField& f : flist)
        if (f.ticked) return true;
    return false;
}

// ------ the import ------

void TdraImportState::addColumns() {
    for (const TimportField& f : flist) {
        // These two names go to the object's own caption and style number in takeRow, so they get
        // no column. A column the drawing already has is reused and its values are overwritten.
        if (!f.ticked || f.name == "Caption" || f.name == "Style number") continue;
        if (dra->getColumns().indexOf(f.name) < 0) dra->addColumn(f.name, "", f.type);
    }
}

// An empty result means the object has no key, and run passes it over.
std::string TdraImportState::keyOf(int object, int keyColumn) const {
    const Tgob& g = *dra->getItem(object);
    if (draID == "$ID") return g.id();
    if (draID == "$CAPTION") return g.caption();
    if (draID == "$STYLE") return std::to_string(g.styleNumber);
    return keyColumn < 0 ? std::string() : g.getcol(keyColumn);
}

void TdraImportState::takeRow(int object, int row, const std::vector<TStringList>& values,
                               const std::vector<int>& drawingCols) {
    Tgob& g = *dra->getItem(object);
    std::size_t k = 0;
    for (const TimportField& f : flist) {
        if (!f.ticked) continue;
        const TStringList& column = values[k];
        // The slots hold ticked fields only, so k moves once per ticked field: with fields 0 and 2
        // ticked, field 2 uses slot 1. It moves before the row test, so a short column doesn't
        // shift the fields after it.
        const int to = drawingCols[k++];
        if (row >= column.count()) continue;
        const std::string& value = column[row];
        int style = 0;
        if (f.name == "Caption") g.setCaption(value);
        else if (f.name == "Style number") {
            // The object keeps its style number when the text is not accepted as a number.
            if (os->StrToInt(value, style)) g.styleNumber = style;
        } else if (to >= 0) g.setcol(to, value);
    }
    ++fmatched;
}

bool TdraImportState::run() {
    fmatched = 0;
    if (!dra || !hasData() || !canImport()) return fail(os->wd("data", "No field to import"));
    // Must come before the column places are looked up below, or new columns would be given as -1
    // and their values dropped.
    addColumns();
    // Each ticked field's values read once, in row order: no positioning per object.
    std::vector<TStringList> values;
    std::vector<int> drawingCols;
    for (const TimportField& f : flist) {
        if (!f.ticked) continue;
        values.emplace_back();
        // A field the source doesn't list still keeps its empty slot, so values and drawingCols
        // stay in step.
        if (const int col = sc->fields().indexOf(f.name); col >= 0) sc->getColumnValues(col, values.back());
        drawingCols.push_back(dra->getColumns().indexOf(f.name));
    }
    const int count = dra->getcount();
    auto progress = [&](int n) {
        // Rounded to the nearest percent: object 1 of 8 is 12.5 and shows 13.
        setpercent(count > 0 ? static_cast<int>((n * 100.0) / count + 0.5) : 0);
    };
    if (inSequence) {
        for (int n = 0; n < count; ++n) {
            progress(n);
            // With 5 objects and 3 rows, objects 0 to 2 are filled and the last two stay
            // unchanged; surplus rows are ignored.
            if (n < sc->rows()) takeRow(n, n, values, drawingCols);
        }
    } else {
        TStringList keys;
        sc->getColumnValues(dataCol, keys);
        std::unordered_map<std::string, int> rowOfKey;
        rowOfKey.reserve(static_cast<std::size_t>(keys.count()));
        // emplace keeps the first entry, so of "A1" in row 2 and "a1" in row 7 row 2 is used. One
        // row may fill several objects.
        for (int row = 0; row < keys.count(); ++row) rowOfKey.emplace(importKey(keys[row]), row);
        const int keyColumn = draID.front() == '$' ? -1 : dra->getColumns().indexOf(draID);
        for (int n = 0; n < count; ++n) {
            progress(n);
            const std::string key = keyOf(n, keyColumn);
            // Without this, objects with no key would take the values of a row whose key is blank.
            if (key.empty()) continue;
            const auto found = rowOfKey.find(importKey(key));
            if (found != rowOfKey.end()) takeRow(n, found->second, values, drawingCols);
        }
    }
    setpercent(0);
    TwriteDra writer;
    // When writing fails, the imported values remain in the drawing held in memory.
    if (!writer.write(*dra, drafile)) return fail(os->wd("data", "The drawing could not be written") + ": " + drafile);
    return true;
}
