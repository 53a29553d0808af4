#pragma once
// What the dialog that moves styles or custom symbols between two style sets shows and does,
// without widgets (TstyleImportState): the source's items on the left, a working copy of
// the destination on the right, copying across, deleting from the copy, and handing the
// copy over on confirmation.
//
// Modes: 0 import styles and 1 import symbols (the other set ssr2 into the edited set ssr);
// 10 export styles and 11 export symbols (ssr into ssr2). Styles are the items of types
// 1, 2, 6 and 20, symbols those of type 17.
//
// Rules:
// - The working copy is made from the destination when shown; only confirm() hands it over
//   (Tstylesetrec::assign), so Cancel leaves both sets as they were, deletions included.
// - A copy keeps its source's global id; its name and number follow Tstylesetrec::insert:
//   with overwrite a same-named item of its type is replaced in place, without it the copy
//   gets " (n)", and it takes the next free number of its band.
// - Nothing selected on the right appends the chosen left items in order (Esc, held or
//   pressed within two seconds, skips the items met meanwhile); a right selection inserts
//   them, in order, after its last item.
// - Appended and inserted copies alike bring their custom symbols along from the set the
//   items come from (TsymbolRefs), one copy of a symbol for all references of one round.
// - After a copy the left selection is cleared. The overwrite box is hidden when an export
//   goes into a set without any item, and then never overwrites: two copies that share a
//   name both arrive, the second with " (1)".
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tstylerec;
class Tstylesetrec;
class TsymbolRefs;

class TstyleImportState : public TObject {
public:
    explicit TstyleImportState(int mode);
    ~TstyleImportState() override;

    int mode() const { return fmode; }
    bool exporting() const { return fmode >= 10; }
    bool symbols() const { return fmode % 10 == 1; }
    // The dialog's caption, the copy button's (">> ... >>"), the two lists' titles.
    std::string caption() const;
    std::string copyCaption() const;
    std::string leftTitle() const;
    std::string rightTitle() const;

    Tstylesetrec* ssr = nullptr;   // the edited set
    Tstylesetrec* ssr2 = nullptr;  // the other set
    std::string sourceName;        // the file an import's source was read from, for the title
    Tstylesetrec& source() const { return *(exporting() ? ssr : ssr2); }
    Tstylesetrec& destination() const { return *(exporting() ? ssr2 : ssr); }
    Tstylesetrec& workingCopy() const { return *temp; }

    // The working copy from the destination; both lists filled, nothing selected.
    void show();
    const std::vector<Tstylerec*>& left() const { return fleft; }
    const std::vector<Tstylerec*>& right() const { return fright; }
    void selectLeft(const std::vector<int>& rows);
    void selectRight(const std::vector<int>& rows);
    bool leftSelected(int row) const { return fleftSel.at(static_cast<std::size_t>(row)); }
    bool rightSelected(int row) const { return frightSel.at(static_cast<std::size_t>(row)); }
    int leftCount() const;
    int rightCount() const;

    // --- what the controls show ---
    bool copyEnabled() const { return leftCount() > 0; }
    bool overwriteEnabled() const { return copyEnabled(); }
    bool overwriteShown() const { return fOverwriteShown; }
    bool deleteEnabled() const { return rightCount() > 0; }
    // "De-select all" while a left item is selected, else "Select all".
    std::string allCaption() const;
    bool overwrite = true;  // the box's tick
    // Whether a copy replaces a same-named item: ticked and shown.
    bool overwrites() const { return overwrite && fOverwriteShown; }

    // --- commands ---
    // Selects every left item when none is, else none.
    void selectAll();
    // Removes the selected right items from the working copy.
    void deleteSelected();
    // Copies the selected left items into the working copy (see the rules).
    void copySelected();
    // Hands the working copy to the destination.
    void confirm();

    // Esc held or pressed within two seconds; os->Escape by default.
    std::function<bool()> escape;

private:
    void fill(std::vector<Tstylerec*>& rows, std::vector<bool>& selected, Tstylesetrec& set) const;
    void fillRight();
    std::unique_ptr<Tstylerec> copyOf(const Tstylerec& rec) const;
    void append();
    void insertAfterRight();
    // Into the working copy at the position, telling refs of a record it replaces.
    void add(TsymbolRefs& refs, std::unique_ptr<Tstylerec> copy, int at);

    int fmode;
    std::unique_ptr<Tstylesetrec> temp;
    std::vector<Tstylerec*> fleft, fright;
    std::vector<bool> fleftSel, frightSel;
    std::set<std::string> copiedSymbols;  // numbers of the symbols brought into the copy
    bool fOverwriteShown = true;
};
