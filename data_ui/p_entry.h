#pragma once
// The record entry form TQVstrEntry: one record of a table at a time as a column of field
// editors (TentryField, each a caption and the editor its column's type calls for, with
// TfileBox for file paths), section titles (TtitleField), buttons to step through the
// records, a "Create record" button for a missing linked record, and a tab that shows the
// whole table in a table view kept inside the form.
//
// The form holds no data: it asks its owner for the shown record (onNeedRow, leaving the
// values with their states in pendingList) and reports each edited field (onEdited, the
// field the sender). Which parts show follows p_entryRules. Every columns assignment frees
// and makes again all fields and titles; callers add their titles after it.
#include <memory>
#include <string>
#include <vector>

#include "data_ui/p_Table.h"
#include "data_ui/p_grid.h"

class Tbutton;
class TcheckBox;
class TcomboBox;
class TdateBox;
class Tedit;
class Tmemo;
class Ttab;
class Ttabs;
class TVscrollControl;
class Tstylesetrec;
namespace plat {
class Bitmap;
class Label;
}

class TfileBox : public TqvControl {
public:
    explicit TfileBox(plat::Control* aowner);
    const std::string& filename() const { return fname; }
    // The name, which also becomes the hover hint.
    void setFilename(const std::string& value);
    TNotifyEvent onChange;  // after the user changed the name

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void choose();
    std::string fname;
};

class TtitleField : public TqvControl {
public:
    explicit TtitleField(plat::Control* aowner);
    ~TtitleField() override;
    TColor colour;
    std::string caption, filename;
    const plat::Bitmap* ic = nullptr;  // shown before the file name; not owned

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    std::unique_ptr<plat::Bitmap> icbm_;  // ic drawn once on the title's colour
};

class TentryField : public TQVdataDisplay {
public:
    explicit TentryField(plat::Control* aowner);

    Tcolumn* column() const { return fcol; }
    // Builds the editor the column calls for; the height with it.
    void setColumn(Tcolumn* col);
    const std::string& value() const { return pendingValue; }
    // Shows the value; the field becomes valid.
    void setValue(const std::string& v);
    bool readonly() const { return freadonly; }
    void setReadonly(bool v);
    bool valid() const { return fvalid; }
    void setValid(bool v);
    void setVarious(bool v);
    bool open() const { return fopen; }
    // Opens or closes a multi-line field: 80 or 30 scaled pixels high.
    void setOpen(bool v);

    int xdivide;
    TColor colour, fontcolour = 0;
    bool isFirst = false, isLink = false, isIndexed = false;
    std::string suffix;
    TNotifyEvent onEdited, onNeedResize;

    Tedit* edit = nullptr;
    Tmemo* memo = nullptr;
    TcomboBox* list = nullptr;
    TcheckBox* check = nullptr;
    TdateBox* date = nullptr;
    TfileBox* file = nullptr;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void freeEditors();
    void changed(TObject* sender);
    void applyValid();
    plat::Rect plusBox() const;

    Tcolumn* fcol = nullptr;
    bool freadonly = false, fvalid = true, fopen = false, showing = false;
};

class TQVstrEntry : public TQVdataDisplay {
public:
    explicit TQVstrEntry(plat::Control* aowner);
    ~TQVstrEntry() override;

    const Tcolumns* columns() const { return fcolumns; }
    // Frees the fields and titles and makes a field a column (not owned).
    void setCols(const Tcolumns* list);
    int records() const { return frows; }
    void setRows(int n);
    int index() const { return findex; }
    // Shows record n (at most the last; -1 without records).
    void setIndex(int n);
    void refresh();
    void clear();
    TtitleField* addTitle(const std::string& caption, const std::string& filename);
    // A page tab of a derived form.
    Ttab* addTab(const std::string& caption, plat::Control* page);

    int fieldCount() const { return static_cast<int>(fields.size()); }
    TentryField& field(int i) const { return *fields[static_cast<std::size_t>(i)]; }
    int naturalHeight() const { return fnaturalHeight; }

    TQVstrTable* table = nullptr;  // the table tab's view
    Ttabs* tabs = nullptr;
    Ttab* recordTab = nullptr;
    Ttab* tableTab = nullptr;
    Tbutton* firstBut = nullptr;
    Tbutton* prevBut = nullptr;
    Tbutton* nextBut = nullptr;
    Tbutton* lastBut = nullptr;
    Tbutton* deleteBut = nullptr;
    Tbutton* newBut = nullptr;  // "Create record"; its click is the owner's
    plat::Label* notFound = nullptr;
    TVscrollControl* box = nullptr;
    plat::Control* customBut = nullptr;
    plat::Control* customButRight = nullptr;
    Tstylesetrec* ssr = nullptr;
    TObject* tagOb = nullptr;
    int filetype = 0;
    bool readonly = false;
    bool showtabs = true;

    TNotifyEvent onIndex, onResized, onEdited, onNeedRow, onChoose, onDelete, onSingleEntry, onClickTab;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void layout();
    void layoutFields();
    void clickTab(Ttab* tab);
    void showTableTab();
    void showRecordTab(bool fromTable);
    bool tableSelected() const;

    const Tcolumns* fcolumns = nullptr;
    std::vector<TentryField*> fields;  // owned through the scroll box
    std::vector<TtitleField*> titles;
    int frows = 0, findex = -1;
    int fnaturalHeight = 0;
    bool tableWasSelected = false;
    bool laying = false;
};
