#pragma once
// The live-layer data rule page (TliveRulePage) over TliveRuleState: the columns of the
// current project's live layer, the rule of the chosen column for one operation, and the
// value controls of that rule. Every layout binds it to the current live layer again; a
// re-entry refills the columns.
#include "settings_ui/p_liveRuleState.h"
#include "settings_ui/p_prefPage.h"

class TcheckBox;
class TcomboBox;
class TdateBox;
class Tedit;
class TlistBox;

class TliveRulePage : public TprefPage {
public:
    // opType: 1 cut, 2 join, 4 new polygon, 5 new line, 6 new point.
    TliveRulePage(plat::Control* aowner, int opType);
    int naturalHeight() const { return os_gp(state.naturalHeight()); }

    TliveRuleState state;
    TlistBox* dataBox;
    TcomboBox* ruleBox;
    Tedit *numEdit, *valueEdit;
    TcheckBox *roundBox, *smallBox, *yesBox;
    TdateBox* dateBox;

protected:
    void layout() override;

private:
    static int os_gp(int pixels);
    void bindLive();
    void refill();
    void sync();
    bool syncing_ = false;
};
