/*
 * Moves features between MapInfo files and layers, in both directions. TrawTab keeps one back end
 * in w, chosen by the file's type, and that pointer doubles as its state: set while a file is
 * being read or written, empty after the end or a failure. Reading runs open, then getnext until
 * it gives false; writing needs the columns filled first, then newFile, writenext per object and
 * writefinish. TreadMapInfo and TwriteMapInfo drive these calls for a whole layer and treat
 * caption and style number as two leading fields.
 */
#include "exchange/p_mitab.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "exchange/i_mif.h"
#include "exchange/i_ogr_tab.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "geometry/i_LL.h"
#include "platform/text.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

// The two values of os->getFileType that backEndFor accepts.
constexpr int kMifFile = 8;
constexpr int kTabFile = 187;

// Column types and the field types they are read from and written as.
int columnTypeOf(int fieldType) {
    // Two pairs of field types fall together, so a round trip cannot restore which one the file
    // had: 2 and 3 both become column type 3, which fieldTypeOf turns into tabInteger.
    switch (fieldType) {
        case 2:
        case 3: return 3;
        case 4:
        case 5: return 6;
        case 6: return 11;
        case 7: return 5;
        default: return 1;
    }
}

int fieldTypeOf(int columnType) {
    switch (columnType) {
        case 3: return tabInteger;
        case 6: return tabFloat;
        case 11: return tabDate;
        case 5: return tabLogical;
        default: return tabChar;
    }
}

// The four-iterator form of std::equal also compares the lengths, so a name never equals its own
// beginning. The casts are needed because tolower is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Result 0 marks a feature that getnext passes over.
int obTypeOf(int featureType) {
    switch (featureType) {
        case 1:
        case 2:
        case 3: return 1;
        case tabText: return 20;
        case tabPolyline: return 2;
        case tabRegion: return 6;
        default: return 0;
    }
}

// Not a full inverse of obTypeOf: feature types 1, 2 and 3 all read as 1, and 1 is written as
// tabPoint.
int featureTypeOf(int obType) {
    switch (obType) {
        case 1: return tabPoint;
        case 20: return tabText;
        case 2: return tabPolyline;
        case 6: return tabRegion;
        default: return tabNoGeometry;
    }
}

}  // namespace

// --- TrawTab ---

TrawTab::TrawTab() : gdal(std::make_unique<TogrLibrary>()) {}

// Defined here because unique_ptr needs the complete types of the back end and the library to
// delete them, and the header only declares their names.
TrawTab::~TrawTab() = default;

bool TrawTab::present() const { return gdal->present(); }

std::unique_ptr<TtabBackEnd> TrawTab::backEndFor(const std::string& filename) {
    const int type = os->getFileType(filename);
    if (type == kMifFile) return std::make_unique<TmifFile>();
    if (type == kTabFile && present()) return std::make_unique<TogrTab>(*gdal);
    // Reached for a .tab just when GDAL is absent, as the line above has taken the other case.
    if (type == kTabFile)
        setErr(std::string("MapInfo tables need GDAL: ") + TogrLibrary::libraryName + " (Debian package libgdal32) cannot be used");
    else
        setErr("The file " + filename + " is neither a MapInfo .mif nor a .tab file.");
    return nullptr;
}

bool TrawTab::open(const std::string& filename) {
    ferr.clear();
    // Lets go of a file still open from an earlier call, so one object can read several files in
    // turn.
    w.reset();
    columns.setcount(0);
    data.clear();
    records = 0;
    if (!os->FileExists(filename)) {
        setErr("The file " + filename + " does not exist.");
        return false;
    }
    w = backEndFor(filename);
    std::string error;
    if (w && !w->open(filename, error)) {
        setErr(error);
        // With w empty, a later getnext gives false at once instead of using a back end that
        // failed to open.
        w.reset();
    }
    if (!w) return false;
    i = -1;
    cnt = 0;
    coordStr = w->coordSys();
    capcol = -1;
    const auto& fields = w->fields();
    for (std::size_t f = 0; f < fields.size(); ++f) {
        Tcolumn& column = *columns.Add(columnTypeOf(fields[f].type));
        column.name = fields[f].name;
        if (column.datatype() == 1 && fields[f].width > 0) column.width = fields[f].width;
        // Tests the file's field type, not the column type: columnTypeOf also gives 1 for types it
        // does not list, and those must not supply captions.
        if (capcol < 0 && fields[f].type == tabChar) capcol = static_cast<int>(f);
    }
    records = w->featureCount();
    return true;
}

