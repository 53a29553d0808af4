/*
 * Turns GML files into cached drawings and hands those to callers. Both open methods get an entry
 * path from availableEntry, which asks cachedFile whether the entry still serves and otherwise
 * runs convert; the caller's object is touched only once an entry is there. convert streams
 * features from Tgml into a layer of its own, applies styles and building heights, sorts the
 * objects into draw order and writes the result, so a first open and a later one read the same
 * stored drawing. Failures travel as false or an empty path, with the reason set where the failure
 * arises. The style table and the style numbers convert assigns share one numbering and must
 * change together.
 */
#include "exchange/p_gml.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

#include "exchange/i_exchange.h"
#include "exchange/i_gml.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

TgmlMan* gmlman = nullptr;

namespace {

// The end of the run frees the manager.
struct TgmlUnitEnd {
    // Runs during static destruction. Deleting a null pointer does nothing, so a run that never
    // made the manager ends the same way, and the reset to null keeps a later reader from finding
    // a dangling pointer.
    ~TgmlUnitEnd() {
        delete gmlman;
        gmlman = nullptr;
    }
} gmlUnitEnd;

constexpr const char* kStyleFileName = "mastermap.QVstyles";
constexpr const char* kGridDefinition = "UK National Grid";
// Compared with the finished style number, after styleOf has run: a polygon with feature code
// 10021 gives 10021 % 10000 = 21 and so counts as a building.
constexpr int kBuildingStyle = 21;
constexpr int kHeightItem = 7;  // the eighth item of a heights line

// One style of the topographic style set: its number, type, name and further lines.
struct TstyleRow {
    int number;
    const char* type;
    const char* name;
    // Each is a "key=value" text without the style number; gmlStyleText puts the number in front.
    std::vector<const char*> further;
};

// The styles in the order the file holds them; the names keep their double blanks.
const std::vector<TstyleRow>& styleRows() {
    // Built once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid. The rows hold bare pointers, which is sound only while they point at string
    // literals.
    static const std::vector<TstyleRow> rows = {
        {21, "polygon", "Building", {"fill.type=empty", "line.width=0.5"}},
        {10017, "line", "Building", {"line.width=0.5"}},
        {20022, "point", "Building", {}},
        {20016, "point", "Building", {}},
        {30020, "text", "Building", {}},
        {10018, "line", "Building  Line  Division", {}},
        {10019, "line", "Building  Line  Outline", {"line.width=0.5"}},
        {25, "polygon", "Buildings Or Structure", {"line.width=0.5"}},
        {10023, "line", "Buildings Or Structure", {"line.width=0.5"}},
        {20024, "point", "Buildings Or Structure", {}},
        {20027, "point", "Buildings Or Structure", {}},
        {30026, "text", "Buildings Or Structure", {}},
        {30028, "text", "Buildings Or Structure", {}},
        {31, "polygon", "Built Environment", {"fill.colour=black:5"}},
        {10032, "line", "Built Environment", {"line.width=0.5"}},
        {20029, "point", "Built Environment", {}},
        {20030, "point", "Built Environment", {}},
        {30034, "text", "Built Environment", {}},
        {30033, "text", "Built Environment", {}},
        {44, "polygon", "General Feature", {}},
        {10046, "line", "General Feature", {}},
        {20045, "point", "General Feature", {}},
        {20042, "point", "General Feature", {}},
        {30043, "text", "General Feature", {}},
        {20051, "point", "General Feature  Positioned Boulder", {}},
        {20050, "point", "General Feature  Positioned Coniferous Tree", {}},
        {20048, "point", "General Feature  Positioned Nonconiferous Tree", {}},
        {10041, "line", "General Feature  Tunnel Edge", {}},
        {56, "polygon", "General Surface", {"fill.color=green:10"}},
        {10052, "line", "General Surface", {}},
        {20057, "point", "General Surface", {}},
        {20055, "point", "General Surface", {}},
        {30059, "text", "General Surface", {}},
        {53, "polygon", "General Surface", {"fill.colour=green:10"}},
        {54, "polygon", "General Surface Step", {"fill.colour=black:30"}},
        {10058, "line", "General Surface Step", {}},
        {62, "polygon", "Glasshouse", {}},
        {10064, "line", "Glasshouse", {}},
        {20063, "point", "Glasshouse", {}},
        {20061, "point", "Glasshouse", {}},
        {30060, "text", "Glasshouse", {}},
        {65, "polygon", "Height Control", {}},
        {10071, "line", "Height Control", {}},
        {20068, "point", "Height Control", {"symbol=cross"}},
        {20070, "point", "Height Control", {}},
        {30069, "text", "Height Control", {"text.italic=yes"}},
        {20067, "point", "Height Control Bench Mark", {"symbol=benchmark"}},
        {20066, "point", "Height Control  Bench Mark", {"symbol.type=benchmark", "symbol.colour=blue"}},
        {76, "polygon", "Historic Interest", {}},
        {10075, "line", "Historic Interest", {}},
        {20080, "point", "Historic Interest", {}},
        {20073, "point", "Historic Interest", {}},
        {30074, "text", "Historic Interest", {"text.font=Times New Roman", "text.italic=yes"}},
        {30077, "text", "Historic Interest", {}},
        {20072, "point", "Historic Interest  Site Of Heritage", {}},
        {89, "polygon", "Inland Water", {"fill.colour=220,240,255"}},
        {10087, "line", "Inland Water", {}},
        {20088, "point", "Inland Water", {}},
        {20084, "point", "Inland Water", {}},
        {30090, "text", "Inland Water", {}},
        {30086, "text", "Inland Water", {}},
        {10092, "line", "Inland Water Culvert", {}},
        {20085, "point", "Inland Water Culvert", {}},
        {20091, "point", "Inland Water Culvert", {}},
        {20082, "point", "Inland Water Direction Of Flow", {"symbol.type=flow arrow", "symbol.colour=blue"}},
        {10083, "line", "Inland Water Tunnel Edge", {}},
        {93, "polygon", "Landform", {}},
        {10095, "line", "Landform", {"line.type=dot"}},
        {20094, "point", "Landform", {}},
        {20106, "point", "Landform", {}},
        {30102, "text", "Landform", {}},
        {10103, "line", "Landform  Bottom Of Cliff", {}},
        {10097, "line", "Landform  Bottom Of Slope", {}},
        {99, "polygon", "Landform Cliff", {}},
        {30105, "text", "Landform", {}},
        {20100, "point", "Landform Disused Feature", {}},
        {10101, "line", "Landform Ridge Or Rock", {}},
        {96, "polygon", "Landform Slope", {"fill.colour=green:20"}},
        {10104, "line", "Landform Top Of Cliff", {}},
        {10098, "line", "Landform Top Of Slope", {}},
        {111, "polygon", "Natural Environment", {"fill.colour=green:30"}},
        {10110, "line", "Natural Environment", {}},
        {20109, "point", "Natural Environment", {}},
        {20108, "point", "Natural Environment", {}},
        {30107, "text", "Natural Environment", {}},
        {116, "polygon", "Network Or Polygon Closing Geometry", {}},
        {10115, "line", "Network Or Polygon Closing Geometry", {}},
        {20118, "point", "Network Or Polygon Closing Geometry", {}},
        {20117, "point", "Network Or Polygon Closing Geometry", {}},
        {30112, "text", "Network Or Polygon Closing Geometry", {}},
        {10114, "line", "Network Or Polygon Closing Geometry Inferred Property Closing Link", {"line.type=none"}},
        {10113, "line", "Network Or Polygon Closing Geometry Polygon Closing Link", {"line.type=none"}},
        {123, "polygon", "Path", {"fill.colour=black:15", "line.type=dot"}},
        {10124, "line", "Path", {}},
        {20120, "point", "Path", {}},
        {20121, "point", "Path", {}},
        {30122, "text", "Path", {}},
        {119, "polygon", "Path Step", {}},
        {10125, "line", "Path Tunnel Edge", {}},
        {126, "polygon", "Political Or Administrative", {"fill.type=empty"}},
        {10137, "line", "Political Or Administrative", {}},
        {20132, "point", "Political Or Administrative", {}},
        {20134, "point", "Political Or Administrative", {}},
        {30133, "text", "Political Or Administrative", {}},
        {20130, "point", "Political Or Administrative Boundary Half Mereing", {}},
        {20129, "point", "Political Or Administrative Boundary Post Or Stone", {}},
        {10127, "line", "Political Or Administrative County", {}},
        {10131, "line", "Political Or Administrative District", {}},
        {10128, "line", "Political Or Administrative Electoral", {}},
        {10136, "line", "Political Or Administrative Parish", {}},
        {10135, "line", "Political Or Administrative Parliamentary", {}},
        {167, "polygon", "Rail", {"fill.colour=red:10"}},
        {10155, "line", "Rail", {"line.type=dash"}},
        {20159, "point", "Rail", {}},
        {20161, "point", "Rail", {}},
        {30166, "text", "Rail", {}},
        {10160, "line", "Rail Buffer", {}},
        {30156, "text", "Rail", {}},
        {10164, "line", "Rail Narrow Gauge", {}},
        {10162, "line", "Rail Standard Gauge", {}},
        {10163, "line", "Rail Standard Gauge Track", {"line.type=dash"}},
        {20158, "point", "Rail Structure", {}},
        {20165, "point", "Rail Switch", {}},
        {10157, "line", "Rail Tunnel Edge", {}},
        {172, "polygon", "Road Or Track", {"fill.colour=black:10", "line.colour=black:20"}},
        {10175, "line", "Road Or Track", {"line.typ=none"}},
        {20176, "point", "Road Or Track", {}},
        {20170, "point", "Road Or Track", {}},
        {30171, "text", "Road Or Track", {}},
        {10168, "line", "Road Or Track Public", {}},
        {30169, "text", "Road Or Track Road Name Or Classification", {}},
        {20177, "point", "Road Or Track Road Related Flow", {}},
        {10173, "line", "Road Or Track Tunnel Edge", {}},
        {183, "polygon", "Roadside", {}},
        {10180, "line", "Roadside", {"line.type=dot"}},
        {20182, "point", "Roadside", {}},
        {20181, "point", "Roadside", {}},
        {30178, "text", "Roadside", {}},
        {20179, "point", "Roadside Structure", {}},
        {185, "polygon", "Structure", {}},
        {10195, "line", "Structure", {"line.width=0.5"}},
        {20186, "point", "Structure", {}},
        {20194, "point", "Structure", {}},
        {30184, "text", "Structure", {}},
        {190, "polygon", "Structure Archway", {"line.type=dash"}},
        {10188, "line", "Structure Network Closing Link", {}},
        {193, "polygon", "Structure Pylon", {}},
        {10189, "line", "Structure Pylon", {}},
        {20192, "point", "Structure", {}},
        {20191, "point", "Structure Structure", {}},
        {10187, "line", "Structure Upper Level Of Communication", {}},
        {199, "polygon", "Terrain And Height", {}},
        {10201, "line", "Terrain And Height", {"line.colour=red:30"}},
        {20200, "point", "Terrain And Height", {"symbol.type=cross"}},
        {20196, "point", "Terrain And Height", {}},
        {30198, "text", "Terrain And Height", {}},
        {20202, "point", "Terrain And Height Air Height", {}},
        {20197, "point", "Terrain And Height Spot Height", {"symbol.type=cross"}},
        {210, "polygon", "Tidal Water", {}},
        {10208, "line", "Tidal Water", {}},
        {20209, "point", "Tidal Water", {}},
        {20206, "point", "Tidal Water", {}},
        {30204, "text", "Tidal Water", {}},
        {30207, "text", "Tidal Water", {}},
        {203, "polygon", "Tidal Water Foreshore", {}},
        {30205, "text", "Tidal Water Foreshore", {}},
        {10211, "line", "Tidal Water Mean High Water (Springs)", {}},
        {10212, "line", "Tidal Water Mean Low Water (Springs)", {}},
        {217, "polygon", "Unclassified", {}},
        {10216, "line", "Unclassified", {}},
        {20215, "point", "Unclassified", {}},
        {20214, "point", "Unclassified", {}},
        {30213, "text", "Unclassified", {}},
    };
    return rows;
}

// The drawing's draw order: polygons, lines, points, texts.
constexpr int kDrawOrder[] = {6, 2, 1, 20};

// 32-bit FNV-1a of the text, as eight hexadecimal digits.
std::string shortHash(const std::string& text) {
    // The standard FNV offset basis; an empty text returns it unchanged, as 811c9dc5. The hash is
    // part of every cache entry's name, so changing the algorithm would make existing entries
    // unfindable and convert their files again.
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The cast matters for bytes of 0x80 and above: where char is signed they would extend to
        // a negative value and alter the upper 24 bits too, giving another hash on platforms where
        // char is unsigned.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned 32-bit arithmetic wraps modulo 2^32, which the algorithm relies on.
        hash *= 16777619u;
    }
    // Eight digits and the closing null; %08x pads with leading zeros, so the length is the same
    // for every hash.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", hash);
    return digits;
}

