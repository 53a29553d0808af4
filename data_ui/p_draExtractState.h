#pragma once
// Generating a data table from a drawing file, without its page: the field list with its
// codes and default ticks, and the writers of a dBase III table (one record per object, the
// object's position first) or a CSV file with a heading line.
//
// Rules:
// - Field codes: 1001 object type, 1002 caption, 1003 area in square metres, 1004 length,
//   1005 style number, 1006 the object's id, 1007 the seed point (x and y), 1008 hectares,
//   1009 acres; a code below 1001 is a drawing column's index.
// - dBase: "LENGTH" is the first part's length in metres, the seed in the linear unit;
//   names are cut to 11 characters and a name met before gets "_2", "_3" ... so each reads
//   back by its own name; texts are cut to their width; a number wider than its cell is left
//   blank; memo columns are written as text of 254 characters (no memo file is made).
// - CSV: the length covers every part in the linear unit; items holding the separator, a
//   quote or a line break are quoted with inner quotes doubled; texts are whole.
// - Both outputs are written to a temporary beside the target and committed over it.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"

class TreadDra;

struct TextractItem {
    std::string caption;
    int code = 0;
    bool ticked = true;
};

// One dBase field of the output: its stored name, letter, width, decimals and the item's code.
struct TextractField {
    std::string name;
    char letter = 'C';
    int width = 1;
    int decplaces = 0;
    int code = 0;
    int coordinate = 0;  // 1007: 0 x, 1 y
};

class TdraExtractState : public TqvObject {
public:
    // Reads the drawing (reported when it cannot be) and lists its fields.
    explicit TdraExtractState(const std::string& fileName);
    ~TdraExtractState() override;
    TdraExtractState(const TdraExtractState&) = delete;
    TdraExtractState& operator=(const TdraExtractState&) = delete;

    bool valid() const { return fvalid; }
    const std::string& filename() const { return fname; }
    TreadDra* drawing() const { return dra.get(); }

    const std::vector<TextractItem>& items() const { return listBox; }
    void tick(int index, bool on);
    void tickAll(bool on);
    bool canSelectAll() const;
    bool canDeselectAll() const;
    bool canSave() const { return canDeselectAll(); }

    // The drawing's path with its last three characters replaced by "csv".
    std::string proposedName() const;
    // Writes every object by the name's file type (15 dBase, 27 CSV); any other type writes
    // nothing. False, reported, when nothing was written.
    bool saveAs(const std::string& target);
    // The dBase fields of the ticked items, in order, the position field first.
    std::vector<TextractField> dbfFields() const;

    bool asUpdate = false;

private:
    bool saveDbf(const std::string& target);
    bool saveCsv(const std::string& target);
    // The percent of n objects written, passed on when it changes.
    void progress(int n);

    std::string fname;
    std::unique_ptr<TreadDra> dra;
    bool fvalid = false;
    std::vector<TextractItem> listBox;
    int shownPercent = -1;
};
