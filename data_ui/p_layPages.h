#pragma once
// The layer data page's "External data link" tab (TlayLinkPage: the database menu, the
// linked table's tables and fields, the attribute table's fields, the link drawn between the
// chosen two) and its "Click options" tab (TlayMousePage: what a click with the Data tool on
// the layer's objects does). Both serve a layer or the live layer; their lists and rules are
// p_layLinkState's and p_layClickState's.
#include <memory>
#include <string>

#include "data_ui/p_layClickState.h"
#include "data_ui/p_layLinkState.h"
#include "foundation/i_base_control.h"

class TcomboBox;
class TdataTable;
class Tedit;
class Tlayer;
class Tlivelayer;
class TlistBox;
class TPopUpMenu;
class TQVbutton;

class TlayLinkPage : public TqvControl {
public:
    explicit TlayLinkPage(plat::Control* aowner);
    ~TlayLinkPage() override;
    void setLay(Tlayer* value);
    void setLive(Tlivelayer* value);
    Tlayer* layer() const { return flay; }
    Tlivelayer* liveLayer() const { return flive; }
    // Fills the lists from the link.
    void ReEnter();
    // The database menu's item: clear, load a recent file, pick a server database or browse.
    void menuItemClicked(const TlinkMenuItem& item);

    TdataTable* inPage = nullptr;  // the attribute table, set by the layer data page
    TQVbutton* chooseBut;
    TcomboBox* tableBox;
    TlistBox* fieldBox;
    TlistBox* intFieldBox;
    std::unique_ptr<TPopUpMenu> menu;
    int gutter;
    TlinkState state;
    TNotifyEvent onchanged;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void bind();
    void showLists();
    void popMenu();
    void load(const std::string& name);
    void changed();
    Tlayer* flay = nullptr;
    Tlivelayer* flive = nullptr;
    bool syncing = false;
};

class TlayMousePage : public TqvControl {
public:
    explicit TlayMousePage(plat::Control* aowner);
    void setLay(Tlayer* value);
    void setLive(Tlivelayer* value);
    // Rebuilds the page from the layer's click values.
    void reenter();

    TcomboBox* hitBox;
    TcomboBox* accessBox;  // no Access forms here: always disabled
    TlistBox* fieldBox;
    Tedit* prefixEdit;
    TclickState state;
    TNotifyEvent onChanged;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void showState();
    void changed();
    Tlayer* flay = nullptr;
    Tlivelayer* flive = nullptr;
    bool syncing = false;
};