// The folder of a path as one form: "\" read as "/", made absolute.
std::string folderKey(const std::string& gmlfile) {
    std::string folder = Tos::ExtractFilePath(gmlfile);
    for (char& c : folder)
        if (c == '\\') c = '/';
    std::error_code error;
    // A file name without a folder stands for the current folder. The key of a relative path
    // therefore depends on the working directory at the time of the call.
    const std::filesystem::path absolute = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    // Normalising works on the text alone: "/data/x/../maps/" and "/data/maps/" become one key,
    // while symbolic links are not followed. When no absolute path can be made, the folder as
    // given, with its slashes turned, is the key.
    return error ? folder : absolute.lexically_normal().string();
}

// An item trimmed, without the double quotes around it.
std::string_view unquoted(std::string_view item) {
    item = trimmedView(item);
    // Needs two characters at least, since a lone quote is both front and back and size() - 2
    // would wrap round. One pair is removed, and blanks inside the quotes stay.
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
    return item;
}

// The style number of a feature of the type.
int styleOf(int obType, int featureCode) {
    // Dropping the ten thousands leaves room for the offset that tells the types apart: code 10021
    // gives 21 for a polygon, 10021 for a line, 20021 for a point and 30021 for a text.
    const int style = featureCode % 10000;
    switch (obType) {
        case 1: return style + 20000;
        case 2: return style + 10000;
        case 20: return style + 30000;
        // Within convert this serves polygons (type 6) alone, as types outside kDrawOrder are
        // skipped before styleOf is called.
        default: return style;
    }
}

}  // namespace

