/*
 * Translates preference strings into the options the pages show, and back. Each state class parses
 * its keys once, in its constructor, from wherever the store reads them; its setters change the
 * member first and then write, which fires onChanged. The states keep a reference to the store, so
 * it must outlive them, and they do not notice a later setPrefer() or a write made elsewhere.
 */
#include "settings_ui/p_liveOpts.h"

#include "foundation/i_base_os.h"
#include "project/p_preferences.h"
#include "settings_ui/p_prefKeys.h"

std::string ToptStore::read(const std::string& key, const std::string& Default) const {
    // Read even when the list has the key, because it is also the fallback handed to ReadS.
    const std::string global = prefs_.read(key, Default);
    if (!prefer_ || Tos::IndexOfKey(prefer_, key) < 0) return global;
    return Tos::Trim(Tos::ReadS(prefer_, key, global));
}

void ToptStore::write(const std::string& key, const std::string& value) {
    if (prefer_)
        Tos::WriteS(prefer_, key, value);
    else
        prefs_.write(key, value);
    // Values are not compared, so writing the same one again also notifies.
    if (onChanged) onChanged();
}

const std::vector<const char*>& editOptionKeys() {
    // These texts are the stored keys themselves; rewording one cuts it off from its saved value.
    static const std::vector<const char*> keys = {
        "Make background pale", "Highlight objects with blue dots", "Highlight vertices",
        "Make sounds on cut, snap, and delete", "Show centre of view",
        "Preserve data field definitions when clearing live layer"};
    return keys;
}

namespace {
constexpr const char* kCutKey = "cut caption";
constexpr const char* kJoinKey = "join caption";
constexpr const char* kJoinStyleKey = "join style";
// The index is the option number, in step with captions(), so the fifth entry must stay at kFixed.
constexpr const char* kCutValues[] = {"no change", "empty", "largest", "as new", "fixed:"};
}  // namespace

// --- cut caption ---

TcutCaptionState::TcutCaptionState(ToptStore& store) : store_(store) {
    const std::string v = store_.read(kCutKey, prefDefault(kCutKey));
    // Everything after the first colon is the text, so "fixed:a:b" gives "a:b".
    if (v.rfind("fixed:", 0) == 0) {
        option_ = kFixed;
        fixed_ = v.substr(v.find(':') + 1);
        return;
    }
    for (int i = 0; i < kFixed; ++i)
        if (v == kCutValues[i]) option_ = i;
}

const std::array<const char*, 5>& TcutCaptionState::captions() {
    static const std::array<const char*, 5> c = {"No change", "Blank caption",
                                                 "Largest polygon inherits caption, others are blank",
                                                 "Largest polygon inherits caption, others as new", "Fixed value"};
    return c;
}

void TcutCaptionState::choose(int option) {
    if (option < 0 || option > kFixed) return;
    option_ = option;
    // Only option 4 stores the text. Choosing option 2 writes plain "largest"; the text stays in
    // fixed_ for switching back, but a state built anew from that value starts without it.
    store_.write(kCutKey, option == kFixed ? "fixed:" + fixed_ : kCutValues[option]);
}

void TcutCaptionState::setFixedText(const std::string& text) {
    fixed_ = text;
    if (option_ == kFixed) store_.write(kCutKey, "fixed:" + fixed_);
}

// --- join caption ---

TjoinCaptionState::TjoinCaptionState(ToptStore& store) : store_(store) {
    const std::string v = store_.read(kJoinKey, prefDefault(kJoinKey));
    // "empty" reads as rule 7 with no text, and "sum:-" as rule 3 with the separator "-".
    // "largest" and unknown values match no branch and keep the initial 13.
    if (v == "empty") rule_ = 7;
    if (v.rfind("fixed:", 0) == 0) {
        rule_ = 7;
        fixed_ = v.substr(6);
    } else if (v.rfind("sum:", 0) == 0) {
        rule_ = 3;
        separator_ = v.substr(4);
    } else if (v == "first") {
        rule_ = 12;
    }
}

const std::array<std::pair<int, const char*>, 4>& TjoinCaptionState::rules() {
    static const std::array<std::pair<int, const char*>, 4> r = {{{7, "Use a fixed value"},
                                                                   {3, "Add caption of smallest polygon to largest"},
                                                                   {12, "Use caption of first clicked polygon"},
                                                                   {13, "Use caption of the largest polygon"}}};
    return r;
}

