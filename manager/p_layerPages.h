#pragma once
// Three pages of the layer set-up, each bound to one layer by setLay (null unbinds, leaving
// the controls as they were) and writing into it at once, marking the map changed: the
// Files page (TfilePage) with its chooser of the folder's files (TFileSel), the Mask page
// (TmaskPage) and the raster Style page (TbitStylePage).
//
// Rules:
// - "Change files" removes the files not chosen and loads the chosen ones the layer lacks
//   (TsetupRules::changeFiles); cancelled, or nothing chosen, the layer is untouched.
// - The mask's sliders and boxes, and the button's "clear" entry, are enabled exactly while
//   the mask names a file.
// - The Files page's list hints each file's full path while the mouse is over its row.
// - The raster controls follow the layer's bit depth (TsetupRules::raster).
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"

class TcheckBox;
class TcolourButton;
class TlistBox;
class Tlayer;
class TQVbutton;
class TQVdlg;
class TsliderLite;
class TvecOpenFileButton;

// The chooser of "Change files": the folder's files of the layer's type, the layer's own
// selected.
class TFileSel : public TqvControl {
public:
    TFileSel(plat::Control* aowner, const std::string& dir, int ftype);
    // Shows the chooser modally below the control; true when confirmed with OK.
    bool execute(plat::Control& below);
    // Fills the list from the folder and selects the names of shortfiles (done by execute).
    void fill();

    TlistBox* lb;
    std::string dir;
    int ftype;
    std::vector<std::string> shortfiles;  // the selection, in and out
    TQVdlg* dlg = nullptr;                // only during execute

protected:
    void Resize() override;
};

class TfilePage : public TqvControl {
public:
    explicit TfilePage(plat::Control* aowner);
    void setLay(Tlayer* layer);
    // "Change files" with the chooser's choice made: the change applied; false when nothing
    // was chosen (the layer untouched).
    bool changeFiles(const std::vector<std::string>& chosenNames);

    TlistBox* lb;
    TQVbutton* fileBut;
    // Runs the chooser; the default shows it modally (tests answer it).
    std::function<bool(TFileSel& chooser)> onChoose;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void choose();
    // The list's hint: the full path of the file under the mouse, none off the rows.
    void hintAt(int x, int y);
    Tlayer* flay = nullptr;
    int lastIndex = -1;  // the row under the mouse at the last hint
};

class TmaskPage : public TqvControl {
public:
    explicit TmaskPage(plat::Control* aowner);
    void setLay(Tlayer* layer);

    TvecOpenFileButton* chooseBut;
    TsliderLite *Inedit, *OutEdit;
    TcheckBox *ingrayBox, *outgrayBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void changed(TObject* sender);
    void enable(bool withFile);
    Tlayer* flay = nullptr;
    bool loading = false;
};

class TbitStylePage : public TqvControl {
public:
    explicit TbitStylePage(plat::Control* aowner);
    void setLay(Tlayer* layer);

    TcolourButton* colBut;
    TcheckBox *grayBox, *whiteBox, *mergeBox, *blackBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void changed(TObject* sender);
    void enable();
    Tlayer* flay = nullptr;
    bool loading = false;
};
