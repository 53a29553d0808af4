/*
 * Turns one file of a map layer into something that can be drawn: vector files become a TreadDra
 * in dra, images a tile that bitman holds. Tfile::load finds the type code, swaps a DXF or web
 * file for the file that is really read, and hands that to one loader. The KML, GPX and OSM
 * loaders share readObjects, which drives a reader and lets a callback fill in each stored object.
 * A refusal travels through reason, which load clears first and tests last.
 */
#include "project/p_layerFile.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "controls/i_waitstate.h"
#include "exchange/i_csv.h"
#include "exchange/i_gpx.h"
#include "exchange/i_kml.h"
#include "exchange/i_osm.h"
#include "exchange/p_dxf.h"
#include "exchange/p_gml.h"
#include "foundation/i_base_os.h"
#include "project/p_drawingTwin.h"
#include "project/p_webfiles.h"
#include "raster/i_BitMan.h"
#include "raster/i_BitTile.h"
#include "vector/i_Dra_read.h"

namespace {

constexpr const char* kLatLong = "Lat/Long (WGS84)";

enum : int {
    kDrawing = 1, kTable = 2, kBmp = 3, kTiff = 4, kJpeg = 5, kDxf = 7, kEcw = 14, kGml = 73, kKml = 125,
    kSid = 131, kGpx = 146, kOsm = 182, kWebFile = 186,
};

// The drawing beside the DXF file, converted when there is none yet: into a temporary
// name, renamed when whole.
void makeTwin(const std::string& dxfFile, const std::string& twin) {
    if (os->FileExists(twin)) return;
    const std::string part = twin + ".part";
    // Given an error code, the rename does not throw. The delete after it clears whatever a failed
    // conversion or rename left under the temporary name.
    std::error_code error;
    if (::convert(dxfFile, part)) std::filesystem::rename(part, twin, error);
    os->deletefile(part);
}

// One tag line "name=value" split at its first "=".
struct Ttag {
    std::string_view name, value;
};

// The views point into the caller's text, so that text must outlive the result unchanged. Empty
// lines are skipped, and a line without "=" is a name with an empty value: "a=1=2", an empty line
// and "b" give a with "1=2" and b with nothing.
std::vector<Ttag> tagsOf(std::string_view features) {
    std::vector<Ttag> tags;
    while (!features.empty()) {
        const std::size_t end = features.find('\n');
        std::string_view line = features.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) {
            const std::size_t eq = line.find('=');
            tags.push_back({line.substr(0, eq), eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1)});
        }
        if (end == std::string_view::npos) break;
        features.remove_prefix(end + 1);
    }
    return tags;
}

// Reads every object of the reader into the drawing: type and parts, then fill(object).
template <class Reader, class Fill>
void readObjects(Reader& reader, TreadDra& dra, Fill fill) {
    while (reader.getnext()) {
        const int at = dra.add(-1, reader.obType, reader.xy);
        // fill runs only for objects the drawing took, in reading order; loadOsm relies on this to
        // pair its kept tags with the objects by index.
        if (at >= 0) fill(*dra.getItem(at));
    }
}

}  // namespace

bool isLayerRaster(int fileType) {
    return fileType == kBmp || fileType == kTiff || fileType == kJpeg || fileType == kEcw || fileType == kSid;
}

// The eight characters of "plan.dxf" keep their first five and become "plan.dra". A name under
// three characters keeps nothing, as the unsigned subtraction would wrap round.
std::string dxfTwin(const std::string& dxfFile) {
    return dxfFile.substr(0, dxfFile.size() < 3 ? 0 : dxfFile.size() - 3) + "dra";
}

Tfile::Tfile() = default;
Tfile::~Tfile() = default;

bool Tfile::load(const std::string& filename) {
    reason.clear();
    fname = filename;
    ftype = os->getFileType(filename);
    if (ftype == kDxf) {
        fname = dxfTwin(filename);
        makeTwin(filename, fname);
        ftype = kDrawing;
    }
    ftype2 = ftype;
    std::string file = fname;
    // ftype goes on saying web file while ftype2 takes the type of the fetched copy, whose path
    // the loaders get. No manager or no copy gives type 0, which has no case below.
    if (ftype2 == kWebFile) {
        file = webman ? webman->getFile(fname) : std::string();
        ftype2 = file.empty() ? 0 : os->getFileType(file);
    }
    switch (ftype2) {
        case kDrawing: loadDrawing(file); break;
        case kTable: loadTable(file); break;
        case kGml: loadGml(file); break;
        case kKml: loadKml(file); break;
        case kGpx: loadGpx(file); break;
        case kOsm: loadOsm(file); break;
        default:
            if (isTwinType(ftype2)) loadTwin(file);
            else if (isLayerRaster(ftype2)) loadRaster(file);
    }
    return reason.empty();
}

bool Tfile::update(const std::string& filename) {
    // load does not free an old drawing itself, so one left here would survive if the file now has
    // a type that makes none.
    dra.reset();
    if (isLayerRaster(ftype)) {
        sharedBitman().Delete(filename);
        ftile = nullptr;
    }
    return load(filename);
}

