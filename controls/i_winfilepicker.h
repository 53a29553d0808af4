#pragma once
// Browsing for files with the desktop's open and save dialogs, offering the program's file
// types and starting in the file group's last folder.
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class TwinFilePicker : public TqvObject {
public:
    // True on OK; the chosen folder is then stored for the group (when one is given).
    bool open(const std::string& group);
    // Starts with filename; an existing file is only chosen after a question when
    // wantOverwritePrompt is set.
    bool save(const std::string& group);

    // The group's last folder without its trailing "/".
    static std::string getgroupdir(const std::string& group);
    static void setgroupdir(const std::string& group, const std::string& folder);

    const std::string& filename() const { return fname; }
    const std::string& multiname() const { return fmulti; }
    const TStringList& filenames() const { return flist; }
    const TStringList& ShortFilenames() const { return fslist; }

    std::string fpath;  // start folder; afterwards the chosen folder, with its trailing "/"
    std::string fname;
    bSet filter;
    int defaultext = 0;
    bool multiselect = false;
    bool wantOverwritePrompt = true;

private:
    bool run(const std::string& group, bool asSave);

    TStringList flist;   // full names
    TStringList fslist;  // bare names
    std::string fmulti;  // the folder, then "|" and each bare name
};
