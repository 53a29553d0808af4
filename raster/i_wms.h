#pragma once
// The client of Web Map Service servers (WMS 1.1.x and 1.3.0): every WMS request of the
// program is built here.
// - Twms stands for one server: its capabilities document, fetched or given, read into a
//   tree of TwmsLayer nodes with the service's title and abstract, coordinate systems,
//   boxes and scale limits.
// - TwmsImage, owned by its Twms, asks GetMap for a view and draws the JPEG answer, and asks
//   GetFeatureInfo for a pixel and reads the answer.
// Rules:
// - the server address always ends in "?" or "&", so that every request is the address
//   followed by its parameters; layer names and coordinate systems in requests are
//   percent-encoded;
// - a request is in latitude-first axis order exactly when the server's version is, as text,
//   "1.3.0" or later and the coordinate system is "EPSG:4326"; decided for every request;
// - a layer inherits its parent's coordinate systems, boxes and scale limits, but only a
//   layer with its own BoundingBox for a coordinate system can be asked for in it (it has a
//   key "<crs>,<name>"); the top layers inherit nothing from the root;
// - Layer elements nested deeper than kMaxLayerDepth are not read; a document that is not
//   well-formed leaves the server not valid, without a tree.
// - wmsman, the program's shared client, is made by the first raster tile of a WMS layer
//   file that is drawn (makeWmsMan) and freed at the end of the run.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_types.h"
#include "foundation/i_xml.h"

class Thttp;
class Tview;
class Twms;

// One layer's box in one coordinate system, as the BoundingBox element writes it.
struct TwmsProj {
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
};

struct TwmsCrs {
    std::string name;  // as the document writes it, such as "EPSG:4326"
    TwmsProj box;
};

class TwmsLayer : public TObject {
public:
    // A node appended to parent's items, at parent's level + 1, with the parent's scale
    // limits and (below the top layers) its coordinate systems; the root without a parent.
    explicit TwmsLayer(TwmsLayer* parent);
    ~TwmsLayer() override;

    int childCount() const { return static_cast<int>(items.size()); }
    TwmsLayer* getChild(int index) const { return items[static_cast<std::size_t>(index)].get(); }
    // The titles of the ancestors below the root and of this layer, outermost first, joined by "|".
    std::string fullTitle() const;
    // The layer's box in the coordinate system as the document wrote it; false, outputs
    // untouched, when the layer does not list it.
    bool bounds(const std::string& projection, double& x1, double& y1, double& x2, double& y2) const;
    // The entry of the coordinate system; nullptr when the layer does not list it.
    const TwmsCrs* projection(const std::string& name) const;

    Twms* wms = nullptr;  // not set on the root
    TwmsLayer* fparent = nullptr;
    std::vector<std::unique_ptr<TwmsLayer>> items;
    std::string name, title, description;
    bool queryable = false;
    int level = 0;
    double dropIn = 0;      // the smallest scale denominator shown
    double dropOut = 1e9;   // the scale denominator from which it is no longer shown
    double minLat = 0, minLong = 0, maxLat = 0, maxLong = 0;
    // On the root, the names alone of every coordinate system met, in first-seen order.
    std::vector<TwmsCrs> projections;
};

class TwmsImage : public TObject {
public:
    explicit TwmsImage(Twms* owner);
    ~TwmsImage() override;

    void addLayer(const std::string& name) { list.push_back(name); }
    void clear() { list.clear(); }
    // GetMap for the view's box in the coordinate system: the JPEG answer is drawn unscaled
    // at the top left of the view's box on its canvas. False, nothing drawn, when no layer of
    // the list is listed in that system, in view and in scale, or the answer is no image.
    bool Draw(Tview& view, const std::string& EPSGcode);
    // GetFeatureInfo at the pixel of the view's box (rounded); false when the server has no
    // queryable layer (nothing is asked), none of the list qualifies, or the answer is not a
    // "FeatureInfoResponse" document with at least one result.
    bool Hit(const Tview& view, const std::string& EPSGcode, double pixelx, double pixely);
    // Reads a feature-information answer from a file; true as Hit gives it.
    bool readFeatureInfo(const std::string& filename);
    // The results of the last answer.
    int hitcount() const;
    // The attributes of result index as name=value lines, in a list refilled by the next
    // call; nullptr when index is not below hitcount.
    const TStringList* getresult(int index);

    // The query text of the requests, as Draw and Hit send them after the server address.
    std::string mapQuery(const Tview& view, const std::string& EPSGcode, const std::string& layers) const;
    std::string infoQuery(const Tview& view, const std::string& EPSGcode, const std::string& layers, double pixelx,
                          double pixely) const;
    // The names of the list that a request for the view may name, joined by ","; sets isLatLong.
    std::string layersFor(const Tview& view, const std::string& EPSGcode, bool queryableOnly);

    Twms* wms;
    std::vector<std::string> list;
    Txml xml;
    std::string tempfile;   // the feature-information answers; deleted with the object
    bool isLatLong = false;  // the request being built is in latitude-first order

private:
    std::string bboxText(const Tview& view, const std::string& EPSGcode) const;
    bool inView(const TwmsProj& box, const Tview& view) const;
};

class Twms : public TObject {
public:
    static constexpr int kMaxLayerDepth = 64;

    Twms();
    ~Twms() override;

    // Sets the address and reads the capabilities: fetched from the server (and kept as
    // "wms.txt" in the temporary folder) when str is empty, else taken from str.
    void setCapabilities(const std::string& url, const std::string& str);
    void setUrl(const std::string& value) { setCapabilities(value, ""); }
    // The layer tree, keys, version and document go; title and description stay.
    void clear();

    const std::string& serverURL() const { return furl; }
    const std::string& version() const { return fversion; }
    const std::string& capabilities() const { return fcap; }
    bool hasHitableLayers() const { return fhitable; }
    bool valid() const { return fvalid; }
    TwmsImage& image() { return *fimage; }
    // The layer of the key "<crs>,<name>" (the first read with it); nullptr when none.
    TwmsLayer* layerOf(const std::string& crs, const std::string& name) const;
    // The capabilities request of the address: "SERVICE=WMS&REQUEST=GetCapabilities&", with
    // "version=<useVersion>&" when useVersion is set.
    std::string capabilitiesURL() const;
    // The address as requests start: with a scheme, ending in "?" or "&".
    static std::string normalisedURL(const std::string& url);
    // Latitude-first order for the coordinate system at the server's version.
    bool latitudeFirst(const std::string& crs) const;

    std::string title, description;
    std::string useVersion;  // the version to ask for; empty asks for none
    std::unique_ptr<TwmsLayer> root;
    std::unique_ptr<Thttp> http;
    Txml xml;

private:
    friend class TwmsCapabilities;
    std::string furl, fversion, fcap;
    bool fhitable = false, fvalid = false;
    std::unique_ptr<TwmsImage> fimage;
    std::unordered_map<std::string, TwmsLayer*> flayerNames;
};

// The shared client, none until makeWmsMan; freed at the end of the run.
extern Twms* wmsman;
// wmsman, made now when there is none.
Twms& makeWmsMan();
// Frees wmsman when there is one.
void freeWmsMan();
