#pragma once
// The navigation buttons panel editor (TbuttonEdit): the modal page "Edit navigation buttons
// panel" on the map's button panel. It switches between buttons and an HTML page, chooses the
// page, its size and scroll bars, sets the panel's title, colour and corner, adds, renames,
// orders and deletes buttons, chooses the file a button launches, and imports or exports the
// panel's section. Its enabling, corners, texts and layout are TbuttonEditRules.
//
// Rules:
// - Every change but the page's size and scroll bars is made on the panel at once and stays
//   however the page closes; those two are taken on OK, when both sizes are at least 100.
// - The dialog has no Cancel button: it closes with OK or its close box; either way the
//   panel is laid out again and shown.
// - "Export" writes only a panel with buttons, into the file's "button panel" section, its
//   other sections kept.
#include <string>

#include "foundation/i_base_control.h"

class TbuttonPanel;
class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tbutton;
class Tedit;
class TlistBox;
class TopenFileButton;
class TsaveFileButton;
class TQVdlg;

class TbuttonEdit : public TqvControl {
public:
    TbuttonEdit(plat::Control* owner, TbuttonPanel& panel);
    ~TbuttonEdit() override;

    // Shown at the box's left and bottom; true when closed with OK.
    bool execute(const plat::Rect& box);
    // What the page does before it shows, and on closing with the dialog's result.
    void preShow();
    void finish(int result);

    // The buttons' commands: each a click's or a choice's effect on the panel.
    void setMode(bool buttons);
    void choosePage(const std::string& file);
    void chooseCorner(int index);
    void addButton();
    void deleteButton();
    void rename(const std::string& caption);
    void retitle(const std::string& title);
    void select(int index);
    void chooseFile(const std::string& file);
    void move(int by);
    void chooseColour(TColor colour);
    bool exportTo(const std::string& file);
    void importFrom(const std::string& file);

    TQVdlg* dlg = nullptr;
    TbuttonPanel& panel;
    TlistBox* listBox;
    TopenFileButton* importBut;
    TsaveFileButton* exportBut;
    TcolourButton* colourBut;
    Tbutton *addBut, *delBut, *upBut, *downBut;
    TcheckBox *htmlBox, *butBox, *scrollBox;
    TopenFileButton *fileBut, *htmlBut;
    TcomboBox* locBox;
    Tedit *titleEdit, *nameedit, *widedit, *heiedit;
    int current = -1;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void place();
    void enable();
    void fillList();
    void loadPanel();
    void drawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
};
