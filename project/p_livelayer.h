#pragma once
// The live layer (Tlivelayer): the project's one editable vector layer, owned by the map. It
// owns its labels (Tcaptions), the map's markers, its undo copies, its attribute rules, its
// style link (label option 1 at creation) and its own style set, kept in the layer's store.
//
// Object states: 0 normal, 1 being edited (drawn greyed), 3 selected, -1 hidden (never
// drawn). selCount and deleteSelected take states 1 and 3; the summary's selection and
// saving only the selection take state 3 alone.
//
// A new object gets the default style of its kind from the style set in force, its text
// height from the view of the last draw (a new height, the neat number not below 16 pixels
// on the ground, only when the view's metres per pixel changed), and its automatic caption
// from the project's preferences: prefix, separator, number, separator, suffix, keyed by the
// type word ("polygon caption prefix", "polygon caption numbers", ...). The suffix follows
// the number after its own separator, or without a number the prefix's separator, so that
// no caption ends in a separator. Polygons are stored clockwise.
//
// The crash copy: from the first draw of a layer with objects on, every change rewrites the
// whole layer, objects of every state, to liveLayerFileName (nothing while the name is empty
// or dontBackUp is set), through the drawing writer's temporary file renamed unflushed over
// the last copy, so that a kill in the middle leaves the last copy whole; a new object is
// copied once, when its style and caption are set.
//
// Units: this header with p_livelayer.cpp (the model), p_livelayer_draw.cpp (drawing, hits,
// overlaps) and p_livelayer_select.cpp (selection by condition or criteria, the summary).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "vector/i_Dra_layer.h"

class TbackUp;
class Tcaptions;
class Tcriteria;
class TdataLink;
class Tboundaries;
class TliveRules;
class Tmarkers;
class TstyleLink;
class Tstyledef;
class Tstylesetrec;
class Tview;
namespace plat {
class Canvas;
}

// The smart boundaries of a layer drawn in a view: their fills and edge bands, remade first
// (the first pass, before the objects), or their edges and captions (the second, after
// them); false when there are none to draw.
bool drawSmartBoundaries(Tboundaries* boundaries, Tview& view, bool second);
// A text object in the current style at its anchor points, its height in pixels from the
// view; nothing for one anchored far off the screen.
void drawTextObject(Tview& view, Tgob& g);

// One counter of the summary: objects and their summed area or length.
struct Tcnt {
    int cnt = 0;
    double value = 0;
};

class Tlivelayer : public TgobArray {
public:
    Tlivelayer();
    ~Tlivelayer() override;

    // --- the model ---
    // Empties the layer; the columns stay with preserveData. Style choice, external data,
    // style link, data links and undo copies stay.
    void clear();
    // Adds an object of the type from the points and draws it; 99 gives the last object the
    // default polygon style. False for another type.
    bool newObject(int obType, const Txyvalues& xy);
    // The caption the next object of the type gets; advances its counter as newObject does.
    std::string newCaption(int obType);
    Tstylesetrec* getSSR() const;
    // Empty: the project's style set; "self": the layer's own; else a style file that
    // exists (one that does not falls back to the project's).
    void setstylefile(const std::string& value);
    int selCount() const;
    void deleteSelected();
    // A drawing (the whole layer, or its selection alone) or a CSV table by the name's type;
    // other types write nothing.
    void saveToFile(const std::string& filename, bool onlySelected);
    // Drawings, location lists and the files read through a twin drawing (shapefiles,
    // MapInfo, PostScript; p_drawingTwin); a read-only drawing only when the user agrees, a
    // file that cannot be read reported with its reason.
    void append(const std::string& filename);
    // Replaces the content by a drawing's, or a twin drawing's, as append takes them.
    void load(const std::string& filename);
    // The external table's file and the style file, each once and when not empty.
    void getFileList(TStringList& list) const;
    // The crash copy after a change.
    void doChanged(TObject* sender);

    // --- drawing (p_livelayer_draw.cpp) ---
    bool Draw(Tview& view) { return Draw(view, true); }
    bool Draw(Tview& view, bool erase) { return Draw(view, erase, nullptr); }
    // The pass, over the objects listed when a list is given; true when the layer held
    // objects and had a surface.
    bool Draw(Tview& view, bool erase, const TiList* list);
    // On the view's canvas, for printing: no blue dots, selection box or overlaps.
    bool DrawToBitmap(Tview& view);
    // The live and index bitmaps take the base bitmap's size (nothing without one); the live
    // bitmap keeps its pixels when it has that size already, so that the base the map view
    // copies into it stays for the draw that follows. Only the live layer resizes livebm: its canvas
    // paints on it. True when the index bitmap was made anew (white).
    bool fitSurface();
    // The canvas on livebm (made with the surface): others draw on the live bitmap through it.
    plat::Canvas* surfaceCanvas() const { return liveCanvas_.get(); }
    // A point or text object ghosted.
    void grayObject(Tview& view, Tgob& g);
    // Red tint where drawn polygons overlap: 50 %, 25 % when a selected one takes part.
    void findOverlap();
    // The point or text object under the pixel joins the hits.
    void doMove(double x, double y, int xi, int yi);

