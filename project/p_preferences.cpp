/*
 * Keeps each preference as text in one section of the caller's store, where reading a missing key
 * stores its default and writing tells onChange only of real changes.
 */
#include "project/p_preferences.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"

Tpreferences* preferences = nullptr;

namespace {
constexpr const char* kSection = "preferences";
}  // namespace

Tpreferences::Tpreferences(TQVini& store) : store_(store) {}

std::string Tpreferences::read(const std::string& key, const std::string& Default) {
    std::string value;
    if (store_.readValue(kSection, key, value)) return value;
    store_.writestring(kSection, key, Default);
    return Default;
}

bool Tpreferences::readB(const std::string& key, bool Default) { return read(key, Default ? "yes" : "no") == "yes"; }

void Tpreferences::write(const std::string& key, const std::string& value) {
    // Worked out before the write, which replaces the old value; a key not yet stored counts as
    // changed, whatever its new value.
    const bool changes = !store_.valueExists(kSection, key) || store_.readString(kSection, key, value) != value;
    store_.writestring(kSection, key, value);
    if (changes && onChange) onChange(this);
}

bool Tpreferences::exists(const std::string& key) const { return store_.valueExists(kSection, key); }
