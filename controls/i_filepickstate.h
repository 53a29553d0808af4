#pragma once
// What the program's own file picker decides without drawing: the entries of its type list,
// the name a typed text saves as, the OK button's caption, the count line, the name of a new
// folder and the segments of its path bar.
#include <string>
#include <vector>

#include "foundation/i_base_records.h"

// The id of the type entry that lists all allowed types at once.
constexpr int allTypesEntry = 256;

struct TtypeEntry {
    std::string description;
    int id = 0;
};

// One clickable part of the path bar: the characters from first to first + length of the
// path, and the folder it moves to.
struct TpathSegment {
    std::size_t first = 0, length = 0;
    std::string folder;
};

// "/" first, then one segment per folder name; each folder ends in "/".
std::vector<TpathSegment> pathSegments(const std::string& path);

// "New folder", else "New folder 1", "New folder 2"… whichever is free in folder.
std::string newFolderName(const std::string& folder);

struct TokState {
    std::string caption;
    bool red = false;
    bool enabled = false;
    bool exists = false;  // the named file exists
};

class TfilePickState {
public:
    enum Mode { openMode = 0, saveMode = 1, folderMode = 2, saveFolderMode = 3, openOrNewMode = 4 };

    // The entries of the allowed types in ascending code, the default type made allowed,
    // and with more than one the combined entry of all their patterns.
    std::vector<TtypeEntry> typeEntries();
    int typecnt() const { return static_cast<int>(filter.count()); }
    // The default type's extension; for the combined entry the first allowed type's.
    std::string defaultExtension() const;
    // The file a typed text names in folder: the text when its type is allowed, else its
    // part before the first full stop with the default extension; empty for no name.
    std::string saveName(const std::string& folder, const std::string& typed) const;
    // The OK button for the typed text in the save and open-or-new modes.
    TokState okState(const std::string& folder, const std::string& typed) const;
    // "no files found", "1 file found", "n files found", with the type or its pattern.
    std::string countLine(int filecnt);
    // The dialog's title when the caller gave none.
    std::string openTitle(bool multiselect);
    bool fileMode() const { return pickmode == openMode || pickmode == saveMode || pickmode == openOrNewMode; }
    bool named() const { return pickmode == saveMode || pickmode == openOrNewMode; }

    bSet filter;
    int fdef = 1;
    int pickmode = openMode;
};

// An existing file: it is not in use; a new one: its folder may be written to.
bool canWrite(const std::string& filename);
