#pragma once
// The style editor's "Legends" tab (TstyleLegends): the tabs "Style legends" (the set's
// legend definitions with "New legend", "Delete legend" and "Copy legend", TlegPage), "Edit"
// (the legend editor, TlegEditPage) and "Preview" (the drawn legend with "Save image",
// TlegPreview), each page made on the first click of its tab.
//
// Rules:
// - The list's legend object is the one the editor and the preview show; every change is
//   saved into its record and fires onChanged.
// - The "Edit" and "Preview" tabs are greyed while no legend is chosen and carry the chosen
//   legend's name.
#include <string>

#include "controls/i_forms.h"
#include "foundation/i_base_control.h"
#include "style_ui/p_legendEdit.h"
#include "style_ui/p_legendList.h"

class Tbutton;
class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TFontPickEx;
class TlistBox;
class Tmemo;
class TpreviewBox;
class TsaveFileButton;
class Tstylesetrec;
class Ttab;

class TlegPage : public TqvControl {
public:
    explicit TlegPage(plat::Control* aowner);
    void showState();

    TlegendListState state;
    TlistBox* listBox;
    Tbutton *newBut, *delBut, *copyBut;
    Ttab *editTab = nullptr, *previewTab = nullptr;  // not owned
    std::function<void()> onChosen;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    std::vector<TlegendEntrySize> sizes;
    int maxwid = 0;
};

class TlegEditPage : public TqvControl {
public:
    explicit TlegEditPage(plat::Control* aowner);
    // The state's legend into the controls.
    void showLegend();

    TlegendEditState state;
    Tedit *nameedit, *titleEdit, *widedit, *patchedit, *marginEdit;
    Tmemo *captionEdit, *subCaptionEdit;
    TcomboBox* colBox;
    TlistBox* lb;
    TcheckBox *colLinesBox, *centreBox;
    Tbutton *newBut, *delBut, *upBut, *downBut;
    TcolourButton* colBut;
    TFontPickEx *fp, *fpsmall;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void showItems();
    void updateButtons();
    void newItem();
    bool loading_ = false;
};

class TlegPreview : public TqvControl {
public:
    explicit TlegPreview(plat::Control* aowner);
    ~TlegPreview() override;
    // Measures the legend and sizes the preview's image to it.
    void RefreshSize();
    // Saves the legend at 300 dpi; false (reported) when it cannot be written.
    bool saveImage(const std::string& filename);

    Tlegend* legend = nullptr;   // the list's
    Tstylesetrec* ssr = nullptr;
    TpreviewBox* preview;
    TsaveFileButton* saveBut;
    double w = 0, h = 0;  // the measured size in millimetres

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
};

class TstyleLegends : public TqvTabPage {
public:
    explicit TstyleLegends(plat::Control* aowner);
    void setssr(Tstylesetrec* value);
    void reenter();
    void doClick(TObject* sender) override;

    Ttab *legTab, *editTab, *PreviewTab;
    TlegPage* lp = nullptr;
    TlegEditPage* ep = nullptr;
    TlegPreview* pp = nullptr;
    TNotifyEvent onChanged;

private:
    void bindEditor();
    Tstylesetrec* fssr = nullptr;
};
