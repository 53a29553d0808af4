#pragma once
// The editors the map view opens at the mouse: TMarkerEdit edits one temporary marker (its
// caption, colour and position, or deletes it) and TvertexEdit the live-layer vertices of the
// layer's hit list (their position, or deletes them); both offer the actions of
// p_vertexActions: construction lines and circles, snaps, and for vertices cutting and
// joining lines. TmarkerDlg chooses another marker.
//
// Actions change the layer and the markers at once, before the editor closes; OK and the
// delete button apply the typed position or the deletion, and closing otherwise keeps what
// the actions did. After every change onRedraw fires (the live layer's redraw).
#include <vector>

#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"

class TQVdlg;
class TcolourButton;
class Tedit;
class TgobArray;
class ThitList;
class TlistBox;

// The parts both editors share: the position edits, the action list and its dialogs.
class TpointEditor : public TqvControl {
public:
    TpointEditor(plat::Control* aowner, TgobArray& live);
    ~TpointEditor() override;

    double snap = 0;  // the default snap distance in metres
    double dx = 0, dy = 0;
    TgobArray& live;
    TNotifyEvent onRedraw;

    TQVdlg* dlg = nullptr;
    Tedit *xEdit = nullptr, *yEdit = nullptr;
    TlistBox* actBox = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
    // Shows the host with its corner at (x, y + 50), its Cancel hidden and its No button
    // captioned; the modal result.
    int showAt(int x, int y, const char* caption, const char* noCaption);
    // Lays the x and y edits out from a row and the action list at another, and the page
    // height to the list's bottom.
    void layoutRows(int firstRow, int actionRow);
    void showPosition();
    void redraw();
    // The circle and direction actions from (x, y); false for another action.
    bool drawAction(int action, double x, double y);
    // The snap distance asked for an action; false when cancelled.
    bool askSnap(int action, double& distance);
    virtual void loadPosition() = 0;
    virtual std::vector<int> actions() const = 0;
    virtual void act(int action) = 0;
    virtual void paintLabels(plat::Canvas& canvas) { (void)canvas; }

private:
    void doClick(TObject* sender);
    std::vector<int> actions_;
};

class TMarkerEdit : public TpointEditor {
public:
    TMarkerEdit(plat::Control* aowner, TgobArray& live, TgobArray& markers);
    ~TMarkerEdit() override;
    // True after OK (caption, colour and position stored) or "Delete marker".
    bool execute(int x, int y, int index);

    int index = -1;
    TgobArray& markers;
    Tedit* nameEdit = nullptr;
    TcolourButton* colBut = nullptr;

protected:
    void Resize() override;
    void loadPosition() override;
    std::vector<int> actions() const override;
    void act(int action) override;
    void paintLabels(plat::Canvas& canvas) override;
};

class TvertexEdit : public TpointEditor {
public:
    TvertexEdit(plat::Control* aowner, TgobArray& live);
    ~TvertexEdit() override;
    // True after OK (the vertices moved) or "Delete vertex".
    bool execute(int x, int y);

    ThitList& hits;  // the live layer's own

protected:
    void Resize() override;
    void loadPosition() override;
    std::vector<int> actions() const override;
    void act(int action) override;
};

class TmarkerDlg : public TqvControl {
public:
    TmarkerDlg(plat::Control* aowner, const TgobArray& markers);
    ~TmarkerDlg() override;
    // Centred, listing every marker but index; true on OK.
    bool execute(int index);

    int index = -1;
    int target = 0;  // the chosen marker; 0 until a row is clicked
    TQVdlg* dlg = nullptr;
    TlistBox* lb = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    const TgobArray& markers_;
    std::vector<int> rows_;
};
