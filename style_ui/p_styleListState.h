#pragma once
// What the "Style list" tab shows and does, without widgets (TstyleListState): the rows of
// the set that pass the kind, name and number filters in the chosen order, the selection,
// the state of the commands, and the commands that change the set (new, copy, cut, paste,
// delete, move, renumber, import and export).
//
// Rules:
// - Rows are the set's selection (Tstylesetrec::select): hidden styles are not listed; a
//   filter that begins with "*" matches inside, any other the start, "*" alone everything.
//   The name and the number search exclude each other: typing in one empties the other.
// - The paste buffer holds copies owned here, outside the set; it survives changes of the
//   selection and of the set bound, and stays filled after a paste.
// - A pasted or copied style gets the next free number of its kind, and a name already used
//   by a style of its kind gets " (k)" with the smallest free k from 1.
// - Import and export onto the set's own file are refused; an import replaces the styles
//   but keeps the set bound to its own file.
// - onChanged fires after every change of the set made here; onReload after an import
//   replaced the set (the editor's other pages bind it again).
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tstylerec;
class Tstylesetrec;

// The enabled commands for the selection.
struct TstyleListCommands {
    bool editTab = false;  // the "Edit style" tab
    bool del = false, copy = false, cut = false, paste = false, up = false, down = false;
    int selected = 0;       // the rows selected: the delete button reads "Delete styles (n)" above 1
    bool listShown = false;  // the list has rows; else "No styles found"
};

// "Delete styles (n)" for several rows selected, else "Delete style".
std::string deleteCaption(const TstyleListCommands& commands);

class TstyleListState : public TObject {
public:
    struct Trow {
        std::string number;  // the set's key
        Tstylerec* rec;
    };

    TstyleListState();
    ~TstyleListState() override;

    // Binds the set (none unbinds): refills, nothing selected.
    void setSSR(Tstylesetrec* value);
    Tstylesetrec* ssr() const { return fssr; }

    // --- filters and order: each refills ---
    void showKind(int obType, bool shown);
    bool kindShown(int obType) const;
    void setSortByName(bool value);
    void setSortByType(bool value);
    void setSortByCategory(bool value);
    void setNameSearch(const std::string& text);
    void setNumberSearch(const std::string& text);
    const std::string& nameSearch() const { return fname; }
    const std::string& numberSearch() const { return fnumber; }
    // The rows again from the set; styles still listed stay selected.
    void refill();

    // --- rows and selection ---
    const std::vector<Trow>& rows() const { return frows; }
    // A row's style number as a plain integer, as the number list shows it.
    std::string numberText(int row) const;
    // Only the row selected and current (-1 selects nothing).
    void click(int row);
    // The rows selected, the current one among them or -1.
    void select(const std::vector<int>& rows, int current);
    bool isSelected(int row) const;
    int current() const { return fcurrent; }
    int selectedCount() const;
    // The record loaded into the item editor: the one row selected; none otherwise.
    Tstylerec* edited() const;
    int rowOf(const Tstylerec* rec) const;
    TstyleListCommands commands() const;

    // --- commands ---
    // Deletes the selected styles: with one, the row after it becomes current (the new last
    // when it was the last); with several, none is current.
    void deleteSelection();
    void copySelection();
    void cutSelection();
    // Copies of the buffer after the current row's style, in buffer order, or first in the
    // set with nothing selected; false when the buffer is empty.
    bool paste();
    int bufferCount() const { return static_cast<int>(buffer.size()); }
    // The model of "As copy of": the current row's record when it is selected.
    Tstylerec* model() const;
    // "As copy of "<name>"" for the model; empty without one.
    std::string asCopyCaption() const;
    // A new style of the kind named "New", after the model or at the end; current afterwards.
    Tstylerec* newStyle(int obType);
    // A copy of the model's lines named "<name> (k)" right after it; none without a model.
    Tstylerec* newCopy();
    // Moves the current style one row, swapping the two in the set; false when it cannot.
    bool moveUp();
    bool moveDown();
    // The rows take the set's numbers again (after a renumbering in the set).
    void numbersChanged();

    // --- files ---
    // The whole set from a file, or from "default styles.QVstyles" of the program folder
    // for an empty name; false, the set unchanged, when refused.
    bool importSet(const std::string& filename);
    // The whole set into a file; an empty name makes the default style set a copy of it.
    bool exportSet(const std::string& filename);
    // Only the selected styles into a new file (a .csv name writes the style table).
    bool exportSelected(const std::string& filename);
    // The set's styles were replaced by a dialog (a choice of styles, an older style file):
    // refilled, nothing selected, onReload and onChanged fired.
    void replaced();

    TNotifyEvent onChanged, onReload;

private:
    void changedHere();
    int setIndexOf(const Tstylerec* rec) const;
    void selectOnly(const Tstylerec* rec);
    Tstylerec* added(Tstylerec* rec, const std::string& name);
    bool move(int step);

    Tstylesetrec* fssr = nullptr;
    std::vector<int> kinds{6, 2, 1, 20};
    bool sortByName = false, sortByType = false, sortByCategory = false;
    std::string fname, fnumber;
    std::vector<Trow> frows;
    std::vector<bool> fselected;
    int fcurrent = -1;
    std::vector<std::unique_ptr<Tstylerec>> buffer;
};

// "<name> (k)" with the smallest k from 1 that no style of the kind in the set is named.
std::string freeCopyName(const Tstylesetrec& ssr, int obType, const std::string& name);
