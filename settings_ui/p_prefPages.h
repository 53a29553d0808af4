#pragma once
// The Preferences dialog's other pages over their state: the displayed units (TunitsPage) and
// the units tab page with the projection (TUnitTabs), the data servers (TserverPage), the
// language files (TlanguagePage) and the page template of new projects (TLayoutPage, with
// the template drawn below its button).
#include <array>
#include <memory>
#include <vector>

#include "controls/i_forms.h"
#include "settings_ui/p_languageState.h"
#include "settings_ui/p_layoutState.h"
#include "settings_ui/p_prefPage.h"
#include "settings_ui/p_serverState.h"
#include "settings_ui/p_unitsState.h"

class TcheckBox;
class TcomboBox;
class Tedit;
class Tmemo;
class TlistBox;
class TopenFileButton;
class TsaveFileButton;
class TprojPanel;
class TProjParams;
class TPagePreview;
namespace plat {
class Bitmap;
}
class TunitsRec;
class Tproject;

class TunitsPage : public TprefPage {
public:
    explicit TunitsPage(plat::Control* aowner);
    // isProjectMap: the record is the current project map's, shown in the display units at once.
    void setUnits(TunitsRec* rec, bool isProjectMap = false);
    TunitsState state;
    std::vector<TcomboBox*> rows;  // in the order of unitsRows()

protected:
    void layout() override;
};

class TUnitTabs : public TqvTabPage {
public:
    explicit TUnitTabs(plat::Control* aowner);
    void doClick(TObject* sender) override;
    // The dialog's own records: the projection panel edits pp.
    void bind(TunitsRec* rec, TProjParams* pp);
    // The project's map units, shown in the display units at once, and its coordinate
    // system's projection in the panel, enabled.
    void setProj(Tproject* value);
    Tproject* project() const { return fproject; }
    TprojPanel* LatLongP;
    TunitsPage* unitP;
    TNotifyEvent onProjection;

private:
    Tproject* fproject = nullptr;
};

class TserverPage : public TprefPage {
public:
    // The settings store holds section "servers".
    TserverPage(plat::Control* aowner, TQVini& ini);
    TserverState state;
    std::array<Tedit*, TserverState::kFields> edits{};  // none for the box and the memo
    TcheckBox* authBox;
    Tmemo* msConnectEdit;

protected:
    void layout() override;

private:
    void load();
    void enable();
    bool loading_ = false;
};

class TlanguagePage : public TprefPage {
public:
    explicit TlanguagePage(plat::Control* aowner);
    TlanguageState state;
    TlistBox* listBox;
    TopenFileButton* openBut;
    TsaveFileButton* saveBut;

protected:
    void layout() override;

private:
    void fill();
    bool filled_ = false;
};

class TLayoutPage : public TprefPage {
public:
    explicit TLayoutPage(plat::Control* aowner);
    ~TLayoutPage() override;
    void setIni(TQVini* ini);
    // 16 scaled pixels in from the sides and the bottom, 60 from the top.
    plat::Rect previewBox() const;
    TlayoutState state;
    TopenFileButton* chooseBut;
    std::unique_ptr<plat::Bitmap> bm;  // the preview as last drawn; none without a template
    std::unique_ptr<TPagePreview> pp;

protected:
    void layout() override;
    void Paint(plat::Canvas& canvas) override;

private:
    // The template loaded into the preview and drawn into bm (none drawn in a box of 100
    // pixels or less either way).
    void loadPreview();
    void redrawPreview();
};
