#pragma once
// The project's one map (Tmap): the ordered layers (index 0 at the bottom, drawn first),
// the view they are drawn through (neat scales on), the live layer, the project style set
// (empty at creation), the map's coordinate system, collar, gazetteers and measurement units; the
// extents, zooms, click layer, change flags, searches by data value and refreshes after
// outside changes (p_map.cpp); its sections of the project file, the click actions, the
// changes made by macro and go-to-id (p_map_settings.cpp); and the draw loop that paints the
// layers into a view (p_map_draw.cpp). Made for a project, it is that project's map
// (Tproject::fmap) until it goes.
//
// Rules:
// - Extents in map coordinates start from x1 = y1 = 2147483647 and x2 = y2 = -2147483647;
//   a lat/long layer's box is that of its four corners in the map's system.
// - setChanged(true) also sets lastingChanged, which only saving clears, and fires onChanged.
// - The draw loop shows no box: the files that failed to draw are reported once a draw,
//   "DrawLayer failed: " with their names; Escape stops it between layers, files and
//   objects and leaves what was drawn.
// - Project file: the project writer calls saveMapSection and saveLayerSections in the
//   file's order and writes "[live]" itself; the project reader calls loadfromIni with the
//   file open (the map group, style set, layers, units, gazetteers, button panel), reads "[live]" itself, and attaches
//   the link sections (attachLinks, or addDataLink on a layer's dataLinks).
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "foundation/i_base_units.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "project/p_buttonPanelState.h"
#include "project/p_gaz.h"

class TQVini;
class Tfile;
class Tcaptions;
class Tcollar;
class Tgob;
class TgobArray;
class TlatLong;
class Tlayer;
class Tlivelayer;
class Tproject;
class Tstylesetrec;
class Tview;
namespace plat {
class Canvas;
}

// The length in pixels of the shadow of a building z high (0 read as 5) under a sun that
// high (degrees; a tangent of 0 read as 0.001) at mp world units a pixel.
double shadowPixels(double z, double sunelevation, double mp);

class Tmap : public TqvObject {
public:
    explicit Tmap(Tproject* owner = nullptr);
    ~Tmap() override;
    Tmap(const Tmap&) = delete;
    Tmap& operator=(const Tmap&) = delete;

    // --- layers (p_map.cpp) ---
    int getcount() const { return static_cast<int>(layer.size()); }
    Tlayer* getitem(int index) const { return layer[static_cast<std::size_t>(index)].get(); }
    // Appends a layer named name (or after its first file), loads the files, computes its
    // extent and, for a first layer in latitude and longitude, switches the map to
    // "lat/long (wgs84)"; marks the map changed. Files that cannot be read are left out (each
    // reported); when every file is, no layer is added and the result is nullptr.
    Tlayer* addLayer(const std::string& name, const TStringList& files);
    Tlayer* addLayer(const std::string& name, const std::string& filename);
    // An empty layer with that name, nothing else (the project reader fills it).
    Tlayer* addlayer(const std::string& name);
    void addlayerFiles(int index, const TStringList& files);
    void Delete(int index);
    bool moveUp(int index);
    bool moveDown(int index);
    // The first layer whose name equals name without regard to case; -1 when none.
    int IndexOf(const std::string& name) const;
    Tlayer* clickLayer() const { return fclickLayer; }
    void setClickLayer(Tlayer* value);
    void setChanged(bool value);
    void NonVisualChange();
    void clear();

    // --- extents and zooms ---
    void layerBounds(int n);
    void getLayerBounds(int n, double& x1, double& y1, double& x2, double& y2);
    // (0, 0, 10000, 10000) without layers.
    void getBounds(double& x1, double& y1, double& x2, double& y2);
    bool zoomtoextent() { return zoomtoextent(0); }
    bool zoomtoextent(double maxscale);
    bool zoomToBox(double x1, double y1, double x2, double y2) { return zoomToBox(x1, y1, x2, y2, 0); }
    bool zoomToBox(double x1, double y1, double x2, double y2, double minscale);
    // The common bounds of the objects whose key equals one of the values (";" between);
    // with select they become state 3 (the others 0). False when none is found.
    bool getBounds(const std::string& layername, const std::string& key, const std::string& values, double& x1,
                   double& y1, double& x2, double& y2, bool select);
    // The styles of the objects in the view into the style link's list of used styles.
    void getInView(Tview& view, Tlayer* lay);
    void getFileList(TStringList& list) const;
    void refreshStyleFile(const Tstylesetrec& set, const std::string& filename);
    void refreshAttributes(const std::string& filename);
    bool refreshLayerFile(const std::string& filename);