bool TrawTab::getnext() {
    TtabFeature feature;
    while (w) {
        if (!w->next(feature)) {
            w.reset();
            return false;
        }
        // Counts skipped features too, so i is the position in the file, not the number of objects
        // returned.
        ++i;
        rawType = feature.type;
        obType = obTypeOf(rawType);
        xy = std::move(feature.parts);
        // Empty parts go before the test below, so a feature made up of nothing but empty parts
        // counts as having no geometry.
        std::erase_if(xy, [](const Txyvalues& part) { return part.empty(); });
        if (xy.empty()) obType = 0;  // no vertex: no geometry
        // Set for texts alone; after another kind of feature the value of an earlier text is still
        // there, so it has meaning just while obType is 20.
        if (rawType == tabText) hJustify = feature.justification == 0 ? 1 : feature.justification == 1 ? 0 : 2;
        data = std::move(feature.values);
        // Stays empty when the file has no character field or the feature holds too few values.
        caption = capcol >= 0 && capcol < data.count() ? data[capcol] : std::string();
        ++cnt;
        if (obType != 0) return true;
    }
    return false;
}

bool TrawTab::newFile(const std::string& filename, const std::string& projection, double minx, double miny,
                      double maxx, double maxy) {
    ferr.clear();
    w = backEndFor(filename);
    if (!w) return false;
    std::vector<TtabField> fields;
    capcol = -1;
    for (int c = 0; c < columns.count(); ++c) {
        const Tcolumn& column = *columns.getitem(c);
        const int type = fieldTypeOf(column.datatype());
        if (capcol < 0 && type == tabChar) capcol = c;
        // names as the formats allow them, one of each
        std::string name = mifFieldName(column.name);
        const auto taken = [&](const std::string& n) {
            return std::any_of(fields.begin(), fields.end(), [&](const TtabField& f) { return sameName(f.name, n); });
        };
        // Names must differ without regard to case. If mifFieldName leaves them as they are,
        // "Name", "name" and "NAME" become "Name", "name_2" and "NAME_3", because "NAME_2" already
        // matches the second.
        for (int k = 2; taken(name); ++k) name = mifFieldName(column.name) + "_" + std::to_string(k);
        fields.push_back({name, type, type == tabChar && column.width == 0 ? 40 : column.width});
    }
    std::string error;
    // The order is left, top, right, bottom, so the larger y comes before the smaller.
    const boxrec box{minx, maxy, maxx, miny};
    if (!w->create(filename, projection, box, fields, error)) {
        setErr(error);
        w.reset();
        return false;
    }
    return true;
}

bool TrawTab::writenext(int type, TpolyXyView parts, const TStringList& values) {
    TtabFeature feature;
    feature.type = featureTypeOf(type);
    feature.parts.assign(parts.begin(), parts.end());
    // Values that do not match the columns in number are left out as a whole, which avoids putting
    // them under the wrong fields.
    if (values.count() == columns.count()) feature.values = values;
    if (feature.type == tabText && capcol >= 0 && capcol < feature.values.count()) feature.text = feature.values[capcol];
    std::string error;
    if (w && !w->write(feature, error)) {
        setErr(error);
        w.reset();  // the file is abandoned
        return false;
    }
    // False as well when no file is open, so calls after a failed one do nothing.
    return w != nullptr;
}

bool TrawTab::writefinish() {
    if (!w) return false;
    std::string error;
    const bool done = w->finish(error);
    // Read before w is reset, as the count belongs to the back end. For a .tab the cast gives null
    // and nothing is reported.
    if (const auto* mif = dynamic_cast<const TmifFile*>(w.get()); done && mif && mif->missing > 0)
        reportWarning(std::to_string(mif->missing) + " characters that Windows-1252 lacks were written as \"?\"");
    w.reset();
    if (!done) setErr(error);
    return done;
}

// --- TreadMapInfo ---

namespace {

// Whether the fields begin as TwriteMapInfo writes them: "caption", then "style number".
bool writtenHere(const Tcolumns& columns) {
    const auto named = [&](int c, const char* name) { return plat::sameTextNoCase(columns.getName(c), name); };
    // Both names must match, since the reader then skips two fields; a file with a caption field
    // alone is read as it stands.
    return columns.count() >= 2 && named(0, "caption") && (named(1, "style_number") || named(1, "style number"));
}

}  // namespace

TreadMapInfo::TreadMapInfo() : ll(std::make_unique<TlatLong>()), g(std::make_unique<TgobArray>()) {}

TreadMapInfo::~TreadMapInfo() = default;

