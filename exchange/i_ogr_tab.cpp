/*
 * Moves MapInfo tables between GDAL's OGR handles and TtabFeature records. Reading runs open, then
 * next until it returns false, with readGeometry flattening each geometry tree into the feature's
 * parts. Writing runs create, write per feature and finish, with geometryOf building OGR geometry
 * from those parts. Both directions share the dataset and layer handles, so an object does one at
 * a time. During a save, target gives the temporary names and claim holds the set until finish or
 * dropTemporaries lets it go.
 */
#include "exchange/i_ogr_tab.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "exchange/i_mif.h"
#include "exchange/p_shp.h"
#include "foundation/i_base_savefile.h"

namespace {

// OGR's geometry and field type codes, as its C interface numbers them.
enum : int { wkbPoint = 1, wkbLineString = 2, wkbPolygon = 3, wkbMultiPoint = 4, wkbMultiLineString = 5,
             wkbMultiPolygon = 6, wkbCollection = 7, wkbLinearRing = 101 };
enum : int { oftInteger = 0, oftReal = 2, oftString = 4, oftDate = 9, oftTime = 10, oftDateTime = 11 };
constexpr int ofstBoolean = 1;
constexpr unsigned gdalOfVector = 0x04;

// The related files of a MapInfo table.
const char* const kTableFiles[] = {"tab", "dat", "map", "id", "ind"};

// OGR types without a case, such as lists and 64-bit integers, become character fields; next
// fetches values as text anyway.
int tabTypeOf(int ogrType, int subType) {
    switch (ogrType) {
        case oftInteger: return subType == ofstBoolean ? tabLogical : tabInteger;
        case oftReal: return tabFloat;
        case oftDate: return tabDate;
        case oftTime: return 8;
        case oftDateTime: return 9;
        default: return tabChar;
    }
}

// Not the inverse of tabTypeOf: its codes 8 and 9 for times and date-times fall to the default
// here, so such fields are created as strings, as logical ones are.
int ogrTypeOf(int tabType) {
    switch (tabType) {
        case tabInteger:
        case 3: return oftInteger;
        case 4:
        case tabFloat: return oftReal;
        case tabDate: return oftDate;
        default: return oftString;
    }
}

// The justification of a LABEL style's anchor ("p:1" … "p:12": left, centre, right in turn).
int justificationOf(const std::string& style) {
    // Anchors run in rows of three: "p:6" gives (6 - 1) % 3 = 2, right, and "p:10" gives 0, left.
    // A missing anchor, or one that atoi reads as 0, counts as left.
    const std::size_t at = style.find("p:");
    if (at == std::string::npos) return 0;
    const int anchor = std::atoi(style.c_str() + at + 2);
    return anchor >= 1 ? (anchor - 1) % 3 : 0;
}

}  // namespace

TogrLibrary::TogrLibrary(const std::string& file) {
    void* library = loadLibrary(file);
    TlibraryEntry* const entries[] = {
        &AllRegister, &GetDriverByName, &OpenEx, &Close, &Create, &GetLayer, &CreateLayer, &L_GetSpatialRef,
        &L_GetLayerDefn, &L_GetFeatureCount, &L_GetNextFeature, &L_CreateField, &L_CreateFeature,
        &SRS_ExportToMICoordSys, &SRS_New, &SRS_ImportFromMICoordSys, &SRS_Release, &Free, &FD_GetFieldCount,
        &FD_GetFieldDefn, &Fld_GetType, &Fld_GetSubType, &Fld_GetNameRef, &Fld_GetWidth, &Fld_Create,
        &Fld_SetWidth, &Fld_Destroy, &F_Create, &F_Destroy, &F_GetGeometryRef, &F_SetGeometryDirectly,
        &F_GetStyleString, &F_SetStyleString, &F_IsFieldSetAndNotNull, &F_GetFieldAsString, &F_SetFieldString,
        &G_GetGeometryType, &GT_Flatten, &G_GetGeometryCount, &G_GetGeometryRef, &G_GetPointCount, &G_GetPoints,
        &G_CreateGeometry, &G_AddPoint_2D, &G_AddGeometryDirectly,
    };
    // An early return leaves driver null, which is what present() tests.
    if (!library || !bindEntries(library, entries).empty()) return;
    driver = GetDriverByName("MapInfo File");
    if (!driver) {
        AllRegister();
        driver = GetDriverByName("MapInfo File");
    }
}

