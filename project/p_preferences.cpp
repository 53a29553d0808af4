#include "project/p_preferences.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"

Tpreferences* preferences = nullptr;

namespace {
constexpr const char* kSection = "preferences";
}  // namespace

Tpreferences::Tpreferences(TQVini& store) : store_(store) {}

std::string Tpreferences::read(const std::string& key, const std::string& Default) {
    // One look into the section: the store's own lookups would each search it again.
    const TStringList* lines = store_.getSection(kSection);
    const int index = Tos::IndexOfKey(lines, key);
    if (index < 0) {
        store_.writestring(kSection, key, Default);
        return Default;
    }
    const std::string& line = (*lines)[index];
    return Tos::Trim(line.substr(line.find('=') + 1));
}

bool Tpreferences::readB(const std::string& key, bool Default) { return read(key, Default ? "yes" : "no") == "yes"; }

void Tpreferences::write(const std::string& key, const std::string& value) {
    const bool changes = !store_.valueExists(kSection, key) || store_.readString(kSection, key, value) != value;
    store_.writestring(kSection, key, value);
    if (changes && onChange) onChange(this);
}

bool Tpreferences::exists(const std::string& key) const { return store_.valueExists(kSection, key); }
