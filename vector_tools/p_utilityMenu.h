#pragma once
// The Utilities menu and the live layer's context menu as trees of items that carry their
// utility codes: the one table of the Utilities menu's rows (order, codes, captions), the
// data formats of the database utilities with the stored presence of the optional data
// sources, the recent-file sub-lists refreshed each time the menu opens, and the live
// layer's entries. The program turns the trees into its menus; a click hands the item back.
//
// Rules:
// - The Utilities menu is one row per item of kUtilityRows (p_utilityMenu.cpp), by depth:
//   a row of depth d + 1 goes under the last row of depth d before it.
// - A leaf is enabled when the program opens its code here (the opens predicate); a parent
//   when any of its children is enabled. Recent-file entries (tag 0) and "Browse" entries
//   take the enabled state of the item they hang under.
// - Captions of rows with a name are terms of the interface-text group "utilities"; the
//   others are the captions of their codes (utilityCaption).
// - The presence flags are "yes" or "no" under "Excel present", "Access present", "MySQL
//   present" and "MSsql present" of the interface options; a missing "Excel present" has all
//   four probed and written.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Trecent;

// A menu item: its caption, tag (the utility code; 0 for a recent file, -1 a separator),
// hint (an extension, a path, "live" or a bracketed list of extensions), help context (-3 a
// "Browse" entry: its caption bold, its hint in blue) and sub-items.
struct TutilityItem {
    std::string caption;
    int code = 0;
    std::string hint{};
    bool enabled = true;
    int helpContext = 0;
    std::vector<TutilityItem> items{};
    bool isSeparator() const { return code == -1; }
};

// The optional data sources present here.
struct TdataPresence {
    bool excel = false, access = false, mysql = false, mssql = false;
};
// From the options list; when "Excel present" is missing, probe gives all four and they are
// written into the list.
TdataPresence dataPresence(TStringList& options, const std::function<TdataPresence()>& probe);

// The caption of a utility code: vector codes (below 1000) their operation name in the group
// "utility", bitmap codes (1001 to 1999) their raster operation name; otherwise empty.
std::string utilityCaption(int code);

// What the Utilities menu is built from.
struct TutilityMenuSetup {
    bool siblingPresent = false;   // the sibling program "QVUK" stands in the program folder
    bool liveHasObjects = false;
    TdataPresence presence;
    Trecent* recentFiles = nullptr;  // none: no sub-lists
    std::function<bool(int code)> opens;  // the program opens the code here; none: every code
};

// The items of the Utilities menu.
std::vector<TutilityItem> utilityMenu(const TutilityMenuSetup& setup);

// The first item of the tree (depth first) with the code; none when there is none.
TutilityItem* findUtilityItem(std::vector<TutilityItem>& items, int code);

// Refreshes the recent-file sub-lists of the "Edit database" item (2001) and of "Create or
// edit a style set" (3001) in the tree; mysql and mssql are asked anew.
void checkUtilityMenu(std::vector<TutilityItem>& items, Trecent* recentFiles, bool mysql, bool mssql);

// The file a recent-file entry names: its caption less every "&".
std::string recentEntryFile(const std::string& caption);

// What the live layer's context menu is built from.
struct TliveMenuSetup {
    bool hasLive = false;       // the live layer holds objects
    bool hasSelection = false;  // some are selected or being edited
    bool blueDots = true;       // the live layer's blue dots are shown
    bool paleBackground = false;  // the project preference "Make background pale" is "yes"
    std::function<bool(int code)> opens;  // as the Utilities menu's
};

// The live layer's context items; items with children carry no action of their own.
std::vector<TutilityItem> liveMenu(const TliveMenuSetup& setup);
