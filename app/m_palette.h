#pragma once
// The style palette (TstylePalette; Tpalette is the colour table): the floating panel of the
// map view that follows the tool. The drawing tools list one object type's styles, the edit
// tool has a tab per type, the picker tool adds the data tab (TPalData, rows TpalRec) whose
// values are dropped onto objects or filled from them. The decisions are m_paletteModel's;
// this is the thin panel over them.
//
// Rules:
// - Drags are the program's own (platform/drag_drop.h): the style list and selected data rows
//   start them; the list and the rows take objects dragged from the map view.
// - The objects it holds (dragGob, lastGob) and its chosen layer are given out only while the
//   map still holds their layer and array unchanged; otherwise they are forgotten (a removed
//   chosen layer reads as the live layer).
// - Texts in their groups: captions "edit", tabs, "Layer", "Live layer" and the row captions
//   "general".
#include <memory>
#include <vector>

#include "app/m_paletteModel.h"
#include "app/m_titleDrag.h"
#include "controls/i_vscroll.h"
#include "foundation/i_base_control.h"

class TcheckBox;
class TcomboBox;
class Tedit;
class Tgob;
class TgobArray;
class Tlayer;
class Tmap;
class Tmemo;
class TpickStyle;
class Tproject;
class Tstylesetrec;
class Ttab;
class Ttabs;
namespace plat {
class DropTarget;
}

// One data row: check box, edit and, in the caption row, the multi-line editor.
class TpalRec : public TqvControl {
public:
    TpalRec(plat::Control* owner, const TpalRow& row, bool memoOpen);
    ~TpalRec() override;
    // The row's state into and out of the model's row.
    void pull(TpalRow& row) const;
    void push(const TpalRow& row);
    void setMemoOpen(bool open);
    // Whether the control is the row or one of its own.
    bool holds(const plat::Control* c) const;

    TcheckBox* check;
    Tedit* e;
    Tmemo* memo = nullptr;  // caption row only
    int findex;
    bool fsel = false;
    bool fmemoOpen = false;
    std::string name;
    plat::Rect plusBox;
    TNotifyEvent onChangeSize;
    // Press on a selected row: its drag; a drop of a map object on it: load it.
    std::function<void(TpalRec& row)> onStartDrag;
    std::function<bool()> acceptsObject;
    std::function<void()> onObjectDropped;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void layoutChildren();
    std::vector<std::unique_ptr<plat::DropTarget>> drops_;
    bool syncing_ = false;
};

class TPalData : public TVscrollControl {
public:
    explicit TPalData(plat::Control* owner);
    // Rows for the layer's one file, the live layer (layer none) or no columns (several files).
    void setLay(Tlayer* layer, TgobArray* live);
    void load(const Tgob& g);
    // Rows dropped on an object; the chosen layer marked changed.
    void apply(Tgob& g);
    // An object dropped on another (source none: nothing).
    void apply(const Tgob* source, Tgob& target);
    void clear();
    // The row (or one of its controls) behind the control; none for others.
    TpalRec* recordOf(const plat::Control* c) const;
    void relayout();

    Tlayer* flay = nullptr;
    TpalRows model;
    std::vector<TpalRec*> fields;
    int fheight = 2;
    bool memoOpen = false;
    TNotifyEvent onChangesize;
    std::function<void(TpalRec& row)> onStartDrag;
    std::function<bool()> acceptsObject;
    std::function<void()> onObjectDropped;

private:
    void pull();
    void push();
    void rowSized();
};

class TstylePalette : public TqvControl {
public:
    explicit TstylePalette(plat::Control* owner);
    ~TstylePalette() override;

    void setTool(int tool);
    void setSsr(Tstylesetrec* set);
    // The layer chosen (none: the live layer); the held objects are dropped.
    void setLay(Tlayer* layer);
    void setProj(Tproject* project);
    // The map whose layers are listed (the project's, or the map view's).
    void setMap(Tmap* map);
    Tmap* map() const { return fmap; }
    void Refresh();

    // The chosen layer while the map still holds it; none (the live layer) otherwise.
    Tlayer* layer();
    // Held objects, checked against the map (none once their array changed).
    Tgob* dragGob();
    Tgob* lastGob();
    // The object dragged from the map view, of the live layer or a layer's drawing.
    void setDragGob(Tgob* g, TgobArray* array);

    int selectedTab() const;
    bool dataTabSelected() const { return selectedTab() == paletteTab::data; }
    void selectTab(int tab);
    int listObType() const;
    int chosenStyle() const;
    bool isListSource(const plat::Control* c) const;
    bool isRecordSource(const plat::Control* c) const;
    // Starts the drag of the list's chosen style (the list does on a press and move).
    bool startListDrag();
    // The data page's apply forms for the map view's drops: the rows onto the target, and
    // the dragged object's values (lastGob's when dropped on itself) onto it.
    void applyRows(Tgob& target);
    void applyDragged(Tgob& target);
    // The live layer's last object takes the list's style (a right click on the list).
    bool rightClickList();
    std::vector<Tlayer*> chooserLayers() const { return chooser_; }

    int ftool = 0;
    int h0, h1 = 0, h2 = 0, maxheight;
    TtitleDrag titleDrag;
    Tstylesetrec* fssr = nullptr;
    Tproject* fproj = nullptr;
    Ttabs* tabs;
    TcomboBox* layBox;
    TPalData* dataPage;
    TpickStyle* list;
    bool showing = false;
    bool cursorInList = false;
    TNotifyEvent onHide, onSelect;
    // The editing controller's polygon mode (1 add); add when unset.
    std::function<int()> polygonMode;
    // The live layer redrawn after a right click on the list gave its last object a style.
    std::function<void()> onLiveChanged;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    // Selects the tab (none: the selected one) and rebuilds its list once.
    void showTab(Ttab* tab);
    void refreshList(int tab);
    void doResize(bool force);
    void fitHeight();
    void chooserClicked();
    std::vector<const TgobArray*> aliveArrays() const;
    void listDropped();

    Tmap* fmap = nullptr;
    Tlayer* flay_ = nullptr;
    TheldGob drag_, last_;
    std::vector<Tlayer*> chooser_;  // entry i + 1's layer
    std::unique_ptr<plat::DropTarget> listDrops_;
    bool listPressed_ = false;
    int pressX_ = 0, pressY_ = 0;
};
