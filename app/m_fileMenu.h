#pragma once
// The File rows of the menu dispatcher: each File menu item, and each recent-file entry by
// its parent item, matched to its action (one table row an item). The main form's
// doMenuClick asks these first; the other menus' rows are its own.
//
// Rules:
// - Items are told apart by their untranslated captions, the resource's.
// - "Exit" takes the main window's close path; no further row is tested.
// - An item whose action needs a panel that does not exist yet (the project manager, the
//   preferences window, printing) is no row here and answers false.
#include <string>

class TfileActions;

// True when a File item of that caption was run.
bool fileMenuClick(TfileActions& actions, const std::string& caption);
// True when the entry (a file, its caption) of a recent-file sub-menu under that parent
// item was run.
bool fileRecentClick(TfileActions& actions, const std::string& parentCaption, const std::string& entry);
