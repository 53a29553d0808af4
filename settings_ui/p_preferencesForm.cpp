/*
 * Assembles the settings window from nested tab pages and ties them to one TprefDialog state, from
 * which the pages for new projects take their records. The constructor builds all pages up front,
 * with tab events held off, and connects the handler afterwards. From then on a tab click sets the
 * window's height and lets the chosen page refresh itself through reenter. Closing hides the
 * window and reports it, while saving is left to a separate shutDown call.
 */
#include "settings_ui/p_preferencesForm.h"

#include "controls/i_Edit.h"
#include "controls/i_tabs.h"
#include "foundation/i_base_os.h"
#include "platform/desktop.h"
#include "project/p_preferences.h"
#include "settings_ui/p_generalPage.h"
#include "settings_ui/p_liveOptForms.h"
#include "settings_ui/p_prefPages.h"
#include "style_ui/p_stylebox.h"

TnewTabs::TnewTabs(plat::Control* aowner) : TqvTabPage(aowner) {
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});  // the first tab selects itself while added
    styleP = new Tstyleeditor(tabs);
    styleT = add(os->wd("edit", "Default styles"));
    styleT->setPage(styleP);
    editP = new TliveOptPage(tabs, nullptr);
    editT = add(os->wd("edit", "Editing options"));
    editT->setPage(editP);
    unitP = new TUnitTabs(tabs);
    unitT = add(os->wd("edit", "Units"));
    unitT->setPage(unitP);
    layoutP = new TLayoutPage(tabs);
    layOutT = add(os->wd("layout", "Layout"));
    layOutT->setPage(layoutP);
}

// Whichever inner tab is clicked, the whole page is re-entered.
void TnewTabs::doClick(TObject*) { reenter(); }

TpreferencesForm::TpreferencesForm(TQVini& ini, TgeneralHooks hooks)
    : TqvDialogue(nullptr), state(*preferences, ini, os->appDataDir()) {
    setCaption(os->wd("general", "Preferences"));
    tabs = new Ttabs(this);
    {
        // The inner block ends the hold on onTab before the real handler is assigned below; inside
        // it, that handler would be replaced when the former value is put back.
        const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
        startP = new TGeneralPage(tabs, std::move(hooks));
        startT = tabs->add(os->wd("edit", "General"));
        startT->setPage(startP);
        newP = new TnewTabs(tabs);
        newT = tabs->add(os->wd("edit", "New project options"));
        newT->setPage(newP);
        newP->title = os->wd("prefer", "These settings apply to new projects, not the current project nor other existing projects");
        // These are addresses inside state, a member of this form, so the pages must not be used
        // beyond the form's life.
        newP->unitP->bind(&state.units(), &state.pp());
        newP->unitP->onProjection = [this](TObject*) { state.projectionChanged(); };
        newP->layoutP->setIni(&state.ini());
        newP->styleP->setSsr(&state.ssr());
        newP->styleP->setcap(os->wd("edit", "Default styles"));
        serverP = new TserverPage(tabs, state.ini());
        serverT = tabs->add(os->wd("data", "Data servers"));
        serverT->setPage(serverP);
        langP = new TlanguagePage(tabs);
        langT = tabs->add(os->wd("edit", "Language"));
        langT->setPage(langP);
    }
    tabs->onTab = [this](TObject* s) { doClick(s); };
    setWin(tabs);
    const int screenHeight = plat::screenRect().height();
    // On a screen 1080 high at a scale of 1 the top is 480, so even the tallest tab, 516, ends at
    // 996. On a screen lower than 600 the top stays at 0.
    setBounds(os->gp(100), std::max(0, screenHeight - os->gp(600)), os->gp(640), os->gp(350));
}

TpreferencesForm::~TpreferencesForm() = default;

void TpreferencesForm::doClick(TObject* sender) {
    // Letting just the four tabs through is what makes the static_cast to Ttab below valid.
    if (sender != startT && sender != newT && sender != serverT && sender != langT) return;
    const TprefDialog::Tab tab = sender == newT ? TprefDialog::newProject : TprefDialog::general;
    const plat::Rect b = boundsRect();
    // Only the height changes; the place and width the user gave the window are kept.
    setBounds(b.left, b.top, b.width(), os->gp(TprefDialog::heightFor(tab)));
    if (auto* page = dynamic_cast<TqvControl*>(static_cast<Ttab*>(sender)->page())) page->reenter();
}

void TpreferencesForm::Closing() {
    // Hidden only: the pages live as long as the form.
    TqvForm::Closing();
    // Reported after the base has done its closing, and only if a listener is set.
    if (onHidden) onHidden(this);
}