std::unordered_map<std::string, double> gmlHeights(const std::string& text) {
    std::unordered_map<std::string, double> heights;
    TStringList lines;
    lines.setText(text);
    for (int i = 0; i < lines.count(); ++i) {
        std::vector<std::string_view> items;
        std::string_view line(lines[i]);
        for (std::size_t comma = line.find(','); ; comma = line.find(',')) {
            // Pushed before the test for the end, so the text after the last comma is kept as an
            // item: substr with npos as its length takes all that is left. An empty line gives one
            // empty item.
            items.push_back(line.substr(0, comma));
            if (comma == std::string_view::npos) break;
            line.remove_prefix(comma + 1);
        }
        // Index 7 must exist, so eight items are the least: "a1,,,,,,,12.5" has exactly eight and
        // gives a1 the height 12.5.
        if (items.size() <= kHeightItem) continue;
        const std::string fid(unquoted(items[0]));
        const double height = numberUK(unquoted(items[kHeightItem]));
        // A fid met twice keeps the height of its later line. NaN and infinity are stored as 0, so
        // setZ in convert is not handed either; a line with an empty fid is dropped.
        if (!fid.empty()) heights.insert_or_assign(fid, std::isfinite(height) ? height : 0.0);
    }
    return heights;
}

std::string gmlStyleText() {
    std::string text = "[styles]\n";
    // Each row becomes consecutive lines under its number, for instance "21.type=polygon",
    // "21.name=Building", "21.fill.type=empty", "21.line.width=0.5".
    for (const TstyleRow& row : styleRows()) {
        const std::string number = std::to_string(row.number) + ".";
        text += number + "type=" + row.type + "\n";
        text += number + "name=" + row.name + "\n";
        for (const char* line : row.further) text += number + line + "\n";
    }
    return text;
}

