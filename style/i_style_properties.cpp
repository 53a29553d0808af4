// The style manager's property schema: the value type and the default text of a style key,
// read from the key tables of the resolved style and its parts (style/i_style_keys.h), and
// the current text of a key in a resolved style.
#include <initializer_list>

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_style_keys.h"
#include "style/i_styledef.h"

namespace {

bool contains(const std::string& text, std::initializer_list<const char*> parts) {
    for (const char* part : parts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text == word) return true;
    return false;
}

// The type of a word that no key table holds (keys of ranges, charts, legends and symbols):
// by the words it contains, a later rule over an earlier one.
int typeByWords(const std::string& word) {
    int result = keyType::number;
    if (contains(word, {"colour"})) result = keyType::colour;
    if (contains(word, {"type", "attribute"})) result = keyType::text;
    if (isOneOf(word, {"description", "caption", "location", "hjustify", "vjustify", "chart", "effect"}))
        result = keyType::text;
    if (contains(word, {"back line", "has second symbol", "size on ground", "show in legend"}))
        result = keyType::yesNo;
    if (word == "priority") result = keyType::integer;
    if (word == "style number") result = keyType::number;
    if (contains(word, {"edge graded", "edge out", "has second", "spill"})) result = keyType::yesNo;
    if (isOneOf(word, {"curved", "transparent", "rectangular preview", "straight preview", "bold", "italic",
                       "underline", "outline"}))
        result = keyType::yesNo;
    if (isOneOf(word, {"arrow", "arrow path", "filename", "second fill", "font", "char"})) result = keyType::text;
    if (contains(word, {"opacity"})) result = keyType::integer;
    if (contains(word, {"start", "finish", "orientation"})) result = keyType::text;
    return result;
}

// The text after the '=' of a key list's line.
std::string valueOfLine(const TStringList& list, int index) {
    const std::string& line = list[index];
    return Tos::Trim(line.substr(line.find('=') + 1));
}

}  // namespace

int TstyleMan::PropertyType(const std::string& key) const {
    const std::size_t lastPoint = key.rfind('.');
    const std::string word = lastPoint == std::string::npos ? key : key.substr(lastPoint + 1);
    const int type = propsOf<Tstyledef>().typeOf(word);
    return type >= 0 ? type : typeByWords(word);
}

std::string TstyleMan::defProp(int obtype, const std::string& key) const {
    return propsOf<Tstyledef>().defaultText(key, obtype, nullptr);
}

std::string TstyleMan::defProp(int obtype, const std::string& key, const TStringList* basedOn) const {
    const int index = Tos::IndexOfKey(basedOn, key);
    if (index > 0) return valueOfLine(*basedOn, index);
    return defProp(obtype, key);
}

std::string TstyleMan::getProperty(const Tstyledef& sd, const std::string& key) const {
    for (const TStringList* list : {&sd.modifiers, &sd.thisdef, &sd.basedondef})
        if (const int index = Tos::IndexOfKey(list, key); index >= 0) return valueOfLine(*list, index);
    return defProp(key);
}
