#pragma once
// One layer of the map (Tlayer): a list of files of one kind (drawings, raster images,
// tables, terrain, web layers) with their loaded contents (Tfile, owned), its display
// settings (visibility, scale range, opacity, mask, raster colour treatment), its style set
// and style link (made with the layer, pointing back to it), its external table, its named
// data links, its smart boundaries and its click action; it answers clicks and snaps on its
// objects.
//
// Rules:
// - A layer shows while not hidden and drop in <= the map view's scale < drop out.
// - The first file fixes the file type (a DXF file is used through its drawing twin, type
//   1), the class and the folder; later loads only add names the list does not hold.
// - A layer owns its files, its style set when it has a style file of its own, its
//   external table (externalData, deleted with it), its boundaries, its mask and its data
//   links' lines (copies of the project's link sections).
// - The section of the project file ("[layer N]" and its link sections) is written by
//   saveToList in the file's key order; it is read by the map (p_map_settings).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_hitlist.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class Tboundaries;
class TdataLink;
class Tfile;
class TgobArray;
class Tmap;
class Tmask;
class Tstyledef;
class TstyleLink;
class Tstylesetrec;
class Tview;

// One named look-up list of a link section: lines value=looked-up value.
struct TdataLinkList {
    std::string name;
    TStringList lines;
};
using TdataLinks = std::vector<TdataLinkList>;
// The list of that name without regard to case; nullptr when none.
const TStringList* findDataLink(const TdataLinks& links, const std::string& name);
// Adds lines under a name: appended to a list of that name, else a new list.
void addDataLink(TdataLinks& links, const std::string& name, const TStringList& lines);
// Writes "[links:" + owner + ":" + name + "]", the lines and an empty line for each list.
void saveDataLinks(const TdataLinks& links, const std::string& owner, TStringList& list);

// One object hit by a click: (file index, object index).
using ThitPair = std::pair<int, int>;

class Tlayer : public TqvObject {
public:
    // Click options.
    static constexpr int clickInternal = 1, clickExternal = 2, clickBoth = 3, clickAccess = 4, clickExe = 5,
                         clickUrl = 6, clickFile = 7;
    static constexpr double defaultDropOut = 10000000;

    explicit Tlayer(Tmap* owner = nullptr);
    ~Tlayer() override;
    Tlayer(const Tlayer&) = delete;
    Tlayer& operator=(const Tlayer&) = delete;

    // --- files ---
    int getcount() const { return static_cast<int>(files.size()); }
    Tfile* getitem(int index) const { return files[static_cast<std::size_t>(index)].get(); }
    // Adds the files: the first call fixes type, class and folder; each name once; then the
    // style set, the extent and isLL. A file that cannot be read is reported, and kept only
    // with keepRefused.
    void load(const TStringList& names, bool keepRefused = true);
    // Makes the file's Tfile (the first flagged isFirst), loads it and appends it; a refusal
    // is reported with the file's name and the reason.
    Tfile& attachFile(const std::string& filename);
    void removeFile(int index);
    // The extent of every file, for vector and raster layers; sets probablyLL.
    void refreshBounds();
    bool getvis() const;
    Tmask& getMask();
    // The mask when one was made; none else.
    Tmask* mask() const { return fmask.get(); }
    // The colour of a monochrome image's black, for the layer and every file's tile.
    void setColour(int colour);
    // Chooses the style set: the map's (empty name), a style file's, or a drawing's own.
    void setstylefile(const std::string& value);
    // A web layer's fetched type, else fileType.
    int trueFileType() const;
    // The style link takes the style set and definition; for one drawing of the drawing
    // kinds it also takes the external table and prepares for that drawing's objects.
    void PrepareToDraw();
    // Every file, the style file, the external table's file and the mask file, each once.
    void getFileList(TStringList& list) const;
    // The style set the layer draws with (its own or the map's).
    Tstylesetrec* getSSR() const;
    // The drawing of a file, nullptr for a file without one.
    TgobArray* drawingOf(int file) const;

    // --- hits ---
    // The click test in the area xy (map coordinates); the number of objects recorded.
    int getHits(Tview& view, int hitchoice, const Txyvalues& xy);
    bool hitEdge(double x, double y, double snap);
    bool hitOb(double x, double y, double snap, const std::vector<int>& obTypes);
    // The first file whose extent holds the point; -1 when none.
    int hitfile(double x, double y);

    // --- the project file ---
    // "[layer " + n + "]" with its keys, an empty line, then its link sections.
    void saveToList(TStringList& list, int n) const;

    Tmap* map = nullptr;  // the owner, not owned
    std::string name;
    std::string dir;                            // the first file's folder, with a separator
    std::vector<std::string> fileNames;         // the files' full names
    std::vector<std::unique_ptr<Tfile>> files;  // in step with fileNames
    int fileType = 0;
    int fileclass = 0;  // 1 vector, 2 raster, 3 table, 4 terrain, 5 other, 6 web
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;      // the extent in the layer's own coordinates
    double x1a = 0, y1a = 0, x2a = 0, y2a = 0;  // the extent in the map's, kept by the map
    bool probablyLL = false;
    bool isLL = false;
    double dropin = 0, dropout = defaultDropOut;
    bool hidden = false;
    bool hiddenObs = false;  // labels only
    int opacity = 100;
    std::string fstyleFile;
    std::unique_ptr<Tstylesetrec> ownSsr;  // with a style file of its own
    Tstylesetrec* fssr = nullptr;          // ownSsr or the map's
    std::unique_ptr<Tstyledef> fsd;
    std::unique_ptr<TstyleLink> styleLink;
    TdataLink* externalData = nullptr;  // owned once set by the layer's readers
    TdataLinks dataLinks;
    Tboundaries* boundaries = nullptr;  // owned once set
    int colour = 0;                     // a monochrome image's black
    int fdepth = 0;
    bool isMono = false;
    bool whiteTransparent = false, TransparentMerge = false, blackTakesPrecedence = false, grayscale = false;
    double pixelMultiply = 1;
    int clickOption = clickInternal;
    std::string clickField, clickValue, urlPrefix;
    bool snapTo = false;
    std::vector<ThitPair> hitRecord, ManualHitRecord;
    Thitrec hitRec;
    bool hasHitRec = false;
    std::unique_ptr<TStringList> qv3Links;  // id=document path
    TStringList notes;
    bool changed = false;

private:
    std::unique_ptr<Tmask> fmask;
    // Frees the owned parts in the destructor's order, logging a failure by its step.
    void freeOwned();
    // The click value of options 5..7 for the object.
    std::string clickValueOf(TgobArray& g, int index) const;
    void writeVectorKeys(TStringList& list) const;
    void writeRasterKeys(TStringList& list) const;
};
