#pragma once
// Files saved together (an image and its world file, the parts of one data set), so that
// after a kill at any point their readers find all of them of one save. Each member is
// written to its own temporary, as TsaveTemporary writes one (<member>.saving); commit
// flushes them all, marks the set by making <first member>.set, renames the members over
// their targets in order and removes the mark.
// - Killed before the mark, a save leaves the old files whole; the next save removes its
//   temporaries.
// - Killed after it, the new members wait whole in their temporaries: completeSavedSet
//   renames them and removes the mark. The set's readers call it before they read, and the
//   next save calls it before it claims its temporaries.
// A running save holds its mark and temporaries locked; completeSavedSet leaves them alone.
// A set of one member is committed without a mark.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_savefile.h"

class TsaveSet {
public:
    explicit TsaveSet(std::vector<std::string> targets);
    TsaveSet(const TsaveSet&) = delete;
    TsaveSet& operator=(const TsaveSet&) = delete;

    // False when a temporary could not be made.
    bool claimed() const { return claimed_; }
    // The temporary of the i-th target, filled by the caller through its handle or path.
    TsaveTemporary& member(std::size_t i) { return *members_.at(i); }
    // False when a step fails: before the mark the old files stay; the temporaries not
    // committed are removed.
    bool commit();

private:
    std::vector<std::string> targets_;
    std::vector<std::unique_ptr<TsaveTemporary>> members_;
    bool claimed_ = true;
};

// The mark of a set whose first member is `first`.
std::string savedSetMark(const std::string& first);
// Completes the set of these targets that a killed commit left marked; true when no mark
// of a stopped save is left (there was none, or the set is whole now).
bool completeSavedSet(const std::vector<std::string>& targets);
