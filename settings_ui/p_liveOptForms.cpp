/*
 * Builds the editing option pages out of check boxes, combos and edits, and passes what the user
 * does to the store, directly or through a state object. A page reads its values while it is
 * built; after that the controls call the state and, where one choice affects other controls,
 * sync() copies the state back to them. The snap-to list is different: its ticks go straight to
 * the layers. setProj() moves only the display options to another preference list, while the other
 * pages keep the one given at construction.
 */
#include "settings_ui/p_liveOptForms.h"

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_listbox.h"
#include "controls/i_optionbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "settings_ui/p_liveRuleForm.h"
#include "settings_ui/p_prefKeys.h"

namespace {
constexpr int kEditDelay = 1500;
}  // namespace

// ---------------------------------------------------------------- display options

TliveOptEditPage::TliveOptEditPage(plat::Control* aowner, TStringList* prefer)
    : TprefPage(aowner), store(*preferences, prefer) {
    // The key is both the stored key and the term to translate. The captured pointer stays valid
    // because the keys are string literals.
    for (const char* key : editOptionKeys())
        boxes.push_back(box(os->wd("prefer", key), [this, key](bool on) { store.write(key, on ? "yes" : "no"); }));
    readBoxes();
    layerBox = new TlistBox(this);
    layerBox->setcheckList(true);
    layerBox->setVisible(false);
    layerBox->onClick = [this](TObject*) {
        // Each click copies every tick, so item i must stand for layers_[i]; setProj() fills both
        // in the same order.
        for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i]->snapTo = layerBox->selected(static_cast<int>(i));
    };
    caption(layerBox, os->wd("prefer", "Vector layers to snap to"), Side::top);
}

// Relies on boxes having the order of editOptionKeys(). A value other than "yes" shows as
// unticked.
void TliveOptEditPage::readBoxes() {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const char* key = editOptionKeys()[i];
        boxes[i]->setchecked(store.read(key, prefDefault(key)) == "yes");
    }
}

// Keeps plain pointers to the project, its layers and its preference list, so call it again when
// vector layers are added or removed, and with null before the project goes away. Null also
// switches the store to the global preferences, whatever list the constructor was given.
void TliveOptEditPage::setProj(Tproject* value) {
    fproject = value;
    layers_.clear();
    std::vector<std::string> names;
    Tmap* map = fproject ? fproject->fmap : nullptr;
    for (int i = 0; map && i < map->getcount(); ++i)
        if (Tlayer* layer = map->getitem(i); layer->fileType == 1) {
            layers_.push_back(layer);
            names.push_back(layer->name);
        }
    layerBox->setItems(names);
    for (std::size_t i = 0; i < layers_.size(); ++i) layerBox->setSelected(static_cast<int>(i), layers_[i]->snapTo);
    layerBox->setVisible(fproject != nullptr);
    layerBox->setEnabled(!layers_.empty());
    // The store must change lists before the boxes are read again, or they would show the previous
    // project's values.
    store.setPrefer(fproject ? &fproject->prefer : nullptr);
    readBoxes();
    layout();
    invalidate();
}

void TliveOptEditPage::layout() {
    int y = os->gp(8);
    for (TcheckBox* b : boxes) {
        b->setBounds(os->gp(50), y, width() - os->gp(60), os->gp(16));
        y += os->gp(20);
    }
    y += os->gp(50);
    const int natural = layerBox->NaturalHeight();
    // The list gets its natural height, cut to the room left but never below 40. In unscaled units
    // the six boxes put y at 8 + 6 * 20 + 50 = 178. A page 400 high leaves 400 - 178 - 8 = 214, so
    // a natural height of 300 becomes 214; a page 200 high leaves 14, so the minimum of 40
    // applies.
    const int h = std::max(os->gp(40), std::min(natural, height() - y - os->gp(8)));
    layerBox->setBounds(os->gp(50), y, std::max(os->gp(40), width() - os->gp(50) - os->gp(16)), h);
}

// ---------------------------------------------------------------- cut caption