    // --- selection and summary (p_livelayer_select.cpp) ---
    // Selects the objects the SQL condition over their attributes finds; always false.
    bool select(const std::string& wherestr);
    // True when an object was selected.
    bool selectByCriteria(Tcriteria& criteria);
    void GenerateSummary(TStringList& list, bool asCSV, bool selectionOnly);

    // --- what the layer owns and is given ---
    std::string fstylefile;
    std::unique_ptr<Tstylesetrec> fssr;
    std::unique_ptr<Tstylesetrec> internalSSR;
    TStringList* prefer = nullptr;  // the project's preferences, not owned
    Tview* fview = nullptr;         // the view of the last draw, not owned
    double lasttextmp = 0, lastTextHt = 0, pendingTextRotation = 0;
    std::unique_ptr<Tcaptions> captions;
    std::unique_ptr<Tmarkers> markers;
    std::unique_ptr<TbackUp> backUp;
    std::unique_ptr<TliveRules> rules;
    TStringList dataLinks;
    TdataLink* externalData = nullptr;  // owned by the layer once the data link exists
    std::unique_ptr<TstyleLink> styleLink;
    Tboundaries* boundaries = nullptr;  // owned by the layer once smart boundaries exist
    int clickOption = 1;
    std::string clickField, urlPrefix;
    bool withBlueDots = true;
    bool showvertices = false;
    bool selectedShowVertices = false;
    bool showOverlap = false;
    bool dontBackUp = false;
    std::string lastFileLoaded;
    bool probablyLL = false;

    // --- drawing state ---
    plat::Bitmap* basebm = nullptr;   // the map view's, not owned
    plat::Bitmap livebm;
    plat::Canvas* printCv = nullptr;  // while printing, not owned
    plat::Bitmap uidBm;               // 24 bits: white, or an object index as the colour
    plat::Bitmap uidbmMono;           // scratch, 1 bit, of one object's box
    plat::Bitmap overlapBm;           // 1 bit
    TiList inView;                    // the objects of the last pass, in drawing order

    // The colour of no object in the index bitmap; indices from it on are not painted.
    static constexpr int noObject = 16777215;

private:
    // --- the model ---
    // The value of the preference key, its default when missing.
    std::string preference(const std::string& key, const std::string& fallback) const;
    // A drawing marked read-only is read only when the user agrees.
    bool mayEdit(const std::string& filename) const;
    // The drawing to read for a drawing or a twin type: the file or its twin; empty for
    // other types, for a twin that cannot be had (reported) and when editing is refused.
    std::string editableDrawing(const std::string& filename) const;
    void takeTextHeight(Tgob& g);

    // --- drawing (p_livelayer_draw.cpp); the pass's state lives in a Tpass ---
    struct Tpass;
    bool drawPass(Tpass& pass);
    void prepareSurface(Tpass& pass);
    void drawObject(Tpass& pass, Tgob& g, int index);
    void drawStyled(Tpass& pass, Tgob& g, int index);
    void drawEdited(Tpass& pass, Tgob& g);
    void drawText(Tview& view, Tgob& g);
    // Paints the pixels that draw makes black into the index bitmap in the colour of the
    // index; draw is given a view onto a scratch of the box alone, whose (0, 0) is the box's
    // top-left (left, top) in the pass's pixels.
    void paintIndex(Tpass& pass, int index, const plat::Rect& box,
                    const std::function<void(Tview& on, int left, int top)>& draw);
    void drawLabels(Tpass& pass);
    void drawBlueDots(Tpass& pass);
    void drawSelectionBox(Tpass& pass);
    // The default style number of a kind in the style set in force (0 without one).
    int defaultStyle(std::string Tstylesetrec::*id) const;

    bool holdBackUp_ = false;  // a new object is being made: one copy when it is whole
    std::unique_ptr<plat::Canvas> liveCanvas_;  // on livebm
    std::unique_ptr<Tstyledef> passStyle_;      // the resolved style of a pass
    std::unique_ptr<Tstyledef> ghostStyle_;
};
