// The "Edit style set" dialog that "Create or edit a style set" opens over a style-set file,
// a project or a drawing; after a save the map's layers that use the file take the set again.
#include "app/QVpageMain.h"
#include "project/p_map.h"
#include "style_ui/p_stylebox.h"

void TQuorvaleForm::editStyleSet(const std::string& filename) {
    if (filename.empty()) return;
    styleForm_.reset();
    styleForm_ = std::make_unique<TstyleForm>(filename);
    styleForm_->onSaved = [this](Tstylesetrec& set, const std::string& name) {
        if (map_) map_->refreshStyleFile(set, name);
    };
    styleForm_->show();
}
