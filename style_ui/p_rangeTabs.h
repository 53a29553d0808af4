#pragma once
// The style editor's "Ranges" tab (TrangeTabs): the tabs "Ranges" (the list of the set's
// ranges with "New range", "Delete range" and "Copy range", TrangePage), "Edit" (the band
// editor, TrPage) and "Range legend" (the legend's settings with a preview and "Save image",
// TrLegPage, made on the first click of its tab), over one TrangeListState.
//
// Rules:
// - The list's range object is the one the band editor and the legend page change; every
//   change is written into its record and fires onChanged.
// - The "Edit" and "Range legend" tabs are greyed while no range is chosen; "Edit" carries
//   the chosen range's name.
// - The range legend's preview pans by dragging with the left button: the picture follows
//   the pointer, and the release moves the view by the distance dragged. A range that cannot
//   be loaded is reported as "set range".
#include <string>

#include "controls/i_forms.h"
#include "foundation/i_base_control.h"
#include "style_ui/p_rangeLegend.h"
#include "style_ui/p_rangeList.h"

class Tbutton;
class TcheckBox;
class Tedit;
class TFontPickEx;
class TlistBox;
class TpreviewBox;
class TrPage;
class TsaveFileButton;
class Tstylesetrec;
class Ttab;

class TrangePage : public TqvControl {
public:
    explicit TrangePage(plat::Control* aowner);
    // The rows and the commands as the state has them.
    void showState();

    TrangeListState state;
    TlistBox* lb;
    Tbutton *newbut, *delBut, *copybut;
    Ttab *editTab = nullptr, *legendTab = nullptr;  // not owned

protected:
    void Resize() override;
};

class TrLegPage : public TqvControl {
public:
    explicit TrLegPage(plat::Control* aowner);
    ~TrLegPage() override;
    void setRange(TcolourRange* range, Tstylerec* sr);
    // Saves the legend at 300 dpi; false (reported) when it cannot be written.
    bool saveImage(const std::string& filename);

    TrangeLegendState state;
    TpreviewBox* preview;
    TFontPickEx *fp, *fpsmall;
    Tedit *nameEdit, *unitEdit, *widEdit, *heiEdit, *marginEdit, *colWidEdit;
    TcheckBox* terrainBox;
    TsaveFileButton* saveBut;
    TNotifyEvent onChanged;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void attachPreview();
    void loadRange(TcolourRange* range, Tstylerec* sr);
    void sizePreview();
    void enableControls();
    bool loading_ = false;
    int downx = 0, downy = 0;  // where the left button went down on the preview
    bool panning = false;
};

class TrangeTabs : public TqvTabPage {
public:
    explicit TrangeTabs(plat::Control* aowner);
    void setStyleSet(Tstylesetrec* value);
    void doClick(TObject* sender) override;

    Ttab *dataT, *editT, *legendT;
    TrangePage* dataP;
    TrPage* editP;
    TrLegPage* legP = nullptr;
    TNotifyEvent onChanged;
};
