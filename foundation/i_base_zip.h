#pragma once
// Zip archives: files collected and packed with deflate, or an archive unpacked into a folder.
#include <string>

#include "foundation/i_base_types.h"

class Tzip : public TObject {
public:
    // Adds a file kept under its own name (without folder) inside the archive.
    void add(const std::string& filename);
    // Adds a file kept under newName inside the archive.
    void add(const std::string& filename, const std::string& newName);
    // Packs the pending files into target and empties the list.
    void zip(const std::string& target);
    // Packs each entry "file[|name in archive]" of source into target, split at the first
    // "|"; failures throw and leave no archive.
    void zipList(const TStringList& source, const std::string& target) const;
    void zipFile(const std::string& source, const std::string& target) const;
    // Extracts every entry into targetdir; always true when it returns. Failures throw: an
    // entry whose name ("/" or "\" separated) leads outside targetdir or onto it, or names
    // a file as a folder, before anything is written; damaged data, leaving no incomplete
    // file.
    bool unzip(const std::string& source, const std::string& targetdir) const;

    bool useTempfiles = false;  // pack a temporary copy of each file

private:
    TStringList list;
};
