// The style set's number, name and position lookups, kept through its own edits.
#include "style/i_styleset_index.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "style/i_styleset.h"

namespace {

// The list's object slot holds the record's address as an integer, cast back here. It can be null,
// so callers test it before they read the record.
const Tstylerec* recordAt(const TStringList& list, int index) {
    return reinterpret_cast<const Tstylerec*>(list.object(index));
}

// Tells a record without a "name" line from one whose name is empty; nameOf returns "" for both.
bool hasName(const Tstylerec& rec) { return Tos::IndexOfKey(&rec.a, "name") >= 0; }

std::string nameOf(const Tstylerec& rec) { return Tos::ReadS(&rec.a, "name", ""); }

}  // namespace

bool TstyleSetIndex::carries(const Tstylerec& rec, int obType, const std::string& name) {
    return (obType == 0 || rec.obType == obType) && hasName(rec) && nameOf(rec) == name;
}

// Counts the lines of each number, so two lines "3" give 2 and removing one leaves "3" taken. A
// line with a null record counts for its number but gets no entry in indexed_. Positions wait
// until a lookup needs them.
void TstyleSetIndex::build(const TStringList& list) {
    numbers_.clear();
    names_.clear();
    indexed_.clear();
    numbers_.reserve(static_cast<std::size_t>(list.count()));
    indexed_.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        ++numbers_[list[i]];
        if (const Tstylerec* rec = recordAt(list, i)) addName(*rec);
    }
    valid_ = true;
    positionsValid_ = false;
}

void TstyleSetIndex::buildPositions(const TStringList& list) {
    // Must come before the walk: build sets positionsValid_ to false, and the last line here sets
    // it to true.
    if (!valid_) build(list);
    firstNumber_.clear();
    position_.clear();
    firstNumber_.reserve(static_cast<std::size_t>(list.count()));
    position_.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        firstNumber_.emplace(list[i], i);  // the first wins
        position_.emplace(recordAt(list, i), i);
    }
    positionsValid_ = true;
}

// Keeps a copy of the type and name as they are now, so that dropName can later find the right
// bucket although the record has changed.
void TstyleSetIndex::addName(const Tstylerec& rec) {
    TindexedName entry{rec.obType, hasName(rec), hasName(rec) ? nameOf(rec) : std::string()};
    if (entry.named) names_[entry.name].push_back(&rec);
    indexed_[&rec] = std::move(entry);
}

// Looks up the bucket by the stored name, not the record's present one. When "Road" has become
// "Path", the record must leave the "Road" bucket. The entry goes last because its name is used
// until then.
void TstyleSetIndex::dropName(const Tstylerec& rec) {
    const auto found = indexed_.find(&rec);
    if (found == indexed_.end()) return;
    if (const auto bucket = names_.find(found->second.name); found->second.named && bucket != names_.end()) {
        std::erase(bucket->second, &rec);
        if (bucket->second.empty()) names_.erase(bucket);
    }
    indexed_.erase(found);
}

void TstyleSetIndex::dropNumber(const std::string& number) {
    const auto found = numbers_.find(number);
    if (found != numbers_.end() && --found->second <= 0) numbers_.erase(found);
}

bool TstyleSetIndex::numberTaken(const TStringList& list, const std::string& number) {
    if (!valid_) build(list);
    return numbers_.contains(number);
}

// Asks numberTaken first, so a number not in the list is answered without building positions.
int TstyleSetIndex::firstOfNumber(const TStringList& list, const std::string& number) {
    if (!numberTaken(list, number)) return -1;
    if (!positionsValid_) buildPositions(list);
    const auto found = firstNumber_.find(number);
    return found == firstNumber_.end() ? -1 : found->second;
}

// A bucket's order is not list order, so the smallest position is taken: hits at 7 and 3 give 3.
int TstyleSetIndex::firstOfName(const TStringList& list, int obType, const std::string& name) {
    if (!valid_) build(list);
    const auto bucket = names_.find(name);
    if (bucket == names_.end()) return -1;
    int first = -1;
    for (const Tstylerec* rec : bucket->second) {
        if (!carries(*rec, obType, name)) continue;
        // Cannot disturb the bucket being walked: valid_ is true here, so buildPositions leaves
        // names_ alone.
        if (!positionsValid_) buildPositions(list);
        const auto at = position_.find(rec);
        if (at != position_.end() && (first < 0 || at->second < first)) first = at->second;
    }
    return first;
}

bool TstyleSetIndex::nameTaken(const TStringList& list, int obType, const std::string& name) {
    if (!valid_) build(list);
    const auto bucket = names_.find(name);
    return bucket != names_.end() && std::any_of(bucket->second.begin(), bucket->second.end(), [&](const Tstylerec* rec) {
               return carries(*rec, obType, name);
           });
}

// Call after the insertion, when list[index] is the new line. An insertion before the end shifts
// later lines, so it drops the positions.
void TstyleSetIndex::inserted(const TStringList& list, int index) {
    if (!valid_) return;
    ++numbers_[list[index]];
    const Tstylerec* rec = recordAt(list, index);
    if (rec) addName(*rec);
    if (!positionsValid_) return;
    if (index != list.count() - 1) {
        positionsValid_ = false;
        return;
    }
    // emplace keeps an earlier line of the same number as the first.
    firstNumber_.emplace(list[index], index);
    position_[rec] = index;
}

// Call while the old record is still at index. Numbers are not touched by replacing or replaced,
// so the line must keep its number text.
void TstyleSetIndex::replacing(const TStringList& list, int index) {
    if (!valid_) return;
    const Tstylerec* rec = recordAt(list, index);
    if (!rec) return;
    dropName(*rec);
    position_.erase(rec);
}

void TstyleSetIndex::replaced(const TStringList& list, int index) {
    if (!valid_) return;
    const Tstylerec* rec = recordAt(list, index);
    if (!rec) return;
    addName(*rec);
    if (positionsValid_) position_[rec] = index;
}

// Call before the removal, since the line's number and record are read from the list and count()
// must still include it.
void TstyleSetIndex::removing(const TStringList& list, int index) {
    if (!valid_) return;
    dropNumber(list[index]);
    const Tstylerec* rec = recordAt(list, index);
    if (rec) dropName(*rec);
    if (!positionsValid_) return;
    if (index != list.count() - 1) {
        positionsValid_ = false;
        return;
    }
    position_.erase(rec);
    // Only the entry that points at this line goes. With the same number at 2 and 9, removing 9
    // leaves 2 as the first.
    if (const auto first = firstNumber_.find(list[index]); first != firstNumber_.end() && first->second == index)
        firstNumber_.erase(first);
}

void TstyleSetIndex::renamed(const Tstylerec& rec) {
    if (!valid_) return;
    const auto found = indexed_.find(&rec);
    if (found == indexed_.end()) return;  // not in the list
    const TindexedName& was = found->second;
    const bool named = hasName(rec);
    // An edit that leaves type and name alone ends here. Positions need no change in either case,
    // as the record stays where it is.
    if (was.obType == rec.obType && was.named == named && (!named || was.name == nameOf(rec))) return;
    dropName(rec);
    addName(rec);
}