// Only the folder enters the hash. The file's own name is in the entry name already, put there by
// cachedFile.
std::string folderHash(const std::string& file) { return shortHash(folderKey(file)); }

TgmlMan::TgmlMan() {
    dir = os->LocationOf(32) + "Quorvale/gml cache/";
    os->MakeDirectory(dir);
    fstyles = os->basedir() + kStyleFileName;
    // A style file in the program's folder wins and is left as it is. Without one, the set is
    // written to the data folder each time a manager is made, with no look for a copy already
    // there, so changes meant to last belong in the program's folder.
    if (!os->FileExists(fstyles)) {
        fstyles = os->appDataDir() + kStyleFileName;
        makeStylefile(fstyles);
    }
}

bool TgmlMan::makeStylefile(const std::string& filename) {
    if (os->WriteTextFile(filename, gmlStyleText())) return true;
    setErr("The style file " + filename + " cannot be written.");
    return false;
}

std::string TgmlMan::cachedFile(const std::string& gmlfile, bool& exists) const {
    // For a file town.gml the name has the form "town.<eight hex digits>.dra".
    const std::string entry = dir + Tos::ExtractFilePrefix(gmlfile) + "." + folderHash(gmlfile) + ".dra";
    // The order of the tests keeps FileLastModified from being asked about a file that does not
    // exist. Equal times count as valid, so an entry written within the same clock tick as its GML
    // file is not converted again.
    exists = os->FileExists(entry) &&
             (!os->FileExists(gmlfile) || os->FileLastModified(entry) >= os->FileLastModified(gmlfile));
    return entry;
}