TogrTab::~TogrTab() {
    // GDAL writes pending data when it closes a dataset, so this comes before the temporaries are
    // removed.
    close();
    dropTemporaries();  // a save abandoned before finish
}

void TogrTab::dropTemporaries() {
    if (claim < 0) return;
    // The claim is closed after the files are gone, so that no other save takes the names
    // meanwhile. They are built from target, which must still be that of this save.
    for (const char* ext : kTableFiles) std::remove(tempName(ext).c_str());
    ::close(claim);
    claim = -1;
}

void TogrTab::close() {
    // The layer belongs to the dataset and goes with it; clearing both makes a second call do
    // nothing.
    if (dataset) gdal.Close(dataset);
    dataset = layer = nullptr;
}

// --- reading ---

bool TogrTab::open(const std::string& filename, std::string& error) {
    close();
    target.clear();
    fieldList.clear();
    coordText.clear();
    records = 0;
    const char* const drivers[] = {"MapInfo File", nullptr};
    dataset = gdal.OpenEx(filename.c_str(), gdalOfVector, drivers, nullptr, nullptr);
    layer = dataset ? gdal.GetLayer(dataset, 0) : nullptr;
    if (!layer) {
        close();
        error = "The MapInfo table " + filename + " cannot be opened.";
        return false;
    }
    if (void* srs = gdal.L_GetSpatialRef(layer)) {
        // The spatial reference is borrowed from the layer and not released here; the clause is
        // allocated by GDAL and goes back through GDAL's own free.
        char* clause = nullptr;
        if (gdal.SRS_ExportToMICoordSys(srs, &clause) == 0 && clause) coordText = clause;
        gdal.Free(clause);
    }
    void* defn = gdal.L_GetLayerDefn(layer);
    for (int f = 0; f < gdal.FD_GetFieldCount(defn); ++f) {
        void* field = gdal.FD_GetFieldDefn(defn, f);
        fieldList.push_back({gdal.Fld_GetNameRef(field), tabTypeOf(gdal.Fld_GetType(field), gdal.Fld_GetSubType(field)),
                             gdal.Fld_GetWidth(field)});
    }
    // The 1 lets OGR scan the layer when it has no ready count; a negative answer becomes 0.
    records = static_cast<int>(std::max(0LL, gdal.L_GetFeatureCount(layer, 1)));
    return true;
}

void TogrTab::appendPoints(void* geometry, TtabFeature& feature) const {
    // Adds one part per call, even an empty one. OGR writes x and y straight into it, each with a
    // stride of one xyrec; z is not asked for. Taking &part[0] needs a part that is not empty.
    Txyvalues& part = feature.parts.emplace_back(static_cast<std::size_t>(std::max(0, gdal.G_GetPointCount(geometry))));
    if (!part.empty()) gdal.G_GetPoints(geometry, &part[0].x, sizeof(xyrec), &part[0].y, sizeof(xyrec), nullptr, 0);
}

void TogrTab::readGeometry(void* geometry, TtabFeature& feature) const {
    const int type = gdal.GT_Flatten(gdal.G_GetGeometryType(geometry));
    switch (type) {
        case wkbPoint:
        case wkbLineString:
        case wkbLinearRing: appendPoints(geometry, feature); break;
        case wkbPolygon:
        case wkbMultiLineString:
        case wkbMultiPolygon:
            // Descends to the rings or lines and appends them in order: a multipolygon of a
            // two-ring and a one-ring polygon gives three parts, with no mark where the second
            // polygon starts.
            for (int k = 0; k < gdal.G_GetGeometryCount(geometry); ++k)
                readGeometry(gdal.G_GetGeometryRef(geometry, k), feature);
            break;
        default: break;
    }
}

