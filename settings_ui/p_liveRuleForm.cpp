/*
 * Builds the settings page for editing one live-layer data rule and keeps its controls in step
 * with a state object. Events from the controls go into the state, which changes the rule set, and
 * sync then writes the state's values back into the controls. Typing in the two edits skips that
 * last step. Binding to the current layer is separate from rebuilding the column list, so refill
 * has to bind first, then let the state rebuild its columns, then show them.
 */
#include "settings_ui/p_liveRuleForm.h"

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_pickdate.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "foundation/i_date.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"

int TliveRulePage::os_gp(int pixels) { return os->gp(pixels); }

TliveRulePage::TliveRulePage(plat::Control* aowner, int opType) : TprefPage(aowner), state(opType, *units) {
    dataBox = new TlistBox(this);
    dataBox->onClick = [this](TObject*) {
        state.chooseColumn(dataBox->itemIndex());
        sync();
    };
    caption(dataBox, os->wd("project", "Data fields"), Side::top);
    ruleBox = combo({}, [this](int i) {
        // The row is a position in offered(), not a rule code: when the offered codes are 0, 7, 8
        // and 10, row 2 means code 8.
        if (i >= 0 && i < static_cast<int>(state.offered().size())) state.chooseRule(state.offered()[static_cast<std::size_t>(i)]);
        sync();
    });
    caption(ruleBox, os->wd("project", "Rule"), Side::top);
    valueEdit = edit([this](const std::string& t) {
        // No sync follows, as it would rewrite the edit during typing. The syncing_ test stops
        // text written by sync itself from being stored as if the user had typed it.
        if (!syncing_) state.typeText(t);
    });
    caption(valueEdit, os->wd("project", "Fixed value"), Side::top);
    numEdit = edit([this](const std::string& t) {
        if (!syncing_) state.typeNumber(t);
    });
    caption(numEdit, os->wd("project", "Fixed value"), Side::top);
    caption(numEdit, "", Side::right);
    yesBox = box(os->wd("project", "Set default value to \"yes\""), [this](bool on) {
        state.tickYes(on);
        sync();
    });
    dateBox = new TdateBox(this);
    dateBox->onChange = [this](TObject*) {
        if (syncing_) return;
        state.chooseDate(TdateMan::SQLdatestampDT(dateBox->date()));
        sync();
    };
    roundBox = box(os->wd("project", "Round down fractions"), [this](bool on) {
        state.setRoundDown(on);
        sync();
    });
    smallBox = box(os->wd("project", "Do not apply rule to the largest polygon"), [this](bool on) {
        state.setNotLargest(on);
        sync();
    });
    onReenter = [this](TObject*) { refill(); };
    bindLive();
    sync();
}

// Both pointers come from the same layer in one step, so the state never pairs one layer with
// another's rules. Without a project, map or live layer both are null.
void TliveRulePage::bindLive() {
    Tlivelayer* live = project && project->fmap ? project->fmap->liveLayer.get() : nullptr;
    state.setLive(live, live ? live->rules.get() : nullptr);
}

void TliveRulePage::refill() {
    bindLive();
    state.reenter();
    std::vector<std::string> names;
    for (const TruleColumn& c : state.columns()) names.push_back(c.name);
    dataBox->setItems(names);
    sync();
}

void TliveRulePage::sync() {
    syncing_ = true;
    if (dataBox->itemIndex() != state.column()) dataBox->setItemIndex(state.column());
    std::vector<std::string> rules;
    int chosen = -1;
    for (std::size_t i = 0; i < state.offered().size(); ++i) {
        rules.push_back(state.ruleText(state.offered()[i]));
        if (state.offered()[i] == state.rule()) chosen = static_cast<int>(i);
    }
    ruleBox->setItems(rules);
    ruleBox->setItemIndex(chosen);
    ruleBox->setEnabled(state.ruleEnabled());
    ruleBox->setVisible(state.ruleVisible());
    valueEdit->setVisible(state.textVisible());
    valueEdit->settext(state.textValue());
    valueEdit->setenabled(state.textEnabled());
    numEdit->setVisible(state.numberVisible());
    // A focused edit keeps the user's own text, such as a half-typed number.
    if (numEdit->gettext() != state.numberValue() && !numEdit->focused()) numEdit->settext(state.numberValue());
    numEdit->setenabled(state.numberEnabled());
    setCaptionText(numEdit, os->wd("project", state.numberCaption()), Side::top);
    setCaptionText(numEdit, state.unitCaption(), Side::right);
    yesBox->setVisible(state.yesVisible());
    yesBox->setchecked(state.yesTicked());
    yesBox->setEnabled(state.yesEnabled());
    dateBox->setVisible(state.dateVisible());
    // dateValue is empty until a column has first been chosen, so it is parsed just while a date
    // column is shown.
    if (state.dateVisible()) dateBox->setDate(dateman->SQLtimeDT(state.dateValue()));
    dateBox->setEnabled(state.dateEnabled());
    roundBox->setVisible(state.roundVisible());
    roundBox->setEnabled(state.roundEnabled());
    roundBox->setchecked(state.roundTicked());
    smallBox->setVisible(state.notLargestVisible());
    smallBox->setchecked(state.notLargestTicked());
    syncing_ = false;
    invalidate();
}

void TliveRulePage::layout() {
    bindLive();
    const int w = width() - os->gp(8), left = os->gp(4);
    dataBox->setBounds(left, os->gp(18), w, os->gp(90));
    int y = os->gp(18) + os->gp(106);
    ruleBox->setBounds(left, y, w, os->gp(20));
    y += os->gp(36);
    // The value controls share one row because the column's type decides which one shows. Before
    // scaling, the list ends at 18 + 90 = 108, the rule box starts at 124 and this row at 160,
    // which leaves room for the top captions.
    valueEdit->setBounds(left, y, w, os->gp(20));
    numEdit->setBounds(left, y, os->gp(80), os->gp(20));
    yesBox->setBounds(left, y, w, os->gp(16));
    dateBox->setBounds(left, y - os->gp(4), os->gp(160), os->gp(28));
    roundBox->setBounds(left, y += os->gp(24), w, os->gp(16));
    smallBox->setBounds(left, y += os->gp(24), w, os->gp(16));
}
