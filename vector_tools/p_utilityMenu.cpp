/*
 * Builds the Utilities menu and the live layer's context menu as trees of items, from a fixed
 * table and from the setup given by the caller. Each item carries a code and sometimes a hint,
 * which the click handler turns into a command, so these values are a contract with it. Items are
 * enabled first by asking setup.opens for their code, and the result is then carried up to their
 * parents. utilityMenu makes the tree once, and checkUtilityMenu later changes only its recent
 * files and two database formats. The data formats found on the computer are remembered in the
 * options list between calls.
 */
#include "vector_tools/p_utilityMenu.h"

#include <algorithm>

#include "exchange/p_vecFile.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "raster_tools/p_bitmapOps.h"

namespace {

// How a row's children are made besides the rows under it.
enum class TrowKind {
    plain,
    codeRange,    // the codes after it (up to 19 on) that have a caption
    sibling,      // shown only when the sibling program is present
    dataEdit,     // the data formats with their recent files
    dataImport,   // the data formats alone, the first captioned for a drawing's table
    styleEdit,    // the "style edit" recent files (by checkUtilityMenu)
};

// The order of the rows makes the tree: a row hangs under the nearest row above it that is one
// level less deep. Moving a row of depth 1 therefore takes the rows of depth 2 after it along.
struct TutilityRow {
    int depth;
    const char* name;  // a term of the group "utilities"; none: the code's caption
    int code;
    TrowKind kind = TrowKind::plain;
};

// The Utilities menu, one row per item.
const TutilityRow kUtilityRows[] = {
    {0, "UK utilities", 9991, TrowKind::sibling},
    {0, "Vector utilities", 9998},
    {1, nullptr, 1},
    {2, nullptr, 2},
    {2, nullptr, 3},
    {2, nullptr, 6},
    {2, nullptr, 11},
    {2, nullptr, 4},
    {2, nullptr, 8},
    {2, nullptr, 9},
    {2, nullptr, 10},
    {2, nullptr, 5},
    {2, nullptr, 12},
    {1, nullptr, 50},
    {2, nullptr, 52},
    {2, nullptr, 53},
    {2, nullptr, 56},
    {2, nullptr, 57},
    {2, nullptr, 58},
    {2, nullptr, 59},
    {2, nullptr, 60},
    {2, nullptr, 55},
    {1, nullptr, 81},
    {1, nullptr, 88},
    {1, nullptr, 82},
    {1, nullptr, 234},
    {1, nullptr, 120},
    {1, nullptr, 89},
    {1, nullptr, 87},
    {1, nullptr, 85},
    {1, nullptr, 90},
    {1, nullptr, 100, TrowKind::codeRange},
    {1, nullptr, 200},
    {1, nullptr, 142},
    {1, nullptr, 232},
    {1, nullptr, 230},
    {1, nullptr, 231},
    {1, nullptr, 160, TrowKind::codeRange},
    {1, nullptr, 180, TrowKind::codeRange},
    {1, nullptr, 86},
    {2, nullptr, 240},
    {2, nullptr, 241},
    {2, nullptr, 242},
    {1, nullptr, 201},
    {1, nullptr, 233},
    {0, "Bitmap utilities", 9998},
    {1, "Calibrate image", 1000},
    {2, nullptr, 1001},
    {2, nullptr, 1002},
    {2, nullptr, 1003},
    {2, nullptr, 1004},
    {2, nullptr, 1005},
    {1, nullptr, 1010},
    {1, nullptr, 1012},
    {1, nullptr, 1020},
    {0, "Database utilities", 9999},
    {1, "Edit database", 2001, TrowKind::dataEdit},
    {1, "Generate data table from a DRA", 2003},
    {1, "Import data table into a DRA", 2002, TrowKind::dataImport},
    {1, "Generate data template from a DRA", 2004},
    {1, "Apply a data template to a DRA", 2005},
    {0, "Style utilities", 9999},
    {1, "Create or edit a style set", 3001, TrowKind::styleEdit},
    {1, "Generate a style set for a DRA", 3007},
    {1, "Export style set", 3003},
    {1, "Import style set", 3002},
    {1, "Import symbol", 9999},
    {2, "From a DRA file", 3004},
    {2, "From a font", 3005},
    {1, "Automatically assign styles to polygons", 3006},
    {1, "Assign style numbers from text list", 3008},
    {1, "Set DRA attribute to style name", 3009},
    {0, "Latitude and Longitude utilities", 9999},
    {1, "Create projected outline world map", 5001},
    {1, "Convert projection of file", 5002},
    {0, "3D surface utilities", 9999},
    {1, "Import surface", 4001},
    {1, "Merge and clip 3D surface tiles", 4002},
    {1, "Merge and clip contours from 3D surface tiles", 4003},
    {1, "Create 3D surface from point heights", 4004},
    {1, "Create 3D surface from contours", 4007},
    {1, "Create bitmap representaion of 3D surface", 4005},
    {1, "Apply surface shading to bitmap image", 4006},
    {0, "Text editor", 9990},
};

// The data formats of the database utilities, in their order.
constexpr int kDataFormats[] = {1, 15, 27, 24, 162, 16, 163, 138, 137};
constexpr int kDrawingType = 1, kProjectType = 17, kStyleSetType = 181;
const char* const kStyleEditGroup = "style edit";

// Joins an option's key to its flag, so that storing and reading in dataPresence go through the
// same list and cannot drift apart.
struct TpresenceKey {
    const char* key;
    bool TdataPresence::*flag;
};
const TpresenceKey kPresenceKeys[] = {{"Excel present", &TdataPresence::excel},
                                      {"Access present", &TdataPresence::access},
                                      {"MySQL present", &TdataPresence::mysql},
                                      {"MSsql present", &TdataPresence::mssql}};

TutilityItem named(const std::string& name, int code) { return {os->wd("utilities", name), code}; }

TutilityItem byCode(int code) { return {utilityCaption(code), code}; }

TutilityItem separator() { return {"-", -1}; }

// A parent is enabled when any child is; a leaf keeps what it was given.
void enableParents(TutilityItem& item) {
    // An item without children is left alone. For the others the children are settled first, so
    // one enabled leaf opens the whole path above it, while separators do not count.
    if (item.items.empty()) return;
    bool any = false;
    for (TutilityItem& child : item.items) {
        enableParents(child);
        any = any || (child.enabled && !child.isSeparator());
    }
    item.enabled = any;
}

// Only formats that depend on an installed program or server have a flag; the others, such as type
// 27, count as present.
bool formatPresent(int type, const TdataPresence& p) {
    switch (type) {
        case 24: case 162: return p.excel;
        case 16: case 163: return p.access;
        case 138: return p.mysql;
        case 137: return p.mssql;
        default: return true;
    }
}

// The group's recent files, newest first; for the style editor's group only drawings,
// projects and style sets.
std::vector<std::string> groupFiles(Trecent& store, const std::string& group) {
    std::vector<std::string> files;
    const TStringList& list = store.getGroup(group);
    for (int i = 0; i < list.count(); ++i) {
        const int type = os->getFileType(list[i]);
        // Skips the entry in this copy only; the stored group is not changed.
        if (group == kStyleEditGroup && type != kDrawingType && type != kProjectType && type != kStyleSetType) continue;
        files.push_back(list[i]);
    }
    return files;
}

// "Browse", "Live layer" where offered, a separator and the files, as the sub-list of item.
void addRecentList(TutilityItem& item, const std::vector<std::string>& files, const std::string& browseHint,
                   bool withLive, int fileTag, bool filesByHint) {
    TutilityItem browse{os->wd("files", "Browse"), item.code, browseHint};
    browse.helpContext = -3;
    item.items.push_back(browse);
    if (withLive) item.items.push_back({os->wd("files", "Live layer"), item.code, "live"});
    item.items.push_back(separator());
    // The file travels in one of two ways. With a hint, the row has the parent's code and runs as
    // an ordinary command; without one, it has tag 0 and the click handler takes the name from the
    // caption.
    for (const std::string& file : files) item.items.push_back({file, fileTag, filesByHint ? file : std::string()});
}

// Gives one item per format, with the extension as its hint. For import the list stops there, as
// the extension is all that the command is given.
void addDataFormats(TutilityItem& parent, const TutilityMenuSetup& setup, bool editMode) {
    for (const int type : kDataFormats) {
        TutilityItem item{os->wd("utilities", os->fileDescription(type)), parent.code, Tos::getEXT(type)};
        // Both the format and the parent's command must be available. A setup without the opens
        // hook counts every command as open.
        item.enabled = formatPresent(type, setup.presence) && (!setup.opens || setup.opens(parent.code));
        if (!editMode && type == kDrawingType)
            item.caption = os->wd("data", "Data table from Quorvale Drawing file (*.dra)");
        if (editMode && setup.recentFiles) {
            // Without recent files no sub-list is added, and the item itself stays clickable with
            // its extension as the argument.
            const std::vector<std::string> files = groupFiles(*setup.recentFiles, "data edit " + item.hint);
            if (!files.empty())
                addRecentList(item, files, item.hint, type == kDrawingType && setup.liveHasObjects, parent.code, true);
        }
        parent.items.push_back(std::move(item));
    }
}

// Rebuilds the sub-list from the store. Without a store, the list made earlier is kept.
void refreshRecent(TutilityItem& item, Trecent* store, const std::string& group, const std::string& browseHint) {
    if (!store) return;
    const std::vector<std::string> files = groupFiles(*store, group);
    item.items.clear();
    // The old list is already gone here, so an item with no files left, or one that is disabled,
    // becomes a plain leaf.
    if (files.empty() || !item.enabled) return;
    addRecentList(item, files, browseHint, item.hint == "dra", 0, false);
}

void addLiveItem(std::vector<TutilityItem>& to, TutilityItem item, const TliveMenuSetup& setup) {
    item.enabled = !setup.opens || setup.opens(item.code);
    to.push_back(std::move(item));
}

}  // namespace