bool TogrTab::next(TtabFeature& feature) {
    void* f = layer ? gdal.L_GetNextFeature(layer) : nullptr;
    if (!f) return false;
    feature = TtabFeature();
    void* geometry = gdal.F_GetGeometryRef(f);
    const int type = geometry ? gdal.GT_Flatten(gdal.G_GetGeometryType(geometry)) : 0;
    const char* style = gdal.F_GetStyleString(f);
    const std::string styleText = style ? style : "";
    switch (type) {
        case wkbPoint: feature.type = styleText.starts_with("LABEL(") ? tabText : tabPoint; break;
        case wkbLineString:
        case wkbMultiLineString: feature.type = tabPolyline; break;
        case wkbPolygon:
        case wkbMultiPolygon: feature.type = tabRegion; break;
        // Multipoints and collections get their type alone: readGeometry is not called for them,
        // so parts stays empty.
        case wkbMultiPoint: feature.type = 10; break;
        case wkbCollection: feature.type = 11; break;
        default: feature.type = tabNoGeometry;
    }
    if (feature.type == tabText) feature.justification = justificationOf(styleText);
    if (feature.type == tabPoint || feature.type == tabText || feature.type == tabPolyline || feature.type == tabRegion)
        readGeometry(geometry, feature);
    // Unset and null fields add an empty value, which keeps values in step with fieldList. The
    // geometry and strings belong to f, so it is destroyed after the copying.
    for (int k = 0; k < static_cast<int>(fieldList.size()); ++k)
        feature.values.add(gdal.F_IsFieldSetAndNotNull(f, k) ? gdal.F_GetFieldAsString(f, k) : "");
    gdal.F_Destroy(f);
    return true;
}

// --- writing ---

// GDAL names a table's files after its .tab file, so the temporaries share one stem.
std::string TogrTab::tempName(const std::string& ext) const {
    // For the target /data/roads.tab, "dat" gives /data/roads.saving.dat. Staying in the same
    // directory lets finish replace the files by renaming.
    const std::filesystem::path path(target);
    return (path.parent_path() / (path.stem().string() + ".saving." + ext)).string();
}

namespace {

// Flushes a file GDAL wrote and closed, so that its rename is all that is left to do.
bool flushWritten(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return flushed;
}

}  // namespace

bool TogrTab::create(const std::string& filename, const std::string& coordSys, const boxrec& box,
                     const std::vector<TtabField>& fields, std::string& error) {
    close();
    // Must run before target changes, since the names of an abandoned save's files are made from
    // it.
    dropTemporaries();
    target = filename;
    fieldList = fields;
    // The claimed .tab temporary locks the set: what a killed save left of the others is
    // removed, and a running save of the same table makes this one fail.
    claim = claimTemporary(tempName("tab"));
    if (claim < 0) {
        error = "The MapInfo table " + filename + " cannot be created.";
        return false;
    }
    for (const char* ext : kTableFiles)
        if (tempName(ext) != tempName("tab")) removeStaleTemporary(tempName(ext));
    char encoding[] = "ENCODING=CP1252";
    char* datasetOptions[] = {encoding, nullptr};
    dataset = gdal.Create(gdal.driver, tempName("tab").c_str(), 0, 0, 0, 0, datasetOptions);
    void* srs = gdal.SRS_New(nullptr);
    // A clause that GDAL cannot read gives a table without a coordinate system, not a failed save.
    if (srs && gdal.SRS_ImportFromMICoordSys(srs, coordSys.c_str()) != 0) {
        gdal.SRS_Release(srs);
        srs = nullptr;
    }
    char bounds[160];
    // Seventeen digits carry a double exactly. A number takes at most 24 characters, so the text
    // needs no more than 7 + 4 * 24 + 3 = 106 and fits.
    std::snprintf(bounds, sizeof bounds, "BOUNDS=%.17g,%.17g,%.17g,%.17g", box.left, box.bottom, box.right, box.top);
    char* layerOptions[] = {bounds, nullptr};
    const bool boxed = box.right > box.left && box.top > box.bottom;
    layer = dataset ? gdal.CreateLayer(dataset, std::filesystem::path(target).stem().c_str(), srs, 0,
                                       boxed ? layerOptions : nullptr)
                    : nullptr;
    if (srs) gdal.SRS_Release(srs);
    for (const TtabField& field : fields) {
        if (!layer) break;
        void* definition = gdal.Fld_Create(field.name.c_str(), ogrTypeOf(field.type));
        if (field.type == tabChar || field.type == tabLogical) gdal.Fld_SetWidth(definition, field.type == tabLogical ? 1 : field.width);
        const bool added = gdal.L_CreateField(layer, definition, 1) == 0;
        gdal.Fld_Destroy(definition);
        // Clearing the layer stops the loop and leads to the common failure path; dataset stays
        // set, so close still frees it.
        if (!added) layer = nullptr;
    }
    if (!layer) {
        close();
        dropTemporaries();
        error = "The MapInfo table " + filename + " cannot be created.";
        return false;
    }
    return true;
}

