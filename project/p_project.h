#pragma once
// The project (Tproject, global project): the open project's one map (made for it in
// project_gui, p_map), the page-layout root and its map item, the metadata, token lines and
// preferences, the store of data-link sections, the project file's name and folders; the
// project file read and written (p_projectFile), the files a project uses packed into one
// archive (p_projectArchive), the expansion of text tokens (this unit) and the dated
// back-up copies made before a project file is overwritten (p_projectBackup). And the
// unit's globals: the printing flag, the live layer's crash-copy path and whether clearing
// the live layer keeps its columns.
//
// Tiers: the state, the tokens and the back-ups are widget-free; the members that need the
// map, its layers and the page items (clear, load, save, cancelChanges, isEmpty, Draw, the
// file list and the archive) are defined in project_gui, where the map lives.
//
// The project folder, unit by unit:
// - p_project (this unit): Tproject's state and ProcessTokens.
// - p_projectBackup: Tproject::makeBackUp, the dated copies in "project backups".
// - p_tempFile: TtempFile, an instance's own temporary file, removed on every way out.
// - p_markers: Tmarkers, the map's numbered pins, with their project section and files.
// - p_backup: TbackUp, the live layer's numbered undo copies in the session's temporary folder.
// - p_rules: TliveRules, what a cut, a join or a new object does to attribute values.
// - p_criteria: Tcriterion and Tcriteria, the text form of selection criteria and the
//   spatial tests against a query drawing.
// - p_webfiles: Twebman, the local copies of web layer files.
// - p_dataLink: TdataLink, a layer's objects joined to the rows of an external table, with
//   delayed write-back.
// - p_gaz: Tgaz, the map's gazetteers of named places. p_buttonPanelState: TbuttonPanelState,
//   the button panel's section, place, layout and click rules.
// - i_QV3_stl (Tstl) and i_QV3_syb (TsymbSet): older style files and symbol sets converted
//   into style definitions.
// - p_preferences: Tpreferences (global preferences), the keys of section "preferences" of
//   the settings file.
// - In project_web (on the web engine): p_buttonPanel (TbuttonPanel, the panel over the map
//   view) and p_WebLink (TlinkPage, its hosted web page).
// - In project_gui: p_projectFile (the project file read and written: clear, loadFromFile,
//   saveToFile, cancelChanges, isEmpty, Draw), p_projectLive (the live layer's section) and
//   p_projectArchive (getFileList, saveToZip);
//   p_layerFile (Tfile, one file of a map layer, loaded as a drawing or a raster
//   tile), p_markers_draw (the markers drawn on a view), p_map (Tmap, the project's map, with
//   p_map_settings and p_map_draw) and p_layer (Tlayer, one layer), p_modRec (TmodRec,
//   property modifiers) and p_styleLink
//   (TstyleLink, how a layer's objects find their styles and labels; its external-table seam
//   in p_styleLink_external.cpp), p_livelayer (Tlivelayer, the editable layer, with
//   p_livelayer_draw and p_livelayer_select) and p_captions (Tcaptions, a layer's labels);
//   p_boundaries (Tboundaries, coded polygons drawn as smart boundaries through the light
//   topology, drawn in p_boundaries_draw); p_dataLink_icon (the icon of a data link's table)
//   and p_dataLink_export (its attribute export, with the layer's labels); p_mask (Tmask, a
//   layer faded, greyed or hidden inside or outside the polygons of another drawing).
// - In project_gui too: p_pageItem (TpageItem, the page-item tree, its items' furniture and
//   their drawing).
//
// Tokens: a word between "<" and ">". The map's tokens (scale, centre, grid reference,
// projection) give nothing until the project has its map (mapView and mapLL, which the map
// sets); a token without a value is written back as typed, angle brackets included.
//
// Saving: the whole text is built in memory and written through a temporary file renamed
// over the old one; the map's changed flags are cleared only once the file is whole. A
// project whose metadata and file both say "read only" and a file the user may not write
// are reported and not written. Reading goes through the INI store opened read-only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TQVini;
class Tboundaries;
class TlatLong;
class Tmap;
class TpageItem;
class TtempFile;
class Tview;

