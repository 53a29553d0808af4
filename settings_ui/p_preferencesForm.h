#pragma once
// The Preferences window (TpreferencesForm): a non-modal dialogue of four tabs, "General",
// "New project options", "Data servers" and "Language", round the program's preference store
// and the dialog's state for new projects (TprefDialog). The main window makes it once, shows
// it from File › "Preferences" and frees it at its close; the close box only hides it.
//
// Rules:
// - "New project options" makes the window 516 scaled pixels high, every other tab 350.
// - Its "Default styles" tab is the style set editor over the default style set of new
//   projects, which shutDown saves.
// - shutDown writes the units, the projection and the default style set.
#include <memory>

#include "controls/i_forms.h"
#include "settings_ui/p_generalState.h"
#include "settings_ui/p_prefDialog.h"

class TGeneralPage;
class TlanguagePage;
class TLayoutPage;
class TliveOptPage;
class TserverPage;
class Tstyleeditor;
class Ttab;
class Ttabs;
class TUnitTabs;

class TnewTabs : public TqvTabPage {
public:
    explicit TnewTabs(plat::Control* aowner);
    void doClick(TObject* sender) override;
    Tstyleeditor* styleP;
    TliveOptPage* editP;
    TUnitTabs* unitP;
    TLayoutPage* layoutP;
    Ttab *styleT, *editT, *unitT, *layOutT;
};

class TpreferencesForm : public TqvDialogue {
public:
    TpreferencesForm(TQVini& ini, TgeneralHooks hooks);
    ~TpreferencesForm() override;

    void doClick(TObject* sender);
    bool shutDown() { return state.shutDown(); }

    TprefDialog state;
    Ttabs* tabs;
    Ttab *startT, *newT, *serverT, *langT;
    TGeneralPage* startP;
    TnewTabs* newP;
    TserverPage* serverP;
    TlanguagePage* langP;
    TNotifyEvent onHidden;  // the close box hid the window

protected:
    void Closing() override;
};
