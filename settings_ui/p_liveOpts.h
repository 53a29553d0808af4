#pragma once
// The live-layer editing option pages' state: where their values go (ToptStore) and what each
// page shows and writes. The pages' forms (p_liveOptForms) show this state.
//
// Rules:
// - A store on a project's preference list reads the list first and the global preference as
//   fallback (which writes the default into the global store when it lacks the key); it
//   writes into the list only. A store without a list reads and writes the global
//   preferences. Values read are trimmed; every write fires onChanged.
// - A stored value outside a page's vocabulary shows as the page's fallback and is not
//   rewritten until the user chooses.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tpreferences;

class ToptStore {
public:
    ToptStore(Tpreferences& prefs, TStringList* prefer) : prefs_(prefs), prefer_(prefer) {}

    std::string read(const std::string& key, const std::string& Default) const;
    bool readB(const std::string& key, bool Default) const { return read(key, Default ? "yes" : "no") == "yes"; }
    void write(const std::string& key, const std::string& value);
    TStringList* prefer() const { return prefer_; }
    // Reads and writes another list from now on (none: the global preferences).
    void setPrefer(TStringList* prefer) { prefer_ = prefer; }

    std::function<void()> onChanged;

private:
    Tpreferences& prefs_;
    TStringList* prefer_;
};

// The editing display options: one check box a key, in the order the page shows them.
const std::vector<const char*>& editOptionKeys();

// Caption after a cut ("cut caption"): five options, the fifth with a fixed text.
class TcutCaptionState {
public:
    static constexpr int kFixed = 4;
    explicit TcutCaptionState(ToptStore& store);
    static const std::array<const char*, 5>& captions();
    int option() const { return option_; }  // -1: the stored value ticks none
    const std::string& fixedText() const { return fixed_; }
    bool editEnabled() const { return option_ == kFixed; }
    void choose(int option);
    void setFixedText(const std::string& text);

private:
    ToptStore& store_;
    int option_ = -1;
    std::string fixed_;
};

// Caption after a join ("join caption"): a rule code of the data rules (7, 3, 12, 13) with a
// fixed text (7) or separator (3).
class TjoinCaptionState {
public:
    explicit TjoinCaptionState(ToptStore& store);
    // The rule codes in the combo's order, with their texts (group "data rules").
    static const std::array<std::pair<int, const char*>, 4>& rules();
    int rule() const { return rule_; }
    // The edit's text: the fixed text for 7, the separator for 3.
    std::string editText() const { return rule_ == 3 ? separator_ : fixed_; }
    bool editEnabled() const { return rule_ == 3 || rule_ == 7; }
    const char* editCaption() const { return rule_ == 3 ? "Separator" : "Fixed value"; }
    void choose(int rule);
    void setEditText(const std::string& text);

private:
    void store();
    ToptStore& store_;
    int rule_ = 13;
    std::string fixed_, separator_;
};

// Style after a join ("join style"): 13 the largest polygon's, 12 the first clicked.
class TjoinStyleState {
public:
    explicit TjoinStyleState(ToptStore& store);
    int choice() const { return choice_; }
    void choose(int id);

private:
    ToptStore& store_;
    int choice_ = 13;
};

// Captions of new objects of a type (6 polygon, 2 line, 1 point, 20 text).
struct TseparatorItem {
    int id;
    const char* text;   // group "edit"
    const char* shown;  // after the text: " -" and so on
    const char* name;   // stored
    const char* character;
};
const std::array<TseparatorItem, 7>& separatorItems();

class TnewCaptionState {
public:
    enum Field { prefix, prefixSeparator, numbers, number, suffixSeparator, suffix };
    TnewCaptionState(ToptStore& store, int obType);
    static std::string typeName(int obType);
    std::string key(Field f) const;
    const std::string& text(Field f) const { return text_[f]; }
    bool numbered() const { return text_[numbers] == "yes"; }
    // The separator combos' item index from the stored name ("space" for anything else).
    int separatorIndex(Field f) const;
    void setText(Field f, const std::string& value);
    void setNumbered(bool on) { setText(numbers, on ? "yes" : "no"); }
    void chooseSeparator(Field f, int index);

private:
    ToptStore& store_;
    std::string type_;
    std::array<std::string, 6> text_;
};

// Island options: ticking the first disables the second.
class TislandState {
public:
    explicit TislandState(ToptStore& store);
    bool discard() const { return discard_; }
    bool asNew() const { return asNew_; }
    bool asNewEnabled() const { return !discard_; }
    void setDiscard(bool on);
    void setAsNew(bool on);
    // The editing controller's island choice: 1 discard, 2 treat as new polygon, else 0.
    int choice() const { return discard_ ? 1 : asNew_ ? 2 : 0; }

private:
    ToptStore& store_;
    bool discard_ = false, asNew_ = false;
};