class Tproject : public TqvObject {
public:
    // The link store on a temporary file of its own; relative paths on; a random id.
    Tproject();
    // Removes the link store's temporary file.
    ~Tproject() override;
    Tproject(const Tproject&) = delete;
    Tproject& operator=(const Tproject&) = delete;

    // --- text tokens (this unit) ---
    // s with every token replaced by its value; found is set (never cleared) when at least
    // one token had a value. Coordinate tokens take x and y.
    std::string ProcessTokens(const std::string& s, bool& found, double x, double y) const;
    std::string ProcessTokens(const std::string& s, double x, double y) const {
        bool found = false;
        return ProcessTokens(s, found, x, y);
    }

    // --- back-ups (p_projectBackup) ---
    // Copies an existing project file into the back-up folder under its last-modified time
    // and removes the back-ups of the "geo" kind made more than 30 days ago; false when no
    // copy was made (which does not stop a save). The copy is committed whole over its name;
    // a name that holds a copy of other bytes (a file saved twice within its second) is kept
    // and the copy takes the first free "<name> (n).<extension>".
    static bool makeBackUp(const std::string& filename);
    // The log folder's "project backups/".
    static std::string backUpFolder();
    // "yyyy-mm-dd hh-mm-ss " + the file's own name.
    static std::string backUpName(TDateTime modified, const std::string& filename);
    // Removes the folder's back-ups of the "geo" kind (names of backUpName's form only) made
    // before the moment (file times: days since 30 December 1899, UTC).
    static void removeOldBackUps(const std::string& folder, TDateTime before);

    // --- the project file (project_gui: p_projectFile) ---
    // Empties tokens, metadata and link store, cancels the changes, clears the map, ends
    // version 3 mode, frees the legacy text, switches relative paths on.
    void clear();
    bool loadFromFile(TpageItem* root, const std::string& filename) { return loadFromFile(root, filename, false); }
    // An empty name makes a new project on the root's page; false only for a named file
    // that does not exist. Without a root only the map is read (drawing another project).
    bool loadFromFile(TpageItem* root, const std::string& filename, bool asTemplate);
    // False, reported, when nothing was written: a "read only" project over itself, a file
    // the user may not write, or a failed write.
    //
    // Two programs on one file: a save runs under the advisory lock of the file's folder
    // (held from the check to the rename), and a file that another program wrote since this
    // one last read or wrote it is not overwritten unasked: the questions "save over it" and
    // then "save under another name" (no to both cancels, false) are put through the
    // reporting seam; saving under another name is onSaveAs's, its answer the result.
    bool saveToFile(const std::string& filename);
    void saveToTemp() {}
    // The map's changed flags and those of every drawing of the .dra layers.
    void cancelChanges();
    // No layer and no live-layer object.
    bool isEmpty() const;
    // Draws the map into the view as for printing, this project being the global project
    // for the while.
    void Draw(Tview& view);

    // --- the files a project uses (project_gui: p_projectArchive) ---
    // Every file of the layers, the live layer and the page items, sorted, each once.
    void getFileList(TStringList& list) const;
    // A zip archive of a copy of the project file and every file it uses; with paths their
    // folders relative to the project's are kept.
    bool saveToZip(const std::string& zipfile, bool withPaths);

    // The display name of a page-item type (interface texts of the group "layout"); empty
    // for other codes.
    static std::string itemTypeName(int code);

