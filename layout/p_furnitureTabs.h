#pragma once
// The furniture edit dialog's content (TfurnitureTabs): a tabbed page of the property pages
// that suit one page item's type, ending with the panel and size pages, sized for its
// selected page, and frees them with itself; it runs the dialog's Export and Import buttons
// of maps and legends without closing the dialog, and fills the pages again after an
// import. A tab whose page is still to come shows an empty page.
//
// Tfurniture::edit (the modal dialog over an item) and Tfurniture::getNewType (the menu of
// new item types) are defined with it.
#include <vector>

#include "controls/i_forms.h"
#include "foundation/i_base_types.h"
#include "layout/p_furnitureTabTable.h"

class TfurnitureEdit;
class TpageItem;
class TQVdlg;
class Ttab;

class TfurnitureTabs : public TqvTabPage {
public:
    // 450 × 400 design pixels.
    explicit TfurnitureTabs(plat::Control* aowner);
    ~TfurnitureTabs() override;

    // The dialog's pre-show event: the Yes and Retry buttons stop closing it and run the
    // export and import; the item's tabs are added and the page sized for the first.
    void doPreShow(TObject* sender);
    // A tab sizes the page for its page; the Yes and Retry buttons export and import.
    void doClick(TObject* sender) override;
    // The page a tab carries.
    TfurniturePage pageOf(const Ttab* tab) const;

    TpageItem* item = nullptr;       // not owned
    TQVdlg* fdlg = nullptr;          // the hosting dialog, not owned
    TfurnitureEdit* state = nullptr; // the dialog's state, not owned

private:
    struct Tmade {
        Ttab* tab;
        TfurniturePage page;
    };
    void addTabs();
    void fitTo(const Ttab* tab);
    // Runs the file picker on the item's definition file, then exports or imports it.
    void pickDefinition(bool exporting);
    std::vector<Tmade> made_;
};