TliveOptCutCapPage::TliveOptCutCapPage(plat::Control* aowner, TStringList* prefer)
    : TprefPage(aowner), store(*preferences, prefer), state(store) {
    // The loop index is at once the option number, the caption's place and the box's place. The
    // state already reads through the store while it is initialised, so the class must declare
    // store before state.
    for (std::size_t i = 0; i < options.size(); ++i)
        options[i] = box(
            os->wd("prefer", TcutCaptionState::captions()[i]),
            [this, i](bool) {
                // The box's own new value is ignored: sync() sets all five from the state, so
                // clicking the ticked one leaves it ticked.
                state.choose(static_cast<int>(i));
                sync();
            },
            true);
    fixedE = edit([this](const std::string& t) { state.setFixedText(t); });
    fixedE->settext(state.fixedText());
    caption(fixedE, os->wd("prefer", "Fixed value"));
    sync();
}

// In unscaled units the edit ends at 8 + 5 * 20 + 20 = 128, which leaves 12 below it.
int TliveOptCutCapPage::naturalHeight() const { return os->gp(140); }

void TliveOptCutCapPage::sync() {
    for (std::size_t i = 0; i < options.size(); ++i) options[i]->setchecked(state.option() == static_cast<int>(i));
    fixedE->setenabled(state.editEnabled());
    invalidate();
}

void TliveOptCutCapPage::layout() {
    int y = os->gp(8);
    for (TcheckBox* b : options) {
        b->setBounds(os->gp(50), y, width() - os->gp(54), os->gp(16));
        y += os->gp(20);
    }
    const int left = os->gp(150);  // its caption on its left
    fixedE->setBounds(left, y, std::max(os->gp(40), width() - left - os->gp(8)), os->gp(20));
}

// ---------------------------------------------------------------- join caption

TliveJoinCap::TliveJoinCap(plat::Control* aowner, TStringList* prefer)
    : TprefPage(aowner), store(*preferences, prefer), state(store) {
    std::vector<std::string> items;
    for (const auto& r : TjoinCaptionState::rules()) items.push_back(os->wd("data rules", r.second));
    ruleBox = combo(items, [this](int i) {
        // The combo gives a position but the state wants a rule code: position 2 becomes code 12.
        if (i >= 0 && i < 4) state.choose(TjoinCaptionState::rules()[static_cast<std::size_t>(i)].first);
        sync();
    });
    caption(ruleBox, os->wd("project", "Caption rule"), Side::top);
    // No sync() here, as it would set the text of the very edit being typed in.
    valueedit = edit([this](const std::string& t) { state.setEditText(t); });
    caption(valueedit, "");
    sync();
}

int TliveJoinCap::naturalHeight() const { return os->gp(88); }

// The one edit serves two texts: rule 3 fills it with the separator, rule 7 with the fixed text.
// Under 12 and 13 it is disabled and still shows the fixed text.
void TliveJoinCap::sync() {
    for (std::size_t i = 0; i < TjoinCaptionState::rules().size(); ++i)
        if (TjoinCaptionState::rules()[i].first == state.rule() && ruleBox->itemIndex() != static_cast<int>(i))
            ruleBox->setItemIndex(static_cast<int>(i));
    valueedit->settext(state.editText());
    valueedit->setenabled(state.editEnabled());
    setCaptionText(valueedit, os->wd("project", state.editCaption()));
}

void TliveJoinCap::layout() {
    ruleBox->setBounds(os->gp(4), os->gp(18), width() - os->gp(8), os->gp(20));
    const int left = os->gp(110);  // its caption on its left
    valueedit->setBounds(left, os->gp(18) + os->gp(36), std::max(os->gp(40), width() - left - os->gp(4)), os->gp(20));
}

// ---------------------------------------------------------------- join style

TliveJoinStyle::TliveJoinStyle(plat::Control* aowner, TStringList* prefer)
    : TprefPage(aowner), store(*preferences, prefer), state(store) {
    optBox = new ToptionBox(this);
    optBox->add(os->wd("live", "Use style of largest polygon"), 13);
    optBox->add(os->wd("live", "Use style of first clicked polygon"), 12);
    // Position 0 is id 13 and position 1 is id 12, so the order of the two add() calls must match
    // this line and the click handler.
    optBox->setIndex(state.choice() == 12 ? 1 : 0);
    optBox->onClick = [this](TObject*) { state.choose(optBox->itemIndex() == 1 ? 12 : 13); };
}

