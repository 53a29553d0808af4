#pragma once
// The "Style list" tab (Tstylesetedit): the controls over TstyleListState — the style rows,
// each drawn with its preview (p_styleRows), with their number list beside them coloured by
// kind, the kind, sort and search options, the command buttons with the "New style" menu,
// renumbering by a right click, and the import and export menus. Exactly one row selected
// loads its style into the item editor; a double click (as the window system tells it) or a
// Shift click that leaves one row selected opens the "Edit style" tab.
#include <functional>
#include <string>

#include "controls/i_listbox.h"
#include "foundation/i_base_control.h"
#include "style_ui/p_styleListState.h"

class Tbutton;
class TcheckBox;
class Tedit;
class TstyleItemEdit;
class Ttab;

class Tstylesetedit : public TqvControl {
public:
    explicit Tstylesetedit(plat::Control* aowner);
    ~Tstylesetedit() override;

    void setSSR(Tstylesetrec* value);
    // The rows again from the set, the selection kept.
    void refill();
    // Shows the name as the "Edit style" tab's caption.
    void changeName(const std::string& name);
    // Selects the style of that number and opens the "Edit style" tab.
    void edit(const std::string& id);
    // Runs a command of the page as its button, box or menu entry would.
    void newStyle(int obType);
    void newCopy();
    void renumber(int row);
    // The rows and the commands as the state has them.
    void showState();

    TstyleListState state;
    TstyleItemEdit* item = nullptr;  // the "Edit style" page, not owned
    Ttab* itemtab = nullptr;         // its tab, not owned
    std::function<void()> onOpenItem;  // select the "Edit style" tab
    TNotifyEvent onChanged;

    TlistBox* list;
    TlistBox* numList;
    Tedit* findEdit;
    Tedit* numEdit;
    Tbutton *newBut, *delbut, *copybut, *cutBut, *pasteBut, *upBut, *downBut, *importBut, *exportBut;
    TcheckBox *polyBox, *lineBox, *pointBox, *textBox, *alphaBox, *typeBox, *catBox, *findBox;
    bool withOptions = false;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void WndProc(plat::Message& message) override;

private:
    void rowsClicked(TlistBox& from);
    void doubleClicked(TlistBox& rows);
    void selectionChanged();
    void showRows();
    void pickImport();
    void pickExport();
    // A choice of styles from a file (or the default style set), or an older style file.
    void importChosen(bool fromFile);
    void importOlder(const std::string& file);
    bool syncing_ = false;
};
