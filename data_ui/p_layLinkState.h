#pragma once
// The "External data link" page's state without its controls: the database menu (each file
// type of a table with its recent files, the server databases, "Clear" while linked), what a
// menu item asks for, and the lists of the linked table, its fields (the external link
// field) and the attribute table's fields (the internal link field).
//
// Rules:
// - A file type without recent files in "data edit " + its extension opens the picker at
//   once; with them it is a submenu led by "Browse" (a header), a separator and the files.
// - Loading frees the layer's link first; a name makes a new link for the objects, none
//   leaves the layer unlinked and the lists empty ("Clear").
// - An internal link field the attribute table lacks falls back to "qv_id" when present,
//   else to the first field; an external one the linked table lacks to its first field.
#include <functional>
#include <string>
#include <vector>

class TdataLink;
class TgobArray;
class TsqlCore;

struct TlinkMenuItem {
    std::string caption;  // a term of the group "utilities" ("Clear": "general", "Browse": "files")
    int tag = 0;          // a file type, 999 "Clear", 137 MS SQL, 138 MySQL, -1 a separator
    std::string hint{};   // "browse" on a type item, "(ext)" on "Browse", the path of a recent file
    bool header = false;  // "Browse"
    std::vector<TlinkMenuItem> items{};
    bool separator() const { return caption == "-"; }
};

// The recent files of a group, newest first.
using TrecentFilesOf = std::function<std::vector<std::string>(const std::string& group)>;

std::vector<TlinkMenuItem> linkDatabaseMenu(bool linked, const TrecentFilesOf& recentFiles);

enum class TlinkAction { none, clear, loadFile, pickDatabase, browse };
struct TlinkChoice {
    TlinkAction action = TlinkAction::none;
    int type = 0;       // browse: the picker's one type; pickDatabase: 137 or 138
    std::string file{}; // loadFile
};
TlinkChoice linkMenuChoice(const TlinkMenuItem& item);
// The recent-files group of a file type: "data edit " + its extension.
std::string linkRecentGroup(int type);

// The link of the live layer or of a layer, borrowed: slot holds the owner's pointer.
struct TlinkTarget {
    TdataLink** slot = nullptr;
    TgobArray* objects = nullptr;    // the objects a new link is made for
    TsqlCore* attributes = nullptr;  // the attribute table's front: the internal fields
};

class TlinkState {
public:
    void bind(const TlinkTarget& target) { t = target; }
    bool bound() const { return t.slot != nullptr; }
    TdataLink* link() const { return t.slot ? *t.slot : nullptr; }

    // Fills the lists from the link (empties them without one).
    void reenter();
    // The lists show exactly while there is a link.
    bool listsVisible() const { return link() != nullptr; }
    const std::vector<std::string>& tables() const { return ftables; }
    const std::vector<std::string>& externalFields() const { return fexternal; }
    const std::vector<std::string>& internalFields() const { return finternal; }
    int tableIndex() const { return ftableIndex; }
    int externalIndex() const { return fexternalIndex; }
    int internalIndex() const { return finternalIndex; }

    void chooseTable(int index);
    void chooseExternal(int index);
    void chooseInternal(int index);
    // Frees the layer's link; a name links the objects to it. False when the new link's
    // table could not be opened (the link stays, marked not valid, as the project keeps it).
    bool load(const std::string& name);

private:
    void fillExternal();
    TlinkTarget t;
    std::vector<std::string> ftables, fexternal, finternal;
    int ftableIndex = -1, fexternalIndex = -1, finternalIndex = -1;
};