std::string TgmlMan::availableEntry(const std::string& gmlFile) {
    bool exists = false;
    const std::string entry = cachedFile(gmlFile, exists);
    // Converting needs the source. With neither a valid entry nor a GML file the code falls
    // through to the message below.
    if (!exists && os->FileExists(gmlFile)) {
        if (onConverting) onConverting(this);
        // No message is set here because convert has already stored the reason; another one would
        // hide it.
        if (!convert(gmlFile, entry)) return {};
        exists = true;
    }
    if (!exists) {
        setErr("The GML file " + gmlFile + " does not exist.");
        return {};
    }
    return entry;
}

bool TgmlMan::open(TgobArray& g, const std::string& gmlFile) {
    ferr.clear();
    const std::string entry = availableEntry(gmlFile);
    if (entry.empty()) return false;
    // Cleared only after an entry is secured, so a failed conversion leaves the caller's layer as
    // it was.
    g.clear();
    TreadDra reader;
    if (reader.read(g, entry)) return true;
    setErr("The converted drawing " + entry + " cannot be read.");
    return false;
}

bool TgmlMan::open(TreadDra& dra, const std::string& gmlFile) {
    ferr.clear();
    // Set before availableEntry so that an onConverting handler can read it. A conversion then
    // replaces it with keys of its own.
    key = "Importing " + gmlFile;
    const std::string entry = availableEntry(gmlFile);
    if (entry.empty()) return false;
    dra.clear();
    // Nothing is read here, so true means that the entry was found or made, not that it has
    // loaded.
    dra.setFilename(entry);
    return true;
}

