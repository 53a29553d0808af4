#pragma once
// The lookups a style set keeps beside its list (TstyleSetIndex): which style numbers its list
// holds, which records carry a "name" of a type, and the list position of each number and
// record, so that adding a style costs no walk over the set.
//
// Rules:
// - The set tells the index of its own edits as it makes them (inserted, replacing and
//   replaced, removing, swapped, renamed); any other change of the list makes it call invalidate, and the next lookup
//   builds everything again from the list.
// - Numbers and names stay exact through every edit; positions survive appends and edits at
//   the end and are rebuilt, in one walk, on the next lookup of a position after any other.
// - A record's name and type are read where the record changes (its lines, assign, the
//   set's "type" property); a name found is checked against the record before it is trusted.
// - The index never owns or frees a record.
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_types.h"

class Tstylerec;

class TstyleSetIndex {
public:
    void invalidate() { valid_ = false; }
    // Whether a line of the list has that number text.
    bool numberTaken(const TStringList& list, const std::string& number);
    // The first position of the number; -1 if none.
    int firstOfNumber(const TStringList& list, const std::string& number);
    // The first position of a record with a "name" line of that trimmed value and, unless
    // obType is 0, that type; -1 if none.
    int firstOfName(const TStringList& list, int obType, const std::string& name);
    bool nameTaken(const TStringList& list, int obType, const std::string& name);

    // --- the set's own edits ---
    // A record was inserted at the position.
    void inserted(const TStringList& list, int index);
    // The record at the position is about to be replaced in place (then replaced tells the
    // new one), or removed.
    void replacing(const TStringList& list, int index);
    void replaced(const TStringList& list, int index);
    void removing(const TStringList& list, int index);
    // Two positions were exchanged.
    void swapped() { positionsValid_ = false; }
    // The record's lines or type changed: its name is read again when it is indexed.
    void renamed(const Tstylerec& rec);

private:
    void build(const TStringList& list);
    void buildPositions(const TStringList& list);
    void addName(const Tstylerec& rec);
    void dropName(const Tstylerec& rec);
    void dropNumber(const std::string& number);
    // Whether the record carries that name (and type, unless 0) now.
    static bool carries(const Tstylerec& rec, int obType, const std::string& name);

    struct TindexedName {
        int obType;
        bool named;  // the record has a "name" line
        std::string name;
    };
    bool valid_ = false, positionsValid_ = false;
    std::unordered_map<std::string, int> numbers_;  // number text -> lines holding it
    // name -> the records carrying it, any type (types are checked on each hit)
    std::unordered_map<std::string, std::vector<const Tstylerec*>> names_;
    std::unordered_map<const Tstylerec*, TindexedName> indexed_;  // every record listed, as indexed
    std::unordered_map<std::string, int> firstNumber_;
    std::unordered_map<const Tstylerec*, int> position_;
};
