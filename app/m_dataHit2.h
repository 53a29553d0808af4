#pragma once
// The data-hit box (TdataHit2): the floating panel of the map view that answers a click of
// the data tool. It takes the objects hit in the map's click layer, or without one the live
// layer's selection, and acts by the layer's click option: 1 to 3 list the hits, one row
// each, the current one drawn red on the map and the others aqua; 4 (a database form) is not
// available here; 5 starts a program, 6 opens an address, 7 a linked file, folder or project.
// The decisions are m_dataHitRules' and m_clickValue's.
//
// Rules:
// - A program named by a click value starts only with the user's consent for the project and
//   the program, with its arguments as a list: no shell reads it.
// - The hits belong to their arrays: before every use they are checked, and dropped with the
//   panel hidden when their layer or an array changed (TdataHits::stale).
// - The size is written to "data box width" and "data box height" after each resize by the
//   mouse, and read when the panel is made.
// - For the options that list the hits, the record panel (TdataEntry) under the rows shows
//   the current hit's attributes; an edit there marks the hit's layer changed. Its Select tab
//   selects the live layer's objects (the editing selection follows); an action done on its
//   Actions tab hides the box, whose hits it changed; the actions not built say so.
// - Made as a child of the map view, it binds the view's data-hit calls (TmapViewPanels) and
//   is freed with the view.
#include <functional>
#include <memory>
#include <string>

#include "app/m_clickValue.h"
#include "app/m_dataHitRules.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class TMapPanel2;
class Tbutton;
class TdataEntry;
class TgobArray;
class Tgob;
class Tlayer;
class Tview;
namespace plat {
class Canvas;
class DelayTimer;
}  // namespace plat

class TdataHit2 : public TqvControl {
public:
    explicit TdataHit2(TMapPanel2& view);
    ~TdataHit2() override;

    // Finds and takes the hits under xy (the click layer's, else the live selection's); their
    // number. Earlier hits replaced by none are redrawn away 200 ms later, as on clearing.
    int getHits(Tview& view, int hitchoice, const Txyvalues& xy);
    // Acts on the hits by the click option.
    void show();
    // Hidden, with the hits cleared; nothing while hidden.
    void hide();
    void clearHits();
    // The hits onto the canvas of the view: the others aqua, the current one red.
    void DrawCurrent(Tview& view, plat::Canvas& canvas);
    void setCurrent(int row);

    // The natural height: title, rows and buttons.
    int naturalHeight() const;
    // The data tool's click on the map view: the hits taken and acted on, or the panel hidden.
    void dataClick();

    TdataHits hits;
    Tlayer* layer = nullptr;  // the click layer of the hits; none for the live layer's
    int clickOption = 1;
    std::string clickvalue;
    std::string caption;
    Tbutton* livebut = nullptr;  // "Copy to live layer"
    Tbutton* cutBut = nullptr;   // "Cut live layer polygons with line"
    TdataEntry* entry = nullptr;  // the record panel under the rows: a record a hit
    int h0 = 18, minwidth = 200, minheight = 100;
    dataBox::Part hit = dataBox::none;
    bool dragging = false;
    int downx = 0, downy = 0;
    TlaunchConsent consent;
    // The File actions' load of a project file.
    std::function<void(const std::string& file)> onLoadProject;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    // getHits without the redraw: the earlier hits dropped, the new ones taken.
    int takeHits(Tview& view, int hitchoice, const Txyvalues& xy);
    // The arrays the hits were taken from as they are now; empty when the layer went.
    TdataHits::Tarrays arraysNow() const;
    // Drops hits whose layer or arrays changed; true when they were dropped.
    bool dropStale();
    void doResize();
    void mouseDown(int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(int x, int y);
    void placeButtons();
    // The record panel bound to the hits' objects (a view layer of them), or emptied.
    void showRecords();
    void clearRecords();
    // The record panel's selection became the editing selection, redrawn.
    void liveSelectionChanged();
    void copyToLive();
    void cutWithLine();
    void launch();
    void openAddress();
    void openLinkedFile();
    std::string projectDir() const;
    std::string projectName() const;
    int rowHeight() const;
    int rowsTop() const { return h0 + 2; }

    TMapPanel2& view_;
    std::unique_ptr<plat::DelayTimer> redrawTimer_;  // 200 ms after clearing
    std::unique_ptr<TgobArray> shown_;               // views the hits' objects, owning none
    dataBox::Tsize dragStart_;
    int preferredHeight_ = 0;  // stored, or last chosen with the mouse
    int pressX_ = 0, pressY_ = 0;
};
