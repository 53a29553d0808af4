/*
 * Moves passwords between the settings and a protected store opened anew for each call; a plain
 * line is erased only once the store has taken a value, or when it is empty.
 */
#include "database/i_serverPasswords.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "platform/protected_store.h"

namespace {

constexpr const char* kSection = "servers";

bool inFile(const TQVini& settings, const std::string& key) {
    return Tos::IndexOfKey(settings.getSection(kSection), key) >= 0;
}

// Every line of the key goes: a file may hold it more than once.
void eraseAll(TQVini& settings, const std::string& key) {
    while (inFile(settings, key)) {
        const int before = settings.getSection(kSection)->count();
        settings.EraseValue(kSection, key);
        const TStringList* after = settings.getSection(kSection);
        // An erase that leaves the count unchanged would otherwise repeat forever.
        if (after && after->count() >= before) return;
    }
}

}  // namespace

std::string readServerPassword(TQVini& settings, const std::string& key) {
    const plat::ProtectedStore store(os->appDataDir());
    if (inFile(settings, key)) {
        const std::string plain = settings.readString(kSection, key, "");
        // An empty plain value is dropped without overwriting the stored password, which is then
        // read below.
        if (plain.empty() || store.write(key, plain)) eraseAll(settings, key);
        if (!plain.empty()) return plain;
    }
    std::string password;
    store.read(key, password);
    return password;
}

bool writeServerPassword(TQVini& settings, const std::string& key, const std::string& password) {
    if (!plat::ProtectedStore(os->appDataDir()).write(key, password)) return false;
    // A plain line left here would win at the next read and overwrite the new password.
    eraseAll(settings, key);
    return true;
}