// The "Excel present" key alone decides whether to probe: missing or "none" means that the sources
// have not been looked for yet. Without a probe the default flags are stored.
TdataPresence dataPresence(TStringList& options, const std::function<TdataPresence()>& probe) {
    TdataPresence p;
    if (Tos::ReadS(&options, "Excel present", "none") == "none") {
        if (probe) p = probe();
        // Stores all four answers at once. "Excel present" is then "yes" or "no", so the next call
        // with the same list reads the answers and does not probe.
        for (const TpresenceKey& k : kPresenceKeys) Tos::WriteS(&options, k.key, p.*k.flag ? "yes" : "no");
        return p;
    }
    for (const TpresenceKey& k : kPresenceKeys) p.*k.flag = Tos::ReadS(&options, k.key, "no") == "yes";
    return p;
}

// An empty result means that the code has no caption, which the code ranges of the menus use to
// skip gaps. Bitmap codes are looked up without their thousand, so 1012 asks for operation 12;
// 1000 itself has none.
std::string utilityCaption(int code) {
    if (code >= 0 && code <= 999) {
        const std::string name = VecOpName(code);
        return name.empty() ? name : os->wd("utility", name);
    }
    if (code >= 1001 && code <= 1999) return BitOpName(code - 1000);
    return "";
}

