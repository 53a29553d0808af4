/*
 * Client for a WMS map server: it reads the capabilities document into a tree of layers, then asks
 * for map pictures and for the features under a pixel. setCapabilities must come first, as it sets
 * the address, the HTTP client, the version and the tree that the queries need. Draw and Hit both
 * let layersFor pick the listed layers that suit the view, build a query and fetch the answer into
 * a temporary file. The root owns the layers, while flayerNames only points to them, so the two
 * are emptied together.
 */
#include "raster/i_wms.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/decoded_image.h"
#include "raster/i_Http.h"

Twms* wmsman = nullptr;

namespace {

// Frees the shared client at the end of the run.
struct TwmsEnd {
    ~TwmsEnd() { freeWmsMan(); }
} wmsEnd;

constexpr double kDiagonal = 1.4142136;  // a ScaleHint is the ground diagonal of one pixel
constexpr const char* kLatitudeFirstCrs = "EPSG:4326";
constexpr const char* kFirstLatitudeFirstVersion = "1.3.0";
// Kept as they stand in names and coordinate systems of a query; the rest is encoded.
constexpr std::string_view kQueryKeeps = "-._~:@/";

// A number of the document, with a point and an optional exponent; 0 when empty or unreadable.
double numberOf(const std::string& text) {
    // from_chars takes no leading blanks or plus sign, hence the trim and the skip below. Unlike
    // strtod it ignores the locale, so a point is the decimal sign everywhere. Text after the
    // number is ignored: "12.5 m" gives 12.5.
    const std::string t = Tos::Trim(text);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && std::isfinite(value) ? value : 0;
}

// A name of a layer list: in double quotes when it holds a comma, then percent-encoded.
std::string listItem(const std::string& name) {
    // The quotes go on before the encoding, so a,b is sent as %22a%2Cb%22 and cannot be mistaken
    // for the plain commas layersFor puts between names.
    return httpPercentEncode(name.find(',') != std::string::npos ? "\"" + name + "\"" : name, kQueryKeeps);
}

std::string coordinateText(double value) { return Tos::DoubleToStrUK(value, 6); }

// A file that cannot be opened gives an empty string, which setCapabilities takes as no document.
std::string fileBytes(const std::string& filename) {
    std::ifstream in(filename, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// --- the capabilities document ---

// Reads one capabilities document into the server's tree.
class TwmsCapabilities {
public:
    TwmsCapabilities(Twms& wms) : wms_(wms), xml_(wms.xml) {}

    // Needs wms_.root to exist. A document without a Capability element leaves the root without
    // layers.
    void read() {
        TxmlNode service, capability;
        if (xml_.find(xml_.doc, service, "Service")) {
            TxmlNode found;
            if (xml_.find(service, found, "Title")) wms_.title = xml_.text(found);
            if (xml_.find(service, found, "Abstract")) wms_.description = xml_.text(found);
        }
        if (!xml_.find(xml_.doc, capability, "Capability")) return;
        TxmlNode child;
        xml_.startRead(capability, child);
        while (xml_.nextrow(capability, child))
            if (xml_.name(child) == "Layer") readLayer(*wms_.root, child);
    }

private:
    void readLayer(TwmsLayer& parent, const TxmlNode& element) {
        // The constructor copies scale limits and coordinate systems from the parent as they stand
        // at this moment, so a nested layer inherits only what came before it in the document.
        // queryable is not inherited.
        auto& node = *parent.items.emplace_back(std::make_unique<TwmsLayer>(&parent));
        node.wms = &wms_;
        node.queryable = xml_.attribute(element, "queryable") == "1";
        // One queryable layer anywhere is enough; Hit reads this flag to avoid pointless work.
        if (node.queryable) wms_.fhitable = true;
        TxmlNode child;
        xml_.startRead(element, child);
        while (xml_.nextrow(element, child)) readPart(node, child);
    }

    // Parts are handled in document order and unknown tags are skipped. WMS 1.1.1 and 1.3.0 name
    // the same facts differently (SRS or CRS, ScaleHint or scale denominators, two kinds of
    // geographic box), and both spellings end in the same fields.
    void readPart(TwmsLayer& node, const TxmlNode& part) {
        const std::string tag = xml_.name(part);
        if (tag == "Name") {
            node.name = xml_.text(part);
        } else if (tag == "Title") {
            node.title = xml_.text(part);
        } else if (tag == "Abstract") {
            node.description = xml_.text(part);
        } else if (tag == "CRS" || tag == "SRS") {
            addCrs(node, xml_.text(part));
        } else if (tag == "LatLonBoundingBox") {
            node.minLong = numberOf(xml_.attribute(part, "minx"));
            node.maxLong = numberOf(xml_.attribute(part, "maxx"));
            node.minLat = numberOf(xml_.attribute(part, "miny"));
            node.maxLat = numberOf(xml_.attribute(part, "maxy"));
        } else if (tag == "BoundingBox") {
            readBox(node, part);
        } else if (tag == "EX_GeographicBoundingBox") {
            readGeographicBox(node, part);
        } else if (tag == "MinScaleDenominator") {
            node.dropIn = numberOf(xml_.text(part));
        } else if (tag == "MaxScaleDenominator") {
            node.dropOut = numberOf(xml_.text(part));
        } else if (tag == "ScaleHint") {
            node.dropIn = hintScale(xml_.attribute(part, "min"));
            // Ends the recursion between readLayer and readPart: a layer nested deeper than the
            // limit is dropped with all that it contains.
            node.dropOut = hintScale(xml_.attribute(part, "max"));
        } else if (tag == "Layer" && node.level < Twms::kMaxLayerDepth) {
            readLayer(node, part);
        }
    }

    void addCrs(TwmsLayer& node, const std::string& name) {
        // The root collects the name of each coordinate system once for the whole server; the set
        // spares a search of that list for every layer.
        if (rootNames_.insert(name).second) wms_.root->projections.push_back({name, {}});
        // A system inherited from the parent is already listed and keeps its box until a
        // BoundingBox of this layer replaces it.
        if (!node.projection(name)) node.projections.push_back({name, {}});
    }

    void readBox(TwmsLayer& node, const TxmlNode& part) {
        std::string crs = xml_.attribute(part, "SRS");
        if (crs.empty()) crs = xml_.attribute(part, "CRS");
        // The box is kept only for a system already listed, so the CRS or SRS element has to come
        // before its BoundingBox. The list is the layer's own copy, so the parent's box does not
        // change.
        for (TwmsCrs& listed : node.projections)
            if (listed.name == crs) {
                listed.box = {numberOf(xml_.attribute(part, "minx")), numberOf(xml_.attribute(part, "miny")),
                              numberOf(xml_.attribute(part, "maxx")), numberOf(xml_.attribute(part, "maxy"))};
                break;
            }
        // The key looks like "EPSG:27700,roads". This is the only place that fills the map, so
        // layerOf finds a layer only under systems for which it has a BoundingBox element itself.
        // For a repeated key the first layer stays.
        if (!node.name.empty()) wms_.flayerNames.emplace(crs + "," + node.name, &node);
    }

    void readGeographicBox(TwmsLayer& node, const TxmlNode& part) {
        const auto value = [&](const char* tag) {
            TxmlNode found;
            // A bound that is absent counts as 0.
            return xml_.find(part, found, tag) ? numberOf(xml_.text(found)) : 0.0;
        };
        node.minLong = value("westBoundLongitude");
        node.maxLong = value("eastBoundLongitude");
        node.minLat = value("southBoundLatitude");
        node.maxLat = value("northBoundLatitude");
    }

    // Dividing the diagonal by the root of 2 gives the side of a pixel in metres, and 1000 makes
    // it millimetres. If getppmm returns 4, a hint of 14.142136 becomes 10 * 1000 * 4 = 40000.
    static double hintScale(const std::string& text) { return numberOf(text) / kDiagonal * 1000 * os->getppmm(); }

    Twms& wms_;
    Txml& xml_;
    std::unordered_set<std::string> rootNames_;
};

// --- TwmsLayer ---

TwmsLayer::TwmsLayer(TwmsLayer* parent) : fparent(parent) {
    // Only the root has no parent; it keeps the default values.
    if (!parent) return;
    level = parent->level + 1;
    dropIn = parent->dropIn;
    dropOut = parent->dropOut;
    // The root's list is the union over all layers, so a top layer must not inherit it, or it
    // would claim systems it does not offer.
    if (parent->fparent) projections = parent->projections;
}

TwmsLayer::~TwmsLayer() = default;

std::string TwmsLayer::fullTitle() const {
    std::string full = title;
    // Stops below the root, which is no layer of the document: three nested layers give
    // "Base|Roads|Labels".
    for (const TwmsLayer* up = fparent; up && up->fparent; up = up->fparent) full = up->title + "|" + full;
    return full;
}

// The pointer goes into projections, so it does not outlast a change of that list.
const TwmsCrs* TwmsLayer::projection(const std::string& name) const {
    for (const TwmsCrs& crs : projections)
        if (crs.name == name) return &crs;
    return nullptr;
}

// When the system is not listed the four outputs are left untouched.
bool TwmsLayer::bounds(const std::string& projectionName, double& x1, double& y1, double& x2, double& y2) const {
    const TwmsCrs* crs = projection(projectionName);
    if (!crs) return false;
    x1 = crs->box.minx;
    y1 = crs->box.miny;
    x2 = crs->box.maxx;
    y2 = crs->box.maxy;
    return true;
}

// --- TwmsImage ---

TwmsImage::TwmsImage(Twms* owner) : wms(owner) {}

TwmsImage::~TwmsImage() {
    if (!tempfile.empty()) os->deletefile(tempfile);
}

// Lower corner first, then the upper one, each with latitude leading where the server wants it. A
// view from -2 to 1 east and 50 to 52 north is sent as 50, -2, 52, 1 instead of -2, 50, 1, 52.
std::string TwmsImage::bboxText(const Tview& view, const std::string& EPSGcode) const {
    const bool latFirst = wms->latitudeFirst(EPSGcode);
    const double left = view.leftx(), bottom = view.bottomy(), right = view.rightx(), top = view.topy();
    const double order[4] = {latFirst ? bottom : left, latFirst ? left : bottom, latFirst ? top : right,
                             latFirst ? right : top};
    return coordinateText(order[0]) + "," + coordinateText(order[1]) + "," + coordinateText(order[2]) + "," +
           coordinateText(order[3]);
}

// Uses isLatLong, which layersFor sets beforehand; when it is true the box holds latitude in minx
// and maxx, so the axes are swapped back here. Boxes that only touch the view count as inside.
bool TwmsImage::inView(const TwmsProj& box, const Tview& view) const {
    const double x1 = isLatLong ? box.miny : box.minx, x2 = isLatLong ? box.maxy : box.maxx;
    const double y1 = isLatLong ? box.minx : box.miny, y2 = isLatLong ? box.maxx : box.maxy;
    return x1 <= view.rightx() && x2 >= view.leftx() && y1 <= view.topy() && y2 >= view.bottomy();
}

std::string TwmsImage::layersFor(const Tview& view, const std::string& EPSGcode, bool queryableOnly) {
    isLatLong = wms->latitudeFirst(EPSGcode);
    std::string joined;
    for (const std::string& name : list) {
        const TwmsLayer* layer = wms->layerOf(EPSGcode, name);
        if (!layer || (queryableOnly && !layer->queryable)) continue;
        const TwmsCrs* crs = layer->projection(EPSGcode);
        if (!crs || !inView(crs->box, view)) continue;
        // The lower limit belongs to the range and the upper one does not: with 1000 and 50000 a
        // layer shows at 1000 but not at 50000.
        if (view.fscale < layer->dropIn || view.fscale >= layer->dropOut) continue;
        joined += (joined.empty() ? "" : ",") + listItem(name);
    }
    return joined;
}

// layers must come from layersFor, already encoded, as it goes in unchanged. The system is sent as
// both SRS and CRS because WMS 1.3.0 renamed the parameter; the empty STYLES asks for the default
// styles.
std::string TwmsImage::mapQuery(const Tview& view, const std::string& EPSGcode, const std::string& layers) const {
    const std::string crs = httpPercentEncode(EPSGcode, kQueryKeeps);
    return "service=wms&version=" + wms->version() + "&REQUEST=GetMap&LAYERS=" + layers + "&STYLES=&SRS=" + crs +
           "&CRS=" + crs + "&BBOX=" + bboxText(view, EPSGcode) + "&WIDTH=" + std::to_string(view.getwid()) +
           "&HEIGHT=" + std::to_string(view.gethei()) + "&FORMAT=image/jpeg";
}

// The pixel is sent as X, Y and again as I, J, the names WMS 1.3.0 uses. It counts within WIDTH
// and HEIGHT, so these and the box must be those of the map that was drawn.
std::string TwmsImage::infoQuery(const Tview& view, const std::string& EPSGcode, const std::string& layers,
                                 double pixelx, double pixely) const {
    const std::string crs = httpPercentEncode(EPSGcode, kQueryKeeps);
    const std::string x = std::to_string(std::lround(pixelx)), y = std::to_string(std::lround(pixely));
    return "service=wms&version=" + wms->version() + "&REQUEST=GetFeatureInfo&QUERY_LAYERS=" + layers +
           "&STYLES=&SRS=" + crs + "&CRS=" + crs + "&BBOX=" + bboxText(view, EPSGcode) + "&X=" + x + "&Y=" + y + "&I=" + x +
           "&J=" + y + "&WIDTH=" + std::to_string(view.getwid()) + "&HEIGHT=" + std::to_string(view.gethei()) +
           "&FORMAT=text/plain&INFO_FORMAT=text/xml";
}

bool TwmsImage::Draw(Tview& view, const std::string& EPSGcode) {
    const std::string layers = layersFor(view, EPSGcode, false);
    // With no layer to show, no request is made; http is null until setCapabilities has run.
    if (layers.empty() || !wms->http || !view.canvas) return false;
    const std::string file = os->tempfilename("jpg");
    bool drawn = false;
    if (wms->http->saveimage(wms->serverURL() + mapQuery(view, EPSGcode, layers), file)) {
        // Declared inside this block so that the image is gone before its file is deleted below.
        plat::DecodedImage image;
        drawn = image.loadFromFile(file);
        if (drawn) image.draw(*view.canvas, view.box.left, view.box.top);
    }
    os->deletefile(file);
    return drawn;
}

bool TwmsImage::Hit(const Tview& view, const std::string& EPSGcode, double pixelx, double pixely) {
    if (!wms->hasHitableLayers() || !wms->http) return false;
    const std::string layers = layersFor(view, EPSGcode, true);
    if (layers.empty()) return false;
    if (tempfile.empty()) tempfile = os->tempfilename("txt");
    // The name is reused from one hit to the next, so the former answer is removed before the new
    // request.
    os->deletefile(tempfile);
    if (!wms->http->saveimage(wms->serverURL() + infoQuery(view, EPSGcode, layers, pixelx, pixely), tempfile))
        return false;
    return readFeatureInfo(tempfile);
}

bool TwmsImage::readFeatureInfo(const std::string& filename) {
    xml.setname(filename);
    return hitcount() > 0;
}

int TwmsImage::hitcount() const {
    // A server reports errors in a document with another root element, and those count as no hits.
    if (xml.doc.isEmpty() || xml.name(xml.doc) != "FeatureInfoResponse") return 0;
    return xml.count(xml.doc);
}

const TStringList* TwmsImage::getresult(int index) {
    if (index < 0 || index >= hitcount()) return nullptr;
    TxmlNode child;
    xml.startRead(xml.doc, child);
    // Each call walks from the first child again: index 2 takes three steps. The range test above
    // ensures that the child exists.
    for (int i = 0; i <= index; ++i) xml.nextrow(xml.doc, child);
    return &xml.attributes(child);
}

// --- Twms ---

Twms::Twms() : fimage(std::make_unique<TwmsImage>(this)) {}

Twms::~Twms() = default;

std::string Twms::normalisedURL(const std::string& url) {
    std::string out = httpWithScheme(url);
    const std::size_t mark = out.find('?');
    if (mark == std::string::npos)
        out += '?';
    else if (mark + 1 < out.size() && out.back() != '&')
        out += '&';
    return out;
}

std::string Twms::capabilitiesURL() const {
    std::string url = furl + "SERVICE=WMS&REQUEST=GetCapabilities&";
    // Without a version the server chooses one; the version it answers with is what later queries
    // use.
    if (!useVersion.empty()) url += "version=" + useVersion + "&";
    return url;
}

bool Twms::latitudeFirst(const std::string& crs) const {
    // Compared as text, which puts "1.1.1" before "1.3.0"; an empty version sorts lowest and so
    // means longitude first.
    return fversion >= kFirstLatitudeFirstVersion && crs == kLatitudeFirstCrs;
}

TwmsLayer* Twms::layerOf(const std::string& crs, const std::string& name) const {
    const auto found = flayerNames.find(crs + "," + name);
    return found == flayerNames.end() ? nullptr : found->second;
}

// flayerNames holds bare pointers into the tree under root and must never outlive it. The address
// and the HTTP client are kept.
void Twms::clear() {
    root.reset();
    flayerNames.clear();
    fversion.clear();
    fcap.clear();
    fhitable = false;
    fvalid = false;
}

void Twms::setCapabilities(const std::string& url, const std::string& str) {
    furl = normalisedURL(url);
    http = std::make_unique<Thttp>();
    // Comes before the fetch, so a failed one leaves the client invalid and without layers instead
    // of showing those of the former server.
    clear();
    if (!str.empty()) {
        fcap = str;
    } else {
        const std::string file = os->getTempDir() + "wms.txt";
        if (http->saveimage(capabilitiesURL(), file)) fcap = fileBytes(file);
    }
    if (fcap.empty()) return;
    xml.setbytes(fcap);
    if (xml.doc.isEmpty()) return;
    // The tree and the version are in place before the reader fills in the layers, and fvalid is
    // set last, once everything has been read.
    root = std::make_unique<TwmsLayer>(nullptr);
    fversion = xml.attribute(xml.doc, "version");
    TwmsCapabilities(*this).read();
    fvalid = true;
}

// Creates the client on first use; the caller gets a reference and does not own it.
Twms& makeWmsMan() {
    if (!wmsman) wmsman = new Twms();
    return *wmsman;
}

void freeWmsMan() {
    delete wmsman;
    // Lets makeWmsMan build a new client later and makes a second call harmless, which matters
    // because wmsEnd calls this again at the end of the run.
    wmsman = nullptr;
}
