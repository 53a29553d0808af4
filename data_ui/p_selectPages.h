#pragma once
// The selection pages over the state of p_selectState and p_selectLive:
// - TselectPage2, the live layer's "Select" page: its style link's criteria with Add, Edit,
//   Delete and Clear all, every change re-selecting the live layer's objects at once; the
//   selection's summary and its "Save as CSV".
// - TselectPage, by style (option 0: a check list of the styles of the layer's objects with
//   their counts) or by criteria (option 1: a criteria list with Add, Edit and Delete); it
//   changes criteria and raises onChange, selecting nothing itself.
// - TselectTabs, the record panel's "Select" tab: a "Select by Style" and a "Select by
//   Criteria" page, "Clear selection criteria" and "Select all"; with criteria of the
//   owner's own (criteria) every change raises onSelection.
// Criteria are edited in the criterion page (p_criterionPage), one Add or Edit at a time; a
// cancelled page leaves criteria and selection as they were.
#include <memory>
#include <string>

#include "controls/i_forms.h"
#include "data_ui/p_selectState.h"
#include "foundation/i_base_control.h"

class TQVbutton;
class Tcriteria;
class Tcriterion;
class Tlayer;
class TlistBox;
class Tlivelayer;
class Tmemo;
class TsaveFileButton;
class TstyleLink;
class Ttab;

class TselectPage2 : public TqvControl {
public:
    explicit TselectPage2(plat::Control* aowner);
    Tlivelayer* livelayer() const { return flive; }
    void setLive(Tlivelayer* value);
    // The page shown again: the link followed, the summary, CSV button and actT's caption.
    void doReenter(TObject* sender);
    void doClick(TObject* sender);

    Tcriteria* crit = nullptr;
    TstyleLink* styleLink = nullptr;
    Ttab* actT = nullptr;  // the host's "Actions" tab; its caption follows the selection
    TNotifyEvent onChange;

    TQVbutton* addBut;
    TQVbutton* editBut;
    TQVbutton* delBut;
    TQVbutton* clearBut;
    TlistBox* critBox;
    Tmemo* summaryBox;
    TsaveFileButton* csvBut;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void setLink(TstyleLink* link);
    void apply();
    // The criterion page over the live layer; the criterion edited, or a new one on OK.
    bool editCriterion(TQVbutton& below, Tcriterion* editing);

    Tlivelayer* flive = nullptr;
};

class TselectPage : public TqvControl {
public:
    static constexpr int byStyle = 0, byCriteria = 1;
    TselectPage(plat::Control* aowner, int option);
    Tlivelayer* livelayer() const { return flive; }
    void setLive(Tlivelayer* value);
    Tlayer* layer() const { return flayer; }
    void setLay(Tlayer* value);
    void doClick(TObject* sender);
    // Unticks every style (option 0): the caption reads "(None)".
    void deselectStyles();

    const int option;
    Ttab* tab = nullptr;
    Tcriteria* crit = nullptr;
    Tcriteria* crit2 = nullptr;
    TstyleLink* styleLink = nullptr;
    TselStyleChoice styles;
    TNotifyEvent onChange;

    TQVbutton* allBut = nullptr;  // option 0: "Select all styles in selection"
    TlistBox* styleBox = nullptr;
    TQVbutton* addBut = nullptr;  // option 1
    TQVbutton* editBut = nullptr;
    TQVbutton* delBut = nullptr;
    TlistBox* critBox = nullptr;

protected:
    void Resize() override;

private:
    void setLink(TstyleLink* link);
    void refreshTab();
    void stylesClicked();
    void showStyles();
    bool editCriterion(TQVbutton& below, Tcriterion* editing);
    void changed();
    int manualHits() const;

    Tlivelayer* flive = nullptr;
    Tlayer* flayer = nullptr;
};

class TselectTabs : public TqvTabPage {
public:
    explicit TselectTabs(plat::Control* aowner);
    Tlivelayer* livelayer() const { return flive; }
    void setLive(Tlivelayer* value);
    Tlayer* layer() const { return flayer; }
    void setLay(Tlayer* value);
    // The owner's criteria (crit2), used in place of the style link's.
    void setCriteria(Tcriteria* value) { crit2 = value; }
    void doClick(TObject* sender) override;

    TstyleLink* styleLink = nullptr;
    Tcriteria* crit = nullptr;
    Tcriteria* crit2 = nullptr;
    Ttab* styleT;
    Ttab* attT;
    TQVbutton* clearBut;
    TQVbutton* allBut;
    TselectPage* styleP;
    TselectPage* attP;
    TNotifyEvent onSelection;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void bind();
    void doChange(TObject* sender);
    void clearSelection();
    void selectAll();
    int manualHits() const;

    Tlivelayer* flive = nullptr;
    Tlayer* flayer = nullptr;
};