// The caller owns the result; null means an object without geometry. Parts passed to
// G_AddGeometryDirectly belong to their parent and are not freed separately.
void* TogrTab::geometryOf(const TtabFeature& feature) const {
    const auto line = [&](int type, const Txyvalues& part) {
        void* g = gdal.G_CreateGeometry(type);
        for (const xyrec& v : part) gdal.G_AddPoint_2D(g, v.x, v.y);
        return g;
    };
    if (feature.parts.empty() || feature.parts.front().empty()) return nullptr;
    switch (feature.type) {
        case tabPoint:
        case tabText: return line(wkbPoint, {feature.parts.front().front()});
        case tabPolyline: {
            if (feature.parts.size() == 1) return line(wkbLineString, feature.parts.front());
            void* multi = gdal.G_CreateGeometry(wkbMultiLineString);
            for (const Txyvalues& part : feature.parts) gdal.G_AddGeometryDirectly(multi, line(wkbLineString, part));
            return multi;
        }
        case tabRegion: {
            // All parts become rings of one polygon, the counterpart of the flat list that
            // readGeometry makes.
            void* polygon = gdal.G_CreateGeometry(wkbPolygon);
            for (const Txyvalues& part : feature.parts) gdal.G_AddGeometryDirectly(polygon, line(wkbLinearRing, part));
            return polygon;
        }
        default: return nullptr;
    }
}

bool TogrTab::write(const TtabFeature& feature, std::string& error) {
    void* f = gdal.F_Create(gdal.L_GetLayerDefn(layer));
    // The feature takes over the geometry, so F_Destroy below frees both.
    if (void* geometry = geometryOf(feature)) gdal.F_SetGeometryDirectly(f, geometry);
    if (feature.type == tabText) {
        std::string text = feature.text;
        // A double quote would end the label's text early: 5" pipe is stored as 5' pipe.
        std::replace(text.begin(), text.end(), '"', '\'');
        gdal.F_SetStyleString(f, ("LABEL(t:\"" + text + "\")").c_str());
    }
    for (int k = 0; k < feature.values.count() && k < static_cast<int>(fieldList.size()); ++k) {
        const std::string& value = feature.values[k];
        // A logical value is set even when empty, which mifLogical turns into "F"; other empty
        // values leave the field unset.
        if (fieldList[static_cast<std::size_t>(k)].type == tabLogical)
            gdal.F_SetFieldString(f, k, mifLogical(value).c_str());
        else if (!value.empty())
            gdal.F_SetFieldString(f, k, value.c_str());
    }
    const bool stored = gdal.L_CreateFeature(layer, f) == 0;
    gdal.F_Destroy(f);
    if (!stored) error = "A feature cannot be written to the MapInfo table " + target + ".";
    return stored;
}

bool TogrTab::finish(std::string& error) {
    // GDAL completes the files on closing, so flushing and renaming must wait until then.
    close();
    std::error_code code;
    // The whole set is flushed before the first rename, so a failure here leaves the target's
    // files as they were.
    for (const char* ext : kTableFiles)
        if (std::filesystem::exists(tempName(ext), code) && !flushWritten(tempName(ext))) {
            error = "The file " + shpRelatedName(target, ext) + " cannot be written.";
            dropTemporaries();
            return false;
        }
    // A temporary that does not exist means the new table has no such file; remove then clears an
    // old one and reports no error when there is none.
    for (const char* ext : kTableFiles) {
        const std::string from = tempName(ext), to = shpRelatedName(target, ext);
        if (std::filesystem::exists(from, code))
            std::filesystem::rename(from, to, code);
        else
            std::filesystem::remove(to, code);
        if (code) {
            error = "The file " + to + " cannot be written.";
            dropTemporaries();
            return false;
        }
    }
    ::close(claim);
    claim = -1;
    return true;
}