    std::string fname;       // the project file; empty for an unnamed project
    std::string fdir;        // the project file's folder, with a trailing separator
    std::string fparentdir;  // the folder that holds fdir
    TStringList tokenList;   // lines name=value of "[tokens]", written back unchanged
    TStringList metadata;    // lines name=value
    TStringList prefer;      // the project's preferences, lines name=value
    std::unique_ptr<TStringList> legacy;  // the version 3 sections carried along, or none
    bool qv3mode = false;    // while a version-3 project file is read
    std::int32_t id = 0;
    TQVini* ini = nullptr;   // the file being read, only while it is read
    std::unique_ptr<TQVini> linkIni;  // the lines of every data-link section read
    bool UseRelativePaths = true;
    TpageItem* page = nullptr;    // the page-layout root, the page view's
    TpageItem* mapBox = nullptr;  // the page item showing the map
    Tmap* fmap = nullptr;         // the map made for the project, not owned here
    Tview* mapView = nullptr;     // the map's view, set by the map
    TlatLong* mapLL = nullptr;    // the map's coordinate system, set by the map

    // Load the page layout from ini while the file is read (also fired by each map draw).
    TNotifyEvent onNeedFurniture;
    // Append the page layout's sections to the text being written.
    std::function<void(TStringList& list)> onSaveFurniture;
    // Save the project under a name the user picks; true when it was saved. Asked when a
    // save over a file another program changed is to go elsewhere; without it, nothing is saved.
    std::function<bool()> onSaveAs;
    // Fired by the map: a redraw before its hidden layers are read (also after a style file
    // changed), after attributes were reloaded; the live layer's redraw, by other parts.
    TNotifyEvent onRedraw, onAttributesChanged, onRedrawLiveLayer;

    // A random id below 2147483647, never 0.
    static std::int32_t randomId();

private:
    // --- the project file (p_projectFile) ---
    // A new project: one map item inside the margin of the page.
    void newProject(double margin);
    // The whole text written through a temporary file; title is the metadata's title when it
    // has none; the map's changed flags are cleared after it when it savesTheWork (not for a
    // copy). Reported and false when nothing was written.
    bool writeProject(const std::string& filename, const std::string& title, bool savesTheWork);
    void buildText(TStringList& list);
    void attachLinkSections(const TQVini& store);
    // "[live]", the live layer's link sections and its rules (p_projectLive).
    void saveLive(TStringList& list);
    void readLive(TQVini& store, const std::string& filename);
    // A "links:live layer:" section's lines (the link store's) under the link's name.
    void attachLiveLinks(const std::string& section, const TStringList* lines);

    // The value of one token as typed (without its brackets); empty when it has none.
    std::string tokenValue(const std::string& token, double x, double y) const;
    // True for the map's tokens, value theirs (empty without the map).
    bool mapTokenValue(const std::string& token, std::string& value) const;

    // The bytes of a project file as this program last read or wrote them.
    struct TfileStamp {
        std::string file;  // empty: none known
        std::uint64_t size = 0;
        std::size_t hash = 0;
        bool operator==(const TfileStamp&) const = default;
    };
    static TfileStamp stampOf(const std::string& file, const std::string& bytes);
    static TfileStamp stampOf(const std::string& file);
    // Asks what to do with a file another program wrote since: true to save over it; false
    // with saveElsewhere set or cleared (cancel).
    static bool overwriteChanged(const std::string& filename, bool& saveElsewhere);
    // The checks and the write of saveToFile, under the folder's lock.
    bool saveLocked(const std::string& filename, bool& saveElsewhere);

    std::unique_ptr<TtempFile> linkFile_;
    TfileStamp known_;
    std::shared_ptr<Tboundaries> liveBoundaries_;  // the live layer's smart boundaries
};

// The program's one project, made by the main window; none in the model's own tests.
extern Tproject* project;
// Raised while a page or map is drawn for printing or image export.
extern bool printing;
// Clearing the live layer keeps its column definitions (a preference, true at start).
extern bool preserveData;
// The live layer's crash copy, set by the main window; nothing is written while empty.
extern std::string liveLayerFileName;
// The largest scale used when zooming to a newly added layer, set by the main window.
extern double maxScale;
// The crash copy's name for a session: "live layer <session>.dra" in the per-user data folder.
std::string liveLayerCopyName(int session);