bool TgmlMan::convert(const std::string& gmlFile, const std::string& draFile) {
    // Takes off exactly four characters, the length of ".gml": "maps/town.gml" gives "maps/town
    // heights.csv". The size test keeps a path shorter than that from wrapping the unsigned
    // subtraction; it gives " heights.csv".
    return convert(gmlFile, gmlFile.substr(0, gmlFile.size() >= 4 ? gmlFile.size() - 4 : 0) + " heights.csv", draFile);
}

bool TgmlMan::convert(const std::string& gmlFile, const std::string& csvFile, const std::string& draFile) {
    ferr.clear();
    key = "Loading " + gmlFile + "...";
    setpercent(1);
    const bool withHeights = os->FileExists(csvFile);
    const std::unordered_map<std::string, double> heights =
        withHeights ? gmlHeights(os->ReadTextFile(csvFile)) : std::unordered_map<std::string, double>();
    TgobArray g;
    // Must come before the objects: the fid is stored below by position, as column 0.
    g.addColumn("fid", "", 1);
    g.projectionDef = kGridDefinition;
    Tgml gml(gmlFile);
    // Checked before any feature is read, so a source that cannot be opened leaves the entry's
    // path unwritten.
    if (!gml.lastError().empty()) {
        setErr(gml.lastError());
        return false;
    }
    key = "Importing " + gmlFile;
    // One list of object indexes for each type in kDrawOrder, in the same positions; sizing it
    // from that array keeps the two in step.
    TiList groups[std::size(kDrawOrder)];
    int reported = 1;  // the percent last reported
    while (gml.getnext()) {
        // Reports only when the rounded figure changes: 11.6 and 12.4 both round to 12 and give
        // one report. The starting value matches the setpercent(1) above.
        if (const int pc = static_cast<int>(std::nearbyint(gml.percent())); pc != reported) setpercent(reported = pc);
        const auto group = std::find(std::begin(kDrawOrder), std::end(kDrawOrder), gml.obType);
        // Skipped before g.add, so each object in the layer is in exactly one group, which the
        // reordering below depends on.
        if (group == std::end(kDrawOrder)) continue;
        const int index = g.add(gml.obType, gml.xy);
        groups[group - std::begin(kDrawOrder)].push_back(index);
        // Fetched anew for each object and not kept past this pass, as a later add may move the
        // storage.
        Tgob& gob = *g.getItem(index);
        gob.setcol(0, gml.fid);
        gob.styleNumber = styleOf(gml.obType, gml.featureCode);
        if (gml.obType == 1) {
            gob.setTextrotation(gml.rotation);
        } else if (gml.obType == 6 && withHeights && gob.styleNumber == kBuildingStyle) {
            // A building whose fid is not in the heights file gets no setZ call. The fid must
            // match exactly, as the map's keys are compared character by character.
            if (const auto height = heights.find(gml.fid); height != heights.end()) gob.setZ(height->second);
        } else if (gml.obType == 20) {
            gob.setCaption(gml.caption);
            gob.setTextheight(gml.textheight);
            gob.setTextrotation(gml.textrotation);
            gob.setHjustify(gml.hJustify);
            gob.setVjustify(gml.Vjustify);
        }
    }
    TiList order;
    // Objects keep the order of the file within their group: a text, a polygon, a line and a
    // polygon read as 0, 1, 2, 3 give the order 1, 3, 2, 0. Every index appears once, so nothing
    // is lost or doubled.
    for (const TiList& group : groups) order.insert(order.end(), group.begin(), group.end());
    g.reorder(order);
    g.updateBounds();
    TwriteDra writer;
    if (writer.write(g, draFile)) return true;
    setErr("The converted drawing " + draFile + " cannot be written.");
    return false;
}
