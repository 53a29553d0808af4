#pragma once
// The furniture manager (Tfurniture, the global `furniture`): turns the page-item tree into
// the numbered furniture sections of a project file and back, adapts the furniture of
// older projects, connects each legend to the layer whose styles it shows, and names the
// item types.
//
// Rules:
// - A section is "[furniture N]" (an older project's "[Map-Box N]"), N counted from 1 in a
//   depth-first walk of the tree, parent before children; the root is never written.
// - An item inside another names it by "parent=" and the parent's id as the files hold it.
//   Ids repeat from the second level down, so a parent is the latest item of that id read.
// - The manager is bound to the project whose load or map drawing raised it last; the tree
//   belongs to the page view, and the manager keeps no copy of it.
// - Reading never reports: values that are no numbers read as 0, an unknown type is a blank
//   panel, a parent that matches nothing is the page.
// Made by the main window before its page view and freed after it (foundation/i_base_os.h).
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TpageItem;
class Tproject;
class TQVini;
class Tview;

class Tfurniture : public TqvObject {
public:
    Tfurniture() = default;

    // The display term of a type (shown through the "layout" interface texts) and its word
    // in a section; both empty for codes of no type.
    static std::string typeName(int code);
    static std::string shortname(int code);
    // The type a "type=" word reads back as: 2 for words of no type.
    static int typeOf(const std::string& word);

    // Sets an existing item's common values and its data object's from key=value lines.
    void loadFromList(TpageItem& item, const TStringList& list);
    // Appends the item's lines, common keys first, then its data object's.
    void saveToList(TpageItem& item, TStringList& list);
    // A new item of the bound project's page from a section of ini; none when unbound.
    TpageItem* loadItem(const std::string& section, TQVini& ini);
    // The same into the page given.
    TpageItem* loadItem(TpageItem& page, const std::string& section, TQVini& ini);

    // The project-load event: from a project being read, its furniture sections; from a map
    // about to draw, its project's legends connected.
    void doNeedFurniture(TObject* sender);
    // The project-save event: the sections of the bound project's page, or one default map
    // section when unbound.
    void doSaveFurniture(TStringList& list);
    // The bound project's map box: collar type 3, the view centred on 400000, 400000 in the
    // "projection" option's coordinate system, at the view's own scale.
    void defaultMap();

    // The file a rich-text, metafile, image or Word item draws from; empty for other types.
    static std::string GetFilename(const TpageItem& item);
    // Every item's file of the bound project's page, parent before children, each once.
    void getFileList(TStringList& list) const;

    // --- page templates and version-3 layouts (p_pageTemplate.cpp) ---
    // Writes the page as a template: [Page] with its paper size, [metadata] with the page's
    // project's when it has any, then the furniture sections of a project file. False when
    // the file could not be written; the file then stays as it was.
    bool SaveBoxes(TpageItem& page, const std::string& filename);
    // Reads a template into the page: its paper size, its metadata merged into the page's
    // project's (entries of a name it has stay), its items. False, the page untouched, when
    // the file is missing or has no [Page].
    bool LoadBoxes(TpageItem& page, const std::string& filename);
    // Reads a version-3 layout into the page, every box on the page itself, to be written
    // as a template and read back with LoadBoxes. False when the file is missing or has no
    // [Project] (the page untouched) or no boxes (the page cleared). The file is never written.
    bool LoadFromQV3(TpageItem& page, const std::string& filename);

    // --- placing and editing (p_furnitureTabs.cpp) ---
    // The modal edit dialog over an item (p_furnitureTabs): true when confirmed with OK;
    // Cancel restores the item's lines from before, Delete gives it type -1.
    bool edit(TpageItem& item);
    // The menu of new item types at the desktop point: the chosen type, or -1.
    int getNewType(int x, int y);

    Tproject* proj = nullptr;  // not owned
    bool xmoved = false, ymoved = false;
    Tview* view = nullptr;     // the page's view, in millimetres; not owned
    double snapMM = 1.0;
    double pageHeightMM = 0, pagewidthMM = 0;

private:
    void loadData(TpageItem& item, const TStringList& list);
    // A rich-text, metafile, image or Word item's data takes the project's folders.
    void giveFolders(TpageItem& item) const;
    void saveData(TpageItem& item, TStringList& list);
    void readSections(TQVini& ini, const std::string& group, const std::string& prefix);
    void readButtons(TQVini& ini, const std::string& section);
    void readMapSection(TQVini& ini, const std::string& section);
    void addMapAroundItems(TQVini& ini, const std::string& group, const std::string& prefix);
    void checkLegends(TpageItem& item);
};

extern Tfurniture* furniture;
