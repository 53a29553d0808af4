#pragma once
// The rules of the three text-list utilities without a widget: objects kept by a list of
// texts (TvecTextRules), style numbers from name=number lines (TvecStyleNumRules) and style
// names written into the caption or a column (TvecStyleNamesRules).
//
// Rules:
// - Texts compare whole, without regard to letter case: a blank counts.
// - Style numbers go into the band of the object's type: the place (number mod 10000) plus
//   20000 for a point, 10000 for a line, 30000 for a text, nothing for other types.
// - A name=number line whose number is not one gives 0; a line without "=" never matches.
// - A style-set drawing without a [styles] section holding keys is refused; the set held
//   before stays.
#include <memory>
#include <string>

#include "foundation/i_base_types.h"

class Tgob;
class TgobArray;
class Tstylesetrec;

// The number put into the band of the object type.
int bandedStyle(int obType, int number);

class TvecTextRules {
public:
    // The field list: "caption", "style number", then the layer's columns.
    static TStringList fields(const TgobArray& g);
    // The lines of the list, replacing it.
    void setList(const std::string& text) { lines.setText(text); }
    bool loadList(const std::string& file) { return lines.loadFromFile(file); }
    // The object's value by the field chosen.
    std::string value(const Tgob& gob) const;
    // State 3 when a line equals the value, else 0.
    void mark(Tgob& gob) const;
    void markAll(TgobArray& g) const;

    int field = 0;  // 0 caption, 1 style number, k the column k - 2
    TStringList lines;
};

class TvecStyleNumRules {
public:
    // The field list: "caption", then the layer's columns.
    static TStringList fields(const TgobArray& g);
    void setList(const std::string& text) { lines.setText(text); }
    bool loadList(const std::string& file) { return lines.loadFromFile(file); }
    // The number of the first line whose name is the key; 0 when none.
    int lookup(const std::string& key) const;
    // Every object's style number from its key.
    void apply(TgobArray& g) const;

    int field = 0;  // 0 caption, k the column k - 1
    TStringList lines;
};

class TvecStyleNamesRules {
public:
    TvecStyleNamesRules();
    ~TvecStyleNamesRules();
    // The field list: "new attribute", "caption", then the layer's columns.
    static TStringList fields(const TgobArray& g);
    // A style set from a drawing's settings, or any other style-set file; false, after the
    // message, for a drawing without one.
    bool chooseSet(const std::string& file);
    bool hasSet() const { return ssr != nullptr; }
    // The field chosen: newName shows its text, or "style name" for "new attribute".
    void chooseField(int index, const TStringList& fieldList);
    // The name typed: the field of that name, else "new attribute".
    void typeName(const std::string& text, const TStringList& fieldList);
    // Every object's style name into the target column or the caption.
    void apply(TgobArray& g) const;

    int field = 1;  // 0 a new column, 1 caption, k the column k - 2
    std::string newName;
    std::string setFile;  // the chosen file, for showing
    std::unique_ptr<Tstylesetrec> ssr;
};
