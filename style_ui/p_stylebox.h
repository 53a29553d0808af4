#pragma once
// The style editor over one style set (Tstyleeditor): the tabs "Style list", "Edit style",
// "Custom symbols" (p_symbolTabs), "Ranges" (p_rangeTabs) and "Legends" (p_legendTabs)
// (p_styleTabTable); and the stay-on-top dialog "Edit style set" (TstyleForm) over a
// file through TstyleStore, with "Save", "Cancel" and "Save as".
//
// Rules:
// - The owner sets onChanged before it binds the set; every page fires it after each change.
// - Shown again (reenter) over a set whose edited flag is on, every page binds the set again
//   once and the flag is cleared.
// - "Cancel" writes nothing; "Save" and "Save as" tell onSaved which file's styles changed.
#include <functional>
#include <memory>
#include <string>

#include "controls/i_forms.h"
#include "foundation/i_base_control.h"
#include "style_ui/p_styleStore.h"

class Tbutton;
class TrangeTabs;
class Tstylesetedit;
class TstyleLegends;
class TsymbolSetPage;
class TstyleItemEdit;
class Tstylesetrec;
class Ttab;

class Tstyleeditor : public TqvTabPage {
public:
    explicit Tstyleeditor(plat::Control* aowner);
    ~Tstyleeditor() override;

    Tstylesetrec* styleset() const { return fssr; }
    const std::string& caption() const { return fcaption; }
    void setSsr(Tstylesetrec* value);
    void setcap(const std::string& value);
    // Opens the style of that number in the "Edit style" tab.
    void edit(const std::string& id);
    void doClick(TObject* sender) override;
    void doReenter();

    Ttab *listT, *itemT, *symbolT, *rangeT, *legT;
    Tstylesetedit* listP;
    TstyleItemEdit* itemP;
    TrangeTabs* rangeP = nullptr;
    TstyleLegends* legendP = nullptr;
    TsymbolSetPage* symbolP = nullptr;
    TNotifyEvent onChanged;
    int binds = 0;  // the times the pages were bound to a set

protected:
    // The caption in navy in a white strip above the tabs.
    void Paint(plat::Canvas& canvas) override;

private:
    Tstylesetrec* fssr = nullptr;
    std::string fcaption;
};

class TstyleForm : public TqvDialogue {
public:
    explicit TstyleForm(const std::string& filename);
    ~TstyleForm() override;

    // The buttons' work, as a click runs it.
    void save();
    void cancel();
    void saveAs(const std::string& filename);

    TstyleStore store;
    Tstyleeditor* se;
    Tbutton* okBut;
    Tbutton* cancelBut;
    Tbutton* saveBut;
    int result = 0;  // 1 after "Save", 2 after "Cancel"
    std::function<void(Tstylesetrec& set, const std::string& filename)> onSaved;

private:
    class Tcontent;
    Tcontent* content;
};