void TliveJoinStyle::layout() {
    optBox->setBounds(os->gp(4), os->gp(4), width() - os->gp(8), std::max(1, height() - os->gp(8)));
}

// ---------------------------------------------------------------- captions of new objects

TliveOptNewCapPage::TliveOptNewCapPage(plat::Control* aowner, TStringList* prefer, int obType)
    : TprefPage(aowner), store(*preferences, prefer), state(store, obType) {
    using F = TnewCaptionState;
    std::vector<std::string> seps;
    for (const TseparatorItem& item : separatorItems()) seps.push_back(os->wd("edit", item.text) + item.shown);
    const auto textEdit = [this](F::Field f, const char* cap) {
        Tedit* e = edit([this, f](const std::string& t) { state.setText(f, t); }, kEditDelay);
        e->settext(state.text(f));
        caption(e, os->wd("prefer", cap));
        return e;
    };
    prefixE = textEdit(F::prefix, "prefix");
    sep1Box = combo(seps, [this](int i) { state.chooseSeparator(F::prefixSeparator, i); });
    sep1Box->setItemIndex(state.separatorIndex(F::prefixSeparator));
    caption(sep1Box, os->wd("prefer", "separator"));
    // Unticking only disables the number's edit; the number itself stays in the state and the
    // store.
    numBox = box(os->wd("prefer", "apply a serial number"), [this](bool on) {
        state.setNumbered(on);
        numE->setenabled(on);
    });
    numBox->setchecked(state.numbered());
    numE = textEdit(F::number, "next number");
    numE->setenabled(state.numbered());
    sep2box = combo(seps, [this](int i) { state.chooseSeparator(F::suffixSeparator, i); });
    sep2box->setItemIndex(state.separatorIndex(F::suffixSeparator));
    caption(sep2box, os->wd("prefer", "separator"));
    suffixE = textEdit(F::suffix, "suffix");
}

int TliveOptNewCapPage::naturalHeight() const { return os->gp(160); }

// y moves on inside the calls, so their order sets the rows. The unscaled tops are 12, 36, 60, 80,
// 104 and 128, and the last row ends at 148 of the natural 160.
void TliveOptNewCapPage::layout() {
    const int left = os->gp(100), step = os->gp(24), h = os->gp(20);
    int y = os->gp(12);
    prefixE->setBounds(left, y, width() - left - os->gp(4), h);
    sep1Box->setBounds(left, y += step, os->gp(80), h);
    numBox->setBounds(left, y += step, width() - left - os->gp(4), os->gp(16));
    numE->setBounds(left + os->gp(20), y += os->gp(20), os->gp(60), h);
    sep2box->setBounds(left, y += step, os->gp(80), h);
    suffixE->setBounds(left, y += step, width() - left - os->gp(4), h);
}

// ---------------------------------------------------------------- tab pages

TliveOptJoinTabs::TliveOptJoinTabs(plat::Control* aowner, TStringList* prefer) : TqvTabPage(aowner) {
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});  // the first tab selects itself while added
    styleP = new TliveJoinStyle(tabs, prefer);
    add(os->wd("live", "Style rule"))->setPage(styleP);
    capP = new TliveJoinCap(tabs, prefer);
    add(os->wd("live", "Caption rules"))->setPage(capP);
    // Unlike its two neighbours, the rule page is given no preference list.
    ruleP = new TliveRulePage(tabs, 2);
    add(os->wd("live", "Data rules"))->setPage(ruleP);
}

void TliveOptJoinTabs::doClick(TObject*) { reenter(); }

TliveOptPage::TliveOptPage(plat::Control* aowner, TStringList* prefer) : TqvTabPage(aowner) {
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});  // the first tab selects itself while added
    editP = new TliveOptEditPage(tabs, prefer);
    add(os->wd("live", "Editing"))->setPage(editP);
    joinP = new TliveOptJoinTabs(tabs, prefer);
    add(os->wd("live", "Join"))->setPage(joinP);
}

void TliveOptPage::doClick(TObject*) { reenter(); }
