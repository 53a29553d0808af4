#pragma once
// The live-layer editing option pages over their state (p_liveOpts): the display options,
// the captions after a cut and a join, the style after a join, the captions of new objects,
// the join's tabs and the "Editing options" tab page. Each page keeps its own store on the
// preference list it was given (none: the global preferences).
#include <array>
#include <memory>

#include "controls/i_forms.h"
#include "settings_ui/p_liveOpts.h"
#include "settings_ui/p_prefPage.h"

class TcheckBox;
class TcomboBox;
class Tedit;
class ToptionBox;
class TliveRulePage;
class TlistBox;
class Tlayer;
class Tproject;

class TliveOptEditPage : public TprefPage {
public:
    TliveOptEditPage(plat::Control* aowner, TStringList* prefer);
    // Binds the page to the project: its preference list, and its vector drawing layers in
    // the list "Vector layers to snap to" (hidden without a project, disabled while empty),
    // whose ticks are the layers' snap-to flags.
    void setProj(Tproject* value);
    Tproject* project() const { return fproject; }
    ToptStore store;
    std::vector<TcheckBox*> boxes;  // in the order of editOptionKeys()
    TlistBox* layerBox;

protected:
    void layout() override;

private:
    void readBoxes();
    Tproject* fproject = nullptr;
    std::vector<Tlayer*> layers_;  // the list's items
};

class TliveOptCutCapPage : public TprefPage {
public:
    TliveOptCutCapPage(plat::Control* aowner, TStringList* prefer);
    int naturalHeight() const;
    ToptStore store;
    TcutCaptionState state;
    std::array<TcheckBox*, 5> options{};
    Tedit* fixedE;

protected:
    void layout() override;

private:
    void sync();
};

class TliveJoinCap : public TprefPage {
public:
    TliveJoinCap(plat::Control* aowner, TStringList* prefer);
    int naturalHeight() const;
    ToptStore store;
    TjoinCaptionState state;
    TcomboBox* ruleBox;
    Tedit* valueedit;

protected:
    void layout() override;

private:
    void sync();
};

class TliveJoinStyle : public TprefPage {
public:
    TliveJoinStyle(plat::Control* aowner, TStringList* prefer);
    ToptStore store;
    TjoinStyleState state;
    ToptionBox* optBox;

protected:
    void layout() override;
};

class TliveOptNewCapPage : public TprefPage {
public:
    TliveOptNewCapPage(plat::Control* aowner, TStringList* prefer, int obType);
    int naturalHeight() const;
    ToptStore store;
    TnewCaptionState state;
    TcheckBox* numBox;
    TcomboBox *sep1Box, *sep2box;
    Tedit *prefixE, *suffixE, *numE;

protected:
    void layout() override;
};

class TliveOptJoinTabs : public TqvTabPage {
public:
    TliveOptJoinTabs(plat::Control* aowner, TStringList* prefer);
    void doClick(TObject* sender) override;
    TliveJoinStyle* styleP;
    TliveJoinCap* capP;
    TliveRulePage* ruleP;
};

class TliveOptPage : public TqvTabPage {
public:
    TliveOptPage(plat::Control* aowner, TStringList* prefer);
    void doClick(TObject* sender) override;
    TliveOptEditPage* editP;
    TliveOptJoinTabs* joinP;
};