std::vector<TutilityItem> utilityMenu(const TutilityMenuSetup& setup) {
    std::vector<TutilityItem> top;
    // levels[d] points to the list that takes the next row of depth d. After a row of depth 1 it
    // holds three entries, so a row of depth 2 or less can follow.
    std::vector<std::vector<TutilityItem>*> levels{&top};
    for (const TutilityRow& row : kUtilityRows) {
        if (row.kind == TrowKind::sibling && !setup.siblingPresent) continue;
        if (static_cast<std::size_t>(row.depth) >= levels.size()) continue;
        // Drops the lists below this depth before the push. Adding to a list may move its items,
        // and pointers into their children would then be invalid.
        levels.resize(static_cast<std::size_t>(row.depth) + 1);
        std::vector<TutilityItem>& siblings = *levels.back();
        TutilityItem item = row.name ? named(row.name, row.code) : byCode(row.code);
        item.enabled = !setup.opens || setup.opens(row.code);
        // The children come from the captions and not from table rows: the row with code 100 tries
        // 101 to 119.
        if (row.kind == TrowKind::codeRange)
            for (int i = 1; i <= 19; ++i)
                if (!utilityCaption(row.code + i).empty()) {
                    TutilityItem child = byCode(row.code + i);
                    child.enabled = !setup.opens || setup.opens(child.code);
                    item.items.push_back(std::move(child));
                }
        if (row.kind == TrowKind::dataEdit || row.kind == TrowKind::dataImport)
            addDataFormats(item, setup, row.kind == TrowKind::dataEdit);
        siblings.push_back(std::move(item));
        // Taken after the push, because item has been moved from and the children now live in the
        // list.
        levels.push_back(&siblings.back().items);
    }
    // Runs last, when all children are in place, and replaces the state that headings such as 9999
    // got from their own code.
    for (TutilityItem& item : top) enableParents(item);
    return top;
}

