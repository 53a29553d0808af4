/*
 * Turns the click values of a borrowed target into two lists, fields and options, with a chosen
 * entry in each, and writes the user's choices straight back through the target's pointers.
 * reenter must run first, and again whenever the target, the columns or the linked fields change,
 * because the lists are copies. The option shown decides the captions and whether the prefix is
 * visible. Without a bound target the setters do nothing.
 */
#include "data_ui/p_layClickState.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "vector/i_Data_columns.h"

namespace {

constexpr const char* kExternal = "external:";

struct ToptionRow {
    int option;
    const char* text;
    bool needsFields;
};

// In the order listed; option 4 (an Access form) has no row: nothing here runs Access.
const ToptionRow kOptions[] = {
    {1, "display attribute data (default)", false},
    {7, "open a file (e.g. document,image,video)", true},
    {5, "launch external application", true},
    {6, "open web page", true},
};

}  // namespace

// Only a leading prefix counts: "external:road" gives "road" in the linked table, while a text
// shorter than the prefix compares unequal and stays a column name.
TclickField readClickField(const std::string& stored) {
    const std::string prefix = kExternal;
    if (stored.compare(0, prefix.size(), prefix) == 0) return {stored.substr(prefix.size()), true};
    return {stored, false};
}

void TclickState::reenter(const TclickTarget& target, const Tcolumns* columns, const TStringList* externalFields) {
    t = target;
    fieldItems.clear();
    optionItems.clear();
    ffieldIndex = -1;
    // bound() looks at the option pointer alone, so a target with an option must bring a field
    // too; the prefix may be null.
    if (!bound()) return;
    if (columns)
        for (int i = 0; i < columns->count(); ++i)
            fieldItems.push_back({columns->getName(i), TclickFieldItem::kInternalBase + i});
    if (externalFields)
        for (int i = 0; i < externalFields->count(); ++i) fieldItems.push_back({(*externalFields)[i], i});
    const TclickField wanted = readClickField(*t.field);
    for (std::size_t i = 0; i < fieldItems.size() && ffieldIndex < 0; ++i)
        if (fieldItems[i].external() == wanted.external && fieldItems[i].name == wanted.name)
            ffieldIndex = static_cast<int>(i);
    // Goes through chooseField so that the default is also written to the target.
    if (!fieldItems.empty() && ffieldIndex < 0) chooseField(0);
    for (const ToptionRow& row : kOptions)
        if (!row.needsFields || !fieldItems.empty()) optionItems.push_back({row.option, os->wd("data", row.text)});
    const bool offered = std::any_of(optionItems.begin(), optionItems.end(),
                                     [&](const TclickOptionItem& o) { return o.option == *t.option; });
    // The first item is option 1, whose row needs no fields, so front() exists below. A layer
    // storing 6 without fields shows 1 and keeps 6 until an option is chosen.
    if (!offered && t.live) *t.option = 1;
    opt = offered ? *t.option : optionItems.front().option;
}

int TclickState::optionIndex() const {
    for (std::size_t i = 0; i < optionItems.size(); ++i)
        if (optionItems[i].option == opt) return static_cast<int>(i);
    return 0;
}

std::string TclickState::prefixShown() const {
    std::string shown = t.prefix ? *t.prefix : std::string();
    std::replace(shown.begin(), shown.end(), '~', ' ');
    return shown;
}

std::string TclickState::fieldCaption() const {
    switch (opt) {
        case 5: return os->wd("data", "Field containing command line");
        case 6: return os->wd("data", "Field containing url");
        case 7: return os->wd("data", "Field containing filename");
        default: return os->wd("data", "Data fields");
    }
}

std::string TclickState::prefixCaption() const {
    if (opt == 5) return os->wd("data", "Command line prefix");
    if (opt == 6) return os->wd("data", "URL prefix");
    return {};
}

void TclickState::chooseOption(int index) {
    if (!bound() || index < 0 || index >= static_cast<int>(optionItems.size())) return;
    opt = optionItems[static_cast<std::size_t>(index)].option;
    *t.option = opt;
}

void TclickState::chooseField(int index) {
    if (!bound() || index < 0 || index >= static_cast<int>(fieldItems.size())) return;
    ffieldIndex = index;
    const TclickFieldItem& item = fieldItems[static_cast<std::size_t>(index)];
    *t.field = item.external() ? kExternal + item.name : item.name;
}

void TclickState::setPrefix(const std::string& text) {
    if (bound() && t.prefix) *t.prefix = text;
}
