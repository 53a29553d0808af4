#pragma once
// What the folder listing shows of one folder: its subfolders and the files of the allowed
// types, with their size and time texts; renames that never replace, and deletes to the trash.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_records.h"

// "1023 bytes", "1.0 Kb", "1.5 Mb", "2.0 Gb", with the program's decimal separator.
std::string fileSizeText(std::uint64_t bytes);

// A subfolder of a folder. Hidden: its name starts with "." or its attributes cannot be read.
struct TsubFolder {
    std::string name;
    bool hidden = false;
};

// Every subfolder of dir, hidden ones included; empty when dir cannot be read.
std::vector<TsubFolder> subFolders(const std::string& dir);
// Whether dir holds at least one folder, hidden or not.
bool hasSubDir(const std::string& dir);
// When saving the user must be able to write to the folder, otherwise to read it.
bool isUseableDir(const std::string& path, bool asSave);

// Renames the file or folder name of folder to newName, never replacing an existing one nor
// moving it out of the folder; false when newName is not a bare name or the rename fails.
bool renameInFolder(const std::string& folder, const std::string& name, const std::string& newName);

struct TdirItem {
    std::string caption;  // the bare name
    bool folder = false;
    std::string size, modified, created;  // empty for a folder
};

class TdirListing {
public:
    // Lists a folder: its visible subfolders, then its files whose type is in filter (every
    // file when 255 is), hidden files included.
    void setpath(const std::string& value);
    const std::string& path() const { return fpath; }

    // Renames the item of that caption in the listed folder to name; beeps and changes nothing when name exists or the rename fails.
    bool rename(const std::string& caption, const std::string& name);
    // Asks first, then moves the items of these captions in the listed folder to the trash
    // and lists the folder again; false when the user declines. Items that cannot be moved
    // stay listed.
    bool trashItems(const std::vector<std::string>& captions);

    bSet filter;
    std::vector<TdirItem> items;
    int filecnt = 0;

private:
    std::string fpath;
};