bool TreadMapInfo::open(const std::string& filename) {
    ferr.clear();
    g->clear();
    obCnt = 0;
    if (!rt.open(filename)) {
        setErr(rt.err());
        return false;
    }
    ll->setMIF(rt.coordStr);
    g->projectionDef = ll->getdef();
    g->getColumns().assign(rt.columns);
    // The fields the writer puts first are the caption and style number, not columns.
    const int lead = writtenHere(rt.columns) ? 2 : 0;
    // Deletes at 0 each time, because the next column moves up into that place.
    for (int c = 0; c < lead; ++c) g->getColumns().Delete(0);
    g->reserveObjects(static_cast<std::size_t>(rt.records));  // first: the slots then fit the room
    g->setlengthOfArray(rt.records);
    while (!aborted && rt.getnext()) {
        if (rt.records > 0) {
            // Widened first: in 32 bits the product would overflow from 21,474,837 objects on.
            const int pc = static_cast<int>(static_cast<long long>(obCnt) * 100 / rt.records);
            if (pc != percent()) setpercent(pc);
        }
        const int at = g->add(obCnt, rt.obType, rt.xy);
        // An object the layer refuses ends the reading; those before it are kept.
        if (at < 0) break;
        Tgob& object = *g->getItem(at);
        object.dataList.clear();  // an empty value stays empty, not the column's default
        // Starting at lead keeps the values in step with the columns left after the deletion: with
        // lead 2, data[2] belongs to column 0.
        for (int c = lead; c < rt.data.count(); ++c) object.dataList.add(storedValue(rt.data[c]));
        object.setCaption(lead > 0 ? rt.data[0] : rt.caption);
        // A value that does not start with a number gives style 0.
        if (lead > 0) object.styleNumber = static_cast<std::int32_t>(std::strtol(rt.data[1].c_str(), nullptr, 10));
        if (rt.obType == 20) object.setHjustify(rt.hJustify);
        ++obCnt;
    }
    // Room was made for all features of the file; the slots of skipped ones are cut off here.
    g->setlengthOfArray(obCnt);
    g->updateBounds();
    setpercent(0);
    return obCnt > 0;
}

bool TreadMapInfo::saveTo(const std::string& filename) {
    TwriteDra writer;
    return writer.write(*g, filename);
}

// --- TwriteMapInfo ---

bool TwriteMapInfo::write(TgobArray& g, const std::string& filename) {
    TlatLong LL;
    LL.setdef(g.projectionDef);  // none: a system without definition
    return write(g, filename, LL);
}

bool TwriteMapInfo::write(TgobArray& g, const std::string& filename, TlatLong& LL) {
    ferr.clear();
    const Tcolumns* layerColumns = g.columns();
    const int own = layerColumns ? layerColumns->count() : 0;
    rt.columns.setcount(0);
    rt.columns.Add(1)->name = "caption";
    // Width 0 makes the widening below start from 40.
    rt.columns.getitem(0)->width = 0;
    rt.columns.Add(3)->name = "style number";
    for (int c = 0; c < own; ++c) rt.columns.Add()->assign(*layerColumns->getitem(c));
    // Text fields as wide as their longest value, so that nothing is cut.
    const int count = g.getcount();
    for (int c = 0; c < rt.columns.count(); ++c) {
        Tcolumn& column = *rt.columns.getitem(c);
        if (column.datatype() != 1) continue;
        // A caption column with a longest value of 60 bytes gets width 60, one of 300 gets 254,
        // and short ones keep 40.
        std::size_t longest = column.width == 0 ? 40 : static_cast<std::size_t>(column.width);
        for (int k = 0; k < count; ++k) {
            const Tgob& object = *g.getItem(k);
            // The first two columns are not the layer's, hence c - 2. For the integer column 1 the
            // loop has already moved on.
            longest = std::max(longest, (c == 0 ? object.caption() : object.getcol(c - 2)).size());
        }
        column.width = static_cast<int>(std::min<std::size_t>(longest, 254));
    }
    if (!rt.newFile(filename, LL.getMIF(), g.x1, g.y1, g.x2, g.y2)) {
        setErr(rt.err());
        return false;
    }
    bool written = true;
    for (int k = 0; k < count && written; ++k) {
        const Tgob& object = *g.getItem(k);
        if (object.state == -1) continue;
        if (onPercent) setpercent(static_cast<int>(std::lround(k * 100.0 / count)));
        TStringList values;
        // Same order and number as rt.columns; writenext drops the values if the counts differ.
        values.add(object.caption());
        values.add(std::to_string(object.styleNumber));
        for (int c = 0; c < own; ++c) values.add(object.getcol(c));
        written = rt.writenext(object.obType(), object.xy, values);
    }
    // The file is completed only when all objects went through; after a failed one writenext has
    // already abandoned it.
    written = written && rt.writefinish();
    if (onPercent) setpercent(100);
    if (!written) setErr(rt.err());
    return written;
}
