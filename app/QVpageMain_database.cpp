// The Utilities menu's database row until the utilities manager comes: "Database utilities"
// › "Edit database" (2001), the table editor over a data file or database chosen with the
// file picker; after its update the map's layers of that file take their attributes again.
#include "app/QVpageMain.h"
#include "controls/i_filepicker.h"
#include "data_ui/p_dataPanels.h"
#include "foundation/i_base_os.h"
#include "project/p_map.h"

namespace {

const char* const kDatabaseGroup = "database edit";
// dBase, Access, workbook, CSV, SQLite and the other database files the table front opens.
constexpr int kDataTypes[] = {27, 15, 143, 16, 24, 162};

}  // namespace

void TQuorvaleForm::addDatabaseUtilities() {
    plat::MenuItem* databases = menuItem("Databaseutilities1");
    if (!databases) return;
    plat::MenuItem& edit = databases->add(os->wd("utilities", "Edit database"), [this](plat::Object*) {
        TfilePicker picker(this);
        bSet types;
        for (const int type : kDataTypes) types.set(static_cast<std::size_t>(type));
        picker.setF(types);
        picker.setDef(kDataTypes[0]);
        if (picker.open(kDatabaseGroup)) editDatabase(picker.filename());
    });
    edit.helpContext = 2001;
}

void TQuorvaleForm::editDatabase(const std::string& filename) {
    if (filename.empty()) return;
    databaseWindow_.reset();
    auto* form = new TdatabaseForm(nullptr);
    form->onUpdate = [this, form](TObject*) {
        if (map_) map_->refreshAttributes(form->fname);
    };
    form->setname(filename);
    // The window holds and frees the page.
    databaseWindow_.reset(form->dlg ? static_cast<plat::Control*>(form->dlg) : form);
}