    // --- the project file (p_map_settings.cpp) ---
    // Clears the map and reads it from the store (version 3 section names in the project's
    // version 3 mode); false when the store is not a project's.
    bool loadfromIni(TQVini& ini);
    // Sets the project's folders from the file and reads it; false when it does not exist.
    bool loadfromFile(const std::string& filename);
    // Attaches a link section ("links:" + layer part + ":" + link name) to every layer of
    // that name (the live layer's are the project reader's); false when it names none.
    bool attachLinks(const std::string& section, const TStringList& lines);
    // "[map 1]" with its keys and an empty line; boxes, width and height come from the page
    // layout (its items below the root, the map box's inner box in pixels).
    void saveMapSection(TStringList& list, int boxes, int width, int height) const;
    // Every "[layer N]" with its link sections, reporting index x 100 / count percent.
    void saveLayerSections(TStringList& list);
    // A click action from its text ("internal", "exe:field", ...); section holds the
    // group's lines (version 3 document links).
    void initOnClick(Tlayer& lay, const std::string& s, const TStringList* section);
    // Applies lines name=value sent by macro.
    void ModifyLayer(Tlayer& lay, const TStringList& list);
    // Centres the view on the first object whose id, else caption, equals id.
    bool gotoID(const std::string& id);

    // --- drawing (p_map_draw.cpp) ---
    plat::Rect Draw();
    // The whole map, printing.
    plat::Rect Draw(Tview& into);
    // Only the world box when vx1 != vx2; the screen rectangle redrawn.
    plat::Rect Draw(Tview& into, double vx1, double vy1, double vx2, double vy2);
    // True while a draw runs: a box it shows or a repaint of its progress runs the event
    // loop, whose handlers must leave the map alone until it returns.
    bool drawing() const { return drawDepth_ > 0; }

    Tproject* project = nullptr;  // the owner, not owned
    std::vector<std::unique_ptr<Tlayer>> layer;
    Tlayer* fclickLayer = nullptr;
    TunitsRec units;
    Tgaz gaz;  // the gazetteers: their count and the last used in the map group, each its own section
    TbuttonPanelState buttonPanel;  // the button panel's section, kept for the panel over the map view
    // The map's collar, on the map's coordinate system; its border texts' tokens expand
    // through the project.
    std::unique_ptr<Tcollar> collar;
    std::unique_ptr<Tview> view;
    std::unique_ptr<Tstylesetrec> ssr;
    std::unique_ptr<TlatLong> LL;
    std::unique_ptr<Tlivelayer> liveLayer;
    std::unique_ptr<Tcaptions> captions;
    plat::Bitmap shadowbm;
    std::vector<Tgob*> visiblepolys;  // the polygons of the last draw, not owned
    TNotifyEvent onChanged, onClickLayerChanged;
    bool withGMLshadows = false;
    double sunbearing = 225, sunelevation = 45;
    int dragMargin = 0;
    int backgroundColour = -1;
    bool fchanged = false, fVchanged = false, lastingChanged = false;
    std::vector<std::string> lastDrawFailures;  // files of the last draw that failed

private:
    // Part of addLayer and addlayerFiles once the layer is loaded: the first-layer lat/long
    // rule and the extent in the map's system.
    void placeLayer(Tlayer& lay);
    // Reading one layer's group into layer k.
    void readLayer(TQVini& ini, const std::string& group, int k);
    struct Tdraw;
    void drawLayer(Tdraw& d, Tlayer& lay, int index);
    void drawLayerInto(Tdraw& d, Tlayer& lay, plat::Canvas& canvas, const plat::Rect& box);
    void drawVectorFile(Tdraw& d, Tlayer& lay, int file);
    void drawRasterFile(Tdraw& d, Tlayer& lay, int file);
    void drawText(Tview& into, Tgob& g);
    // A lat/long file's copy in the map's coordinate system (gXY) made again.
    void projectFile(Tfile& file);
    void startShadows(Tdraw& d);
    void castShadow(Tdraw& d, Tgob& g);
    void endShadows(Tdraw& d);
    void drawLabels(Tdraw& d, Tlayer& lay);

    int drawDepth_ = 0;  // draws running, one inside another's event loop included
};