// Tests an item before its children. This matters for 2001 and 3001, whose Browse rows have the
// same code as the parent that is wanted. The pointer holds until the list containing the item
// changes.
TutilityItem* findUtilityItem(std::vector<TutilityItem>& items, int code) {
    for (TutilityItem& item : items) {
        if (item.code == code) return &item;
        if (TutilityItem* found = findUtilityItem(item.items, code)) return found;
    }
    return nullptr;
}

void checkUtilityMenu(std::vector<TutilityItem>& items, Trecent* recentFiles, bool mysql, bool mssql) {
    if (TutilityItem* edit = findUtilityItem(items, 2001)) {
        for (TutilityItem& format : edit->items) {
            // Set before the refresh below, which gives a sub-list only to an enabled format.
            if (format.hint == "myd") format.enabled = mysql;
            if (format.hint == "mdf") format.enabled = mssql;
            // The brackets mark the hint as an extension and not a file; doData removes them, so
            // "(dbf)" arrives as "dbf".
            refreshRecent(format, recentFiles, "data edit " + format.hint, "(" + format.hint + ")");
        }
    }
    if (TutilityItem* styles = findUtilityItem(items, 3001))
        refreshRecent(*styles, recentFiles, kStyleEditGroup, "(geo,dra,QVstyles)");
}

// Takes out each "&", the mark a menu puts before an access key: "&roads.dra" becomes "roads.dra".
std::string recentEntryFile(const std::string& caption) {
    std::string file = caption;
    file.erase(std::remove(file.begin(), file.end(), '&'), file.end());
    return file;
}

std::vector<TutilityItem> liveMenu(const TliveMenuSetup& setup) {
    std::vector<TutilityItem> m;
    const auto code = [&m, &setup](int c) { addLiveItem(m, byCode(c), setup); };
    // Items made this way are not checked with setup.opens. Most of their codes, 1000 to 1005, are
    // live actions here, and the check would answer for the bitmap utilities with the same
    // numbers.
    const auto named = [](const std::string& term, int c) { return TutilityItem{os->wd("utilities", term), c}; };
    TutilityItem pale = named(setup.paleBackground ? "Turn off pale background" : "Turn on pale background", 1003);
    // An empty live layer can only be filled, so the menu ends after the background switch, the
    // imports and code 180.
    if (!setup.hasLive) {
        m.push_back(pale);
        TutilityItem import = named("Import a vector file to the live layer", 50);
        import.items.push_back(named("Quorvale Drawing (*.dra)", 1001));
        for (const int c : {2, 3, 6, 11, 4, 8, 9, 10, 5, 12}) addLiveItem(import.items, byCode(c), setup);
        m.push_back(std::move(import));
        code(180);
        return m;
    }
    code(87);
    m.push_back(named(setup.blueDots ? "Hide live layer blue dots" : "Show live layer blue dots", 1002));
    m.push_back(pale);
    const bool sel = setup.hasSelection;
    // The code carries the choice: 1005 saves the selection and 1004 the whole layer. The delete
    // item below has 1000 in both cases, and LiveAction decides by the selection it is told of at
    // the click.
    m.push_back(named(sel ? "Save selection to file" : "Save live layer to file", sel ? 1005 : 1004));
    m.push_back(named(sel ? "Delete selection" : "Delete live layer", 1000));
    TutilityItem exportTo = named(sel ? "Export selection to vector file" : "Export live layer to vector file", 50);
    for (const int c : {52, 53, 56, 57, 58, 59, 60, 55}) {
        TutilityItem item = byCode(c);
        // Cuts the first seven characters, the length of "Export ", as the parent item already
        // says it. A caption of seven characters or fewer becomes empty.
        item.caption = item.caption.size() > 7 ? item.caption.substr(7) : std::string();
        addLiveItem(exportTo.items, std::move(item), setup);
    }
    // Without an export format that opens, the whole sub-menu is disabled.
    enableParents(exportTo);
    m.push_back(std::move(exportTo));
    for (const int c : {88, 82, 234, 120, 89, 85, 90}) code(c);
    TutilityItem transform = byCode(100);
    // The same range as the codeRange row of code 100 in the Utilities menu; the two have to be
    // changed together.
    for (int c = 101; c <= 119; ++c)
        if (!utilityCaption(c).empty()) addLiveItem(transform.items, byCode(c), setup);
    enableParents(transform);
    m.push_back(std::move(transform));
    // Code 160 is a single item here, while the Utilities menu gives it a sub-list.
    for (const int c : {200, 142, 232, 230, 231, 160}) code(c);
    return m;
}
