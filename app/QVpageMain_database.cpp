// "Database utilities" › "Edit database" (2001), opened by the utilities manager on the file
// it chose: the table editor over a data file or database; after its update the map's layers
// of that file take their attributes again.
#include "app/QVpageMain.h"
#include "data_ui/p_dataPanels.h"
#include "project/p_map.h"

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
