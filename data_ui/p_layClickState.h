#pragma once
// The "Click options" page's state without its controls: what a click with the Data tool on
// a layer's (or the live layer's) objects does. The field list holds the objects' columns
// (id 10000 + column) and the linked table's fields (id = field index); the options offered
// are 1 "display attribute data (default)" always and, with fields, 7 (a file), 5 (a program)
// and 6 (a web page), in that order. Option 4 (an Access form) is never offered: there is no
// Access automation here.
//
// Rules:
// - A click field "external:" + name selects that field of the linked table; a column is
//   stored by its plain name. With fields and no match the first item becomes the click field.
// - A stored option that is not offered shows option 1; for the live layer it becomes 1.
// - "~" in the stored prefix shows as a blank.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class Tcolumns;

// The click values of a layer or of the live layer, borrowed.
struct TclickTarget {
    int* option = nullptr;
    std::string* field = nullptr;
    std::string* prefix = nullptr;
    bool live = false;
};

struct TclickFieldItem {
    std::string name;
    int id = 0;
    bool external() const { return id < kInternalBase; }
    static constexpr int kInternalBase = 10000;
};

struct TclickOptionItem {
    int option;
    std::string text;
};

// A stored click field: its name and whether it names a field of the linked table.
struct TclickField {
    std::string name;
    bool external = false;
};
TclickField readClickField(const std::string& stored);

class TclickState {
public:
    // Rebuilds from the target's values; columns and externalFields may be none.
    void reenter(const TclickTarget& target, const Tcolumns* columns, const TStringList* externalFields);
    bool bound() const { return t.option != nullptr; }

    const std::vector<TclickFieldItem>& fields() const { return fieldItems; }
    int fieldIndex() const { return ffieldIndex; }
    const std::vector<TclickOptionItem>& options() const { return optionItems; }
    int optionIndex() const;
    int shownOption() const { return opt; }

    bool optionBoxEnabled() const { return optionItems.size() > 1; }
    bool fieldListVisible() const { return !fieldItems.empty(); }
    bool fieldListEnabled() const { return opt == 5 || opt == 6 || opt == 7; }
    bool prefixVisible() const { return opt == 5 || opt == 6; }
    // The stored prefix with each "~" as a blank.
    std::string prefixShown() const;
    // The captions beside the field list and the prefix edit (group "data").
    std::string fieldCaption() const;
    std::string prefixCaption() const;

    // --- the user's changes, stored at once ---
    void chooseOption(int index);
    void chooseField(int index);
    void setPrefix(const std::string& text);

private:
    TclickTarget t;
    std::vector<TclickFieldItem> fieldItems;
    std::vector<TclickOptionItem> optionItems;
    int ffieldIndex = -1;
    int opt = 1;
};
