#pragma once
// The style-picking controls: TstyleNum (the dialog that renumbers one style), TpickStyle
// (the style chooser: number and name filters over a number list beside the style items),
// TlistStyle (an owner-drawn list of styles that moves and deletes them in the set),
// TcomboStyle (a combo box of styles or of colour ranges) and TmenuStyle (a pop-up menu of
// styles with their previews). What they list and change is decided in p_styleCtrl_state;
// the items are drawn and measured by renderMan, which must exist before a TcomboStyle or a
// filled TpickStyle (TlistStyle makes it).
//
// Events: TpickStyle fires onSelect on a click on a style item, onChange after every click,
// filter edit or selection (not the options box), onChangeheight when the options box is
// switched, onRightClick after a right click on a style item; TlistStyle fires onChange after
// every move or delete; TcomboStyle fires onClick after the user chose (selected() is then the
// record); TmenuStyle reports the chosen record by styleRec().
#include <memory>
#include <string>
#include <vector>

#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_menu.h"
#include "foundation/i_base_control.h"
#include "raster/p_styleCtrl_state.h"

class TcheckBox;
class TQVdlg;
class Tedit;
class Tstylerec;
class Tstylesetrec;
namespace plat {
class Bitmap;
}

class TstyleNum : public TqvControl {
public:
    explicit TstyleNum(plat::Control* owner);
    ~TstyleNum() override;
    // Shows the dialog; true when the record was renumbered. False at once without a set.
    bool change(Tstylerec& sr);

    Tedit* edit;
    TQVdlg* dlg = nullptr;  // while shown
    TstyleNumber state;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void checkEdit();
};

class TpickStyle : public TqvControl {
public:
    explicit TpickStyle(plat::Control* owner);
    ~TpickStyle() override;

    Tstylesetrec* ssr() const { return state.ssr; }
    // A new set: name filter and choice cleared, withOptions from the preferences, refilled
    // when a kind is set.
    void setSsr(Tstylesetrec* value);
    int obType() const { return state.obType; }
    void setObType(int value);
    // The chosen number; 0 when none.
    int getNum() const;
    void setNum(int n);
    // The chosen style's name; empty when none.
    std::string getName() const;
    // Selects the first style of that name (the first style when none has it) as a click.
    void setName(const std::string& name);
    int naturalHeight() const;
    // The modal "Choose style" dialog placed by the screen box; true on OK.
    bool execute(const plat::Rect& box);
    // Refills the lists from the set and the filters.
    void refill();

    TlistBox* numList;
    TlistBox* list;
    Tedit* edit;      // the number filter
    Tedit* nameEdit;  // the name filter
    TcheckBox* optbox;
    TQVdlg* dlg = nullptr;  // while execute runs
    bool withNone = false;
    TNotifyEvent onChange, onReturn, onSelect, onChangeheight, onRightClick;
    TstyleChoice state;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void doLayout();
    void optionsSwitched();
    void rowClicked(TlistBox& from, TlistBox& other, bool styleItem);
    void numberRightClicked(int x, int y);
    void drawNumber(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);

    int fnum = -1;
    std::string fname;
    bool syncing_ = false;
};

class TlistStyle : public TlistBox {
public:
    explicit TlistStyle(plat::Control* owner);
    // Refills from the set with the filters; selList's keys are selected.
    void populate();
    // Refills and selects the style of that key (the first item when absent).
    void setUid(const std::string& key);
    const std::string& uid() const { return fuid; }
    void moveup(int index);
    void moveDown(int index);
    void deleteItem(int index);
    void deleteSelection();

    TNotifyEvent onChange;
    TstyleListModel model;
    std::vector<std::string> selList;  // keys shown selected
    TColor colour = -1;

private:
    void show();
    void markSelected();
    void drawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);

    std::string fuid;
};

class TcomboStyle : public TcomboBox {
public:
    explicit TcomboStyle(plat::Control* owner);
    // Refills and selects the style of that key (the first entry when absent).
    void setUid(const std::string& key);
    const std::string& uid() const { return fuid; }
    // Refills and selects the first entry.
    void load();
    // Selects the first entry whose record has that name; the selection stays when none has.
    void setStyleName(const std::string& name);
    // The chosen entry's record; none for entries without one.
    Tstylerec* selected() const { return fselected; }
    // Item height = height, then placed.
    void placeAt(int left, int top, int width, int height);

    TNotifyEvent onClick;
    Tstylesetrec* ssr = nullptr;
    int obType = 0;
    std::string noneStr;
    bool asrange = false;
    bool withNumbers = false;
    TColor colour = -1;

private:
    void refill();
    void selectRecord(const Tstylerec* rec);
    void drawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);

    std::string fuid;
    Tstylerec* fselected = nullptr;
};

class TmenuStyle : public TQVmenu {
public:
    static constexpr int kNone = -1;
    explicit TmenuStyle(plat::Control* owner);
    ~TmenuStyle() override;
    // Builds the menu of the set's styles of obType, "none" first.
    void setUid(const std::string& key);
    const std::string& uid() const { return fuid; }
    // The chosen entry's record; none for "none" or without a choice.
    Tstylerec* styleRec() const;
    // Whether the entry (its key, or "none") is the set's current style of the kind.
    bool isCurrent(int entry) const;

    Tstylesetrec* ssr = nullptr;
    int obType = 0;

private:
    void makeNonePreview();
    const plat::Bitmap* previewOf(int entry) const;
    void drawEntry(plat::Canvas& canvas, int entry, const plat::Rect& rect, bool highlit);

    std::string fuid;
    std::unique_ptr<plat::Bitmap> previewbm_;
};