void TjoinCaptionState::choose(int rule) {
    for (const auto& r : rules())
        if (r.first == rule) {
            rule_ = rule;
            store();
        }
}

// Rules 12 and 13 take no text: the argument is dropped and the rule's value is written again.
void TjoinCaptionState::setEditText(const std::string& text) {
    if (rule_ == 3) separator_ = text;
    if (rule_ == 7) fixed_ = text;
    store();
}

void TjoinCaptionState::store() {
    switch (rule_) {
        case 3: store_.write(kJoinKey, "sum:" + separator_); break;
        case 7: store_.write(kJoinKey, "fixed:" + fixed_); break;
        case 12: store_.write(kJoinKey, "first"); break;
        default: store_.write(kJoinKey, "largest"); break;
    }
}

// --- join style ---

TjoinStyleState::TjoinStyleState(ToptStore& store) : store_(store) {
    choice_ = store_.read(kJoinStyleKey, prefDefault(kJoinStyleKey)) == "first" ? 12 : 13;
}

void TjoinStyleState::choose(int id) {
    if (id != 12 && id != 13) return;
    choice_ = id;
    store_.write(kJoinStyleKey, id == 12 ? "first" : "largest");
}

// --- captions of new objects ---

const std::array<TseparatorItem, 7>& separatorItems() {
    // Each id must equal its position, since separatorIndex() returns the id as a combo index and
    // chooseSeparator() uses that index as a position. What is stored is the name, not the
    // character, so a space survives the trimming in ToptStore::read().
    static const std::array<TseparatorItem, 7> items = {{{0, "none", "", "none", ""},
                                                         {1, "space", "", "space", " "},
                                                         {2, "dash", " -", "dash", "-"},
                                                         {3, "colon", " :", "colon", ":"},
                                                         {4, "dot", " .", "dot", "."},
                                                         {5, "comma", " ,", "comma", ","},
                                                         {6, "underscore", " _", "underscore", "_"}}};
    return items;
}

namespace {
// Kept in the order of Field, which indexes it: type 2 with the field number gives "line caption
// number".
constexpr const char* kNewSuffixes[] = {" caption prefix", " caption prefix separator", " caption numbers",
                                        " caption number", " caption suffix separator", " caption suffix"};
}  // namespace

std::string TnewCaptionState::typeName(int obType) {
    switch (obType) {
        case 6: return "polygon";
        case 2: return "line";
        case 20: return "text";
        // Type 1 lands here, as does any code not named above.
        default: return "point";
    }
}

TnewCaptionState::TnewCaptionState(ToptStore& store, int obType) : store_(store), type_(typeName(obType)) {
    for (int f = prefix; f <= suffix; ++f) text_[f] = store_.read(key(Field(f)), prefDefault(key(Field(f))));
}

std::string TnewCaptionState::key(Field f) const { return type_ + kNewSuffixes[f]; }

int TnewCaptionState::separatorIndex(Field f) const {
    for (const TseparatorItem& item : separatorItems())
        if (text_[f] == item.name) return item.id;
    // Only the item shown falls back to "space"; text_ keeps the unknown name until a choice
    // replaces it.
    return 1;
}

void TnewCaptionState::setText(Field f, const std::string& value) {
    text_[f] = value;
    store_.write(key(f), value);
}

void TnewCaptionState::chooseSeparator(Field f, int index) {
    if (index < 0 || index >= static_cast<int>(separatorItems().size())) return;
    setText(f, separatorItems()[static_cast<std::size_t>(index)].name);
}

// --- islands ---

namespace {
constexpr const char* kDiscardKey = "Discard the contents of a new hole";
constexpr const char* kAsNewKey = "Treat an island as a new polygon";
}  // namespace

TislandState::TislandState(ToptStore& store)
    : store_(store), discard_(store.readB(kDiscardKey, false)), asNew_(store.readB(kAsNewKey, false)) {}

// asNew_ is left as it is: with both on, choice() gives 1, and turning this one off gives 2, so
// the earlier tick counts again.
void TislandState::setDiscard(bool on) {
    discard_ = on;
    store_.write(kDiscardKey, yesNo(on));
}

void TislandState::setAsNew(bool on) {
    asNew_ = on;
    store_.write(kAsNewKey, yesNo(on));
}