Ttile* Tfile::getTile() {
    if (!ftile) {
        TbitMan& man = sharedBitman();
        ftile = man.find(man.findOrAdd(fname));
    }
    return ftile;
}

// Each getter names the same edge twice, as a member pointer into the tile and into the drawing,
// and the branch taken decides which is followed. For an image this goes through getTile, so
// asking for the extent can make bitman add the tile.
double Tfile::edge(double Ttile::*tileEdge, double TgobArray::*drawingEdge, double fallback) {
    if (isLayerRaster(ftype2)) {
        const Ttile* tile = getTile();
        return tile ? tile->*tileEdge : fallback;
    }
    return dra ? dra.get()->*drawingEdge : 0;
}

double Tfile::getx1() { return edge(&Ttile::x1, &TgobArray::x1, fx1); }
double Tfile::gety1() { return edge(&Ttile::y1, &TgobArray::y1, fy1); }
double Tfile::getx2() { return edge(&Ttile::x2, &TgobArray::x2, fx2); }
double Tfile::gety2() { return edge(&Ttile::y2, &TgobArray::y2, fy2); }

void Tfile::loadDrawing(const std::string& file) {
    dra = std::make_unique<TreadDra>();
    dra->ReadAtOnce = isFirst;
    dra->setFilename(file);
    if (dra->x1 == 0 && dra->y1 == 0) dra->updateBounds();
}

void Tfile::loadTable(const std::string& file) {
    dra = std::make_unique<TreadDra>();
    TreadCsv csv(*dra);
    if (csv.setFilename(file)) csv.doImport();
}

void Tfile::loadRaster(const std::string& file) {
    TbitMan& man = sharedBitman();
    ftile = man.find(man.findOrAdd(file));
    fdepth = ftile ? ftile->getBitDepth() : 0;
    isMono = fdepth == 1;
}

void Tfile::loadGml(const std::string& file) {
    dra = std::make_unique<TreadDra>();
    if (!gmlman) gmlman = new TgmlMan;
    TwaitMan* wait = waitMan();
    // The manager stays for later loads, so the callback is set for this open alone and removed at
    // the end, whether or not the open worked.
    gmlman->onConverting = [wait](TObject* sender) { wait->doShow(sender); };
    if (!gmlman->open(*dra, file)) reason = bareError(*gmlman);
    wait->doShow(nullptr);
    gmlman->onConverting = nullptr;
}

void Tfile::loadTwin(const std::string& file) {
    const std::string twin = drawingTwin(file, reason);
    if (!twin.empty()) loadDrawing(twin);
}

void Tfile::loadKml(const std::string& file) {
    dra = std::make_unique<TreadDra>();
    // The order of these calls fixes the column numbers the callback below writes: 0 for the
    // style, 1 for the description.
    dra->addColumn("stylename", "", 1);
    dra->addColumn("description", "", 1);
    Tkml kml(file);
    readObjects(kml, *dra, [&](Tgob& object) {
        object.setCaption(kml.obName);
        object.setcol(0, kml.obStyle);
        object.setcol(1, kml.obDesc);
    });
    dra->updateBounds();
    dra->projectionDef = kLatLong;
}

void Tfile::loadGpx(const std::string& file) {
    dra = std::make_unique<TreadDra>();
    dra->addColumn("feature", "", 1);
    dra->addColumn("description", "", 1);
    Tgpx gpx(file);
    readObjects(gpx, *dra, [&](Tgob& object) {
        object.setCaption(gpx.obName);
        object.setcol(0, gpx.obFeature);
        object.setcol(1, gpx.obDesc);
    });
    dra->updateBounds();
    dra->projectionDef = kLatLong;
}

void Tfile::loadOsm(const std::string& file) {
    dra = std::make_unique<TreadDra>();
    // One read: the objects with their tags kept, the columns named in order of first use.
    std::vector<std::string> features;
    std::unordered_map<std::string, int> column;
    std::vector<std::string> names;
    Tosm osm(file);
    // The tag names are all known only after the last object, so this pass numbers them and keeps
    // each object's tag text; the columns are made and filled afterwards. A new name gets the
    // count of names so far: objects tagged a, b and then b, c give a 0, b 1 and c 2.
    readObjects(osm, *dra, [&](Tgob& object) {
        object.setCaption(std::to_string(osm.uid));
        for (const Ttag& tag : tagsOf(osm.features))
            if (column.emplace(std::string(tag.name), static_cast<int>(names.size())).second)
                names.emplace_back(tag.name);
        // Moved last, because the tags in the loop above are views into this string.
        features.push_back(std::move(osm.features));
    });
    for (const std::string& name : names) dra->addColumn(name, "", 1);
    if (!names.empty()) {
        for (std::size_t i = 0; i < features.size(); ++i) {
            Tgob& object = *dra->getItem(static_cast<int>(i));
            std::vector<bool> set(names.size(), false);
            for (const Ttag& tag : tagsOf(features[i])) {
                const int c = column.at(std::string(tag.name));
                if (set[static_cast<std::size_t>(c)]) continue;  // the first of a repeated tag
                set[static_cast<std::size_t>(c)] = true;
                object.setcol(c, std::string(tag.value));
            }
        }
    }
    dra->updateBounds();
    dra->projectionDef = kLatLong;
}
