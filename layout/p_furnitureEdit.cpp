/*
 * Keeps a page item's key=value lines from the start of the edit dialog and settles the item when
 * the dialog ends. The pages change the item directly, so OK only completes what depends on the
 * final values, while Cancel feeds the kept lines back through the manager. Export and import go
 * through the same two manager calls, so a definition file has the same form as the kept lines.
 */
#include "layout/p_furnitureEdit.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_legdata.h"
#include "layout/p_furniture.h"
#include "layout/p_furnitureTabTable.h"
#include "layout/p_legendOptionRules.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

// The copy must be taken before any page can write into the item, because Cancel has no other
// source for the old values.
TfurnitureEdit::TfurnitureEdit(Tfurniture& manager, TpageItem& item) : manager_(manager), item_(item) {
    manager_.saveToList(item_, kept_);
}

std::string TfurnitureEdit::caption() const {
    return os->wd("layout", "Edit furniture") + ": " + os->wd("layout", Tfurniture::typeName(item_.fType));
}

std::string TfurnitureEdit::deleteCaption() const {
    if (item_.fType == TpageItem::mapBox || item_.fType == TpageItem::page) return "";
    return os->wd("edit", "Delete");
}

bool TfurnitureEdit::hasDefinition() const { return definitionFile(item_.fType).fileType != 0; }

std::string TfurnitureEdit::exportCaption() const { return hasDefinition() ? os->wd("edit", "Export") : ""; }

std::string TfurnitureEdit::importCaption() const { return hasDefinition() ? os->wd("edit", "Import") : ""; }

bool TfurnitureEdit::finish(int modalResult) {
    switch (modalResult) {
        case resultOK:
            if (item_.fType == TpageItem::mapBox && manager_.proj && manager_.proj->fmap && item_.collarData)
                manager_.proj->fmap->collar->Load(*item_.collarData);
            // This step needs an empty predefined legend and the size step below a filled one, so
            // at most one of them applies to a legend.
            if (item_.fType == TpageItem::legend && item_.legData && item_.legData->predefined.empty() &&
                item_.legData->option.empty())
                item_.legData->option = "all";
            if (item_.fType == TpageItem::legend && item_.legData && legendOption && !item_.legData->predefined.empty()) {
                item_.widthmm = legendOption->widmm;
                item_.heightmm = legendOption->heimm;
            }
            return true;
        case resultCancel: manager_.loadFromList(item_, kept_); return false;
        case resultDelete: item_.fType = deleted; return false;
        default: return false;
    }
}

// Writes the item as it stands now, not the kept lines, so edits not yet confirmed with OK are in
// the file.
bool TfurnitureEdit::exportTo(const std::string& file) const {
    TStringList lines;
    manager_.saveToList(item_, lines);
    if (saveFileAtomically(file, lines.text())) return true;
    reportError(os->wd("general", "Cannot write to") + " \"" + file + "\"");
    return false;
}

// The item is touched only once the file has been read. The kept lines stay as they are, so Cancel
// after an import still reads back those from before the dialog.
bool TfurnitureEdit::importFrom(const std::string& file) {
    TStringList lines;
    if (!lines.loadFromFile(file)) {
        reportError(os->wd("general", "Cannot read") + " \"" + file + "\"");
        return false;
    }
    manager_.loadFromList(item_, lines);
    return true;
}
