/*
 * Holds the template's path in memory and copies choices into the store; setIni() must come first,
 * as choose() does nothing without a store.
 */
#include "settings_ui/p_layoutState.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"

namespace {
constexpr const char* kSection = "preferences";
constexpr const char* kKey = "layout";
}  // namespace

void TlayoutState::setIni(TQVini* ini) {
    ini_ = ini;
    fname_ = ini_ ? ini_->readString(kSection, kKey, "") : "";
    // Only the copy in memory is emptied; a later setIni() finds the file again if it has
    // returned.
    if (!fname_.empty() && !os->FileExists(fname_)) fname_.clear();
}

void TlayoutState::choose(const std::string& result) {
    if (!ini_) return;
    if (!result.empty() && result != "clear" && os->FileExists(result)) {
        ini_->writestring(kSection, kKey, result);
        fname_ = result;
    } else {
        ini_->EraseValue(kSection, kKey);
        fname_.clear();
    }
}
