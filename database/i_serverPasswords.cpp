#include "database/i_serverPasswords.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "platform/protected_store.h"

namespace {
constexpr const char* kSection = "servers";
}  // namespace

std::string readServerPassword(TQVini& settings, const std::string& key) {
    const plat::ProtectedStore store(os->appDataDir());
    if (settings.valueExists(kSection, key)) {
        const std::string plain = settings.readString(kSection, key, "");
        if (plain.empty() || store.write(key, plain)) settings.EraseValue(kSection, key);
        if (!plain.empty()) return plain;
    }
    std::string password;
    store.read(key, password);
    return password;
}

bool writeServerPassword(TQVini& settings, const std::string& key, const std::string& password) {
    if (!plat::ProtectedStore(os->appDataDir()).write(key, password)) return false;
    if (settings.valueExists(kSection, key)) settings.EraseValue(kSection, key);
    return true;
}
