#pragma once
// Files that are read together (a shapefile's .shp, .shx, .dbf and .cpg; a .mif with its
// .mid; an image with its world file) saved as one set, so that after a kill at any point a
// reader finds the old set or the new one whole, each file a plain file of its format.
//
// The save: each file's bytes go to its temporary <file>.saving (i_base_savefile.h), all are
// flushed to the disk; then the journal <first file>.committing is saved whole, naming the
// files' suffixes (what follows the first file's stem: ".shx"); that is the moment the new
// set counts as saved. The temporaries are then renamed over their files, and the journal
// is removed. A kill before the journal leaves the old files as they were (the next save
// removes its temporaries); a kill after it leaves a journal that completeSavedSet finishes:
// it renames the temporaries still there over their files. Readers call it before they open
// a set, and every save calls it before it starts.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_savefile.h"

// The journal of the set whose first file this is.
std::string savedSetMark(const std::string& first);

// Finishes the save of the set whose first file this is when a killed save left its journal;
// true when no save is pending. False (nothing changed) while a running save holds the
// temporaries, or when a rename fails.
bool completeSavedSet(const std::string& first);

class TsaveSet {
public:
    // The files of the set, the first one naming the journal; each shares the first one's
    // stem (its path less the extension). Claims the temporaries after completing a pending
    // save of the set.
    explicit TsaveSet(const std::vector<std::string>& files);
    ~TsaveSet();
    TsaveSet(const TsaveSet&) = delete;
    TsaveSet& operator=(const TsaveSet&) = delete;

    // False when a temporary could not be claimed (or a pending save not completed).
    bool claimed() const { return claimed_; }
    // Writes the bytes of file k (in the order given) into its temporary; false on failure.
    bool write(std::size_t k, const std::string& bytes);
    // The temporary of file k, for writers that fill it through its handle or path.
    TsaveTemporary& member(std::size_t k) { return *temps_.at(k); }
    // Commits the set as above; false, with the old files in place, when a step before the
    // journal fails (a file that a rename cannot replace, such as a folder, is found then),
    // and also when a rename after it fails (the journal then stays for completeSavedSet).
    bool commit();
    // The file whose step failed; empty while none has.
    const std::string& failed() const { return failed_; }

private:
    std::vector<std::string> files_;
    std::vector<std::unique_ptr<TsaveTemporary>> temps_;
    std::string failed_;
    bool claimed_ = false;
};
