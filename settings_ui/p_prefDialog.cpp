/*
 * Loads the defaults for new projects once, at construction, and hands them back to their stores
 * in shutDown, which writes the projection through projectionChanged.
 */
#include "settings_ui/p_prefDialog.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "project/p_preferences.h"
#include "style/i_styleset.h"

TprefDialog::TprefDialog(Tpreferences& prefs, TQVini& ini, std::string appFolder)
    : prefs_(prefs), ini_(ini), appFolder_(std::move(appFolder)) {
    const std::string file = stylesFile(appFolder_);
    ssr_ = os->FileExists(file) ? std::make_unique<Tstylesetrec>(file) : std::make_unique<Tstylesetrec>(ini_);
    units_.loadFromIni(ini_, "units");
    pp_.setdef(prefs_.read("projection", ""));
}

TprefDialog::~TprefDialog() = default;

void TprefDialog::projectionChanged() { prefs_.write("projection", pp_.getdef()); }

bool TprefDialog::shutDown() {
    units_.saveToIni(ini_, "units");
    projectionChanged();
    // The units and the projection are handed on first, so a false result concerns the style file
    // alone.
    return ssr_->savetofile(stylesFile(appFolder_));
}
