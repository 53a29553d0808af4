// The Utilities menu's style row: "Style utilities" › "Create or edit a style set" with
// "Browse" and the "style edit" recent files, and the "Edit style set" dialog it opens over
// a style-set file, a project or a drawing; after a save the map's layers that use the file
// take the set again.
#include "app/QVpageMain.h"
#include "app/m_menuRules.h"
#include "controls/i_filepicker.h"
#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "project/p_map.h"
#include "style_ui/p_stylebox.h"

namespace {

const char* const kStyleEditGroup = "style edit";
constexpr int kStyleSetType = 181, kProjectType = 17, kDrawingType = 1;

}  // namespace

void TQuorvaleForm::populateStyleUtilities() {
    plat::MenuItem* styles = menuItem("Styleutilities1");
    if (!styles) return;
    styles->clear();
    plat::MenuItem& edit = styles->add(os->wd("utilities", "Create or edit a style set"));
    edit.helpContext = 3001;
    plat::MenuItem& browse = edit.add(os->wd("files", "Browse"), [this](plat::Object*) {
        TfilePicker picker(this);
        bSet types;
        for (const int type : {kStyleSetType, kProjectType, kDrawingType}) types.set(static_cast<std::size_t>(type));
        picker.setF(types);
        picker.setDef(kStyleSetType);
        if (picker.openOrNew(kStyleEditGroup)) editStyleSet(picker.filename());
    });
    browse.helpContext = -3;
    if (!recent) return;
    const TStringList& files = recent->getGroup(kStyleEditGroup);
    for (int i = 0; i < files.count(); ++i) {
        const std::string file = files[i];
        edit.add(entryOfFile(file), [this, file](plat::Object*) { editStyleSet(file); });
    }
}

void TQuorvaleForm::editStyleSet(const std::string& filename) {
    if (filename.empty()) return;
    if (recent) recent->add(kStyleEditGroup, filename);
    styleForm_.reset();
    styleForm_ = std::make_unique<TstyleForm>(filename);
    styleForm_->onSaved = [this](Tstylesetrec& set, const std::string& name) {
        if (map_) map_->refreshStyleFile(set, name);
    };
    styleForm_->show();
}
