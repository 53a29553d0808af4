/*
 * Builds the database menu as plain data, turns a chosen item into an action, and keeps three name
 * lists in step with the link in the target's slot. Refilling reads the tables and fields through
 * the link and writes the fallback choices back into it, so the list indices and the stored names
 * agree. Choosing a table also rereads its fields. Replacing the link runs the same refill, and a
 * target must be bound before that.
 */
#include "data_ui/p_layLinkState.h"

#include <algorithm>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "project/p_dataLink.h"

namespace {

constexpr int kClear = 999, kMssql = 137, kMysql = 138;

// The file types of a linked table, in the menu's order.
constexpr int kLinkTypes[] = {15, 27, 24, 162, 16, 163};

std::vector<std::string> namesOf(const TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list[i]);
    return out;
}

int indexIn(const std::vector<std::string>& list, const std::string& name) {
    const auto at = std::find(list.begin(), list.end(), name);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

}  // namespace

std::string linkRecentGroup(int type) { return "data edit " + Tos::getEXT(type); }

std::vector<TlinkMenuItem> linkDatabaseMenu(bool linked, const TrecentFilesOf& recentFiles) {
    std::vector<TlinkMenuItem> menu;
    if (linked) {
        menu.push_back({"Clear", kClear});
        menu.push_back({"-", -1});
    }
    for (const int type : kLinkTypes) {
        TlinkMenuItem item{os->fileDescription(type), type, "browse"};
        const std::vector<std::string> files = recentFiles ? recentFiles(linkRecentGroup(type)) : std::vector<std::string>{};
        if (!files.empty()) {
            item.items.push_back({"Browse", type, "(" + Tos::getEXT(type) + ")", true});
            item.items.push_back({"-", -1});
            for (const std::string& f : files) item.items.push_back({f, type, f});
        }
        menu.push_back(std::move(item));
    }
    menu.push_back({"MySql", kMysql});
    menu.push_back({"MS Sql", kMssql});
    return menu;
}

// The order of the tests matters: the "Browse" header has the hint "(ext)", which would be loaded
// as a file if only an empty hint were ruled out. A server item has no hint, so tag 138 gives
// pickDatabase with type 138.
TlinkChoice linkMenuChoice(const TlinkMenuItem& item) {
    if (item.separator() || !item.items.empty()) return {};
    if (item.tag == kClear) return {TlinkAction::clear};
    if (!item.header && item.hint != "browse") {
        if (!item.hint.empty()) return {TlinkAction::loadFile, item.tag, item.hint};
        return {TlinkAction::pickDatabase, item.tag};
    }
    return {TlinkAction::browse, item.tag};
}

// ------ the lists ------

void TlinkState::reenter() {
    // Emptied before the link is tested, so that an unlinked layer keeps nothing of an earlier
    // link.
    ftables.clear();
    fexternal.clear();
    finternal.clear();
    ftableIndex = fexternalIndex = finternalIndex = -1;
    TdataLink* l = link();
    if (!l) return;
    if (t.attributes) {
        t.attributes->refresh();
        finternal = namesOf(t.attributes->fields());
        finternalIndex = indexIn(finternal, l->intLinkField);
        if (finternalIndex < 0) finternalIndex = indexIn(finternal, "qv_id");
        if (finternalIndex < 0 && !finternal.empty()) finternalIndex = 0;
        if (finternalIndex >= 0) l->intLinkField = finternal[static_cast<std::size_t>(finternalIndex)];
    }
    ftables = namesOf(l->sc->tables());
    if (!ftables.empty()) {
        // A stored table that is not listed gives -1, which max turns into 0, the first table.
        ftableIndex = std::max(0, indexIn(ftables, l->sc->table()));
        l->sc->settable(ftables[static_cast<std::size_t>(ftableIndex)]);
    }
    fillExternal();
}

// Needs a link: both callers test for one first.
void TlinkState::fillExternal() {
    TdataLink* l = link();
    l->sc->refresh();
    fexternal = namesOf(l->sc->fields());
    fexternalIndex = indexIn(fexternal, l->extLinkField);
    if (fexternalIndex < 0 && !fexternal.empty()) {
        fexternalIndex = 0;
        l->extLinkField = fexternal.front();
    }
}

void TlinkState::chooseTable(int index) {
    TdataLink* l = link();
    if (!l || index < 0 || index >= static_cast<int>(ftables.size())) return;
    ftableIndex = index;
    l->sc->settable(ftables[static_cast<std::size_t>(index)]);
    // With the name cleared, the new table starts at its first field even if it has a field named
    // like the old one.
    l->extLinkField.clear();
    fillExternal();
}

void TlinkState::chooseExternal(int index) {
    if (!link() || index < 0 || index >= static_cast<int>(fexternal.size())) return;
    fexternalIndex = index;
    link()->extLinkField = fexternal[static_cast<std::size_t>(index)];
}

void TlinkState::chooseInternal(int index) {
    if (!link() || index < 0 || index >= static_cast<int>(finternal.size())) return;
    finternalIndex = index;
    link()->intLinkField = finternal[static_cast<std::size_t>(index)];
}

bool TlinkState::load(const std::string& name) {
    if (!bound()) return false;
    // The slot is emptied straight after the delete, so the owner never holds a freed pointer
    // while the new link is made.
    delete *t.slot;
    *t.slot = nullptr;
    if (!name.empty()) *t.slot = new TdataLink(name, t.objects);
    reenter();
    // The empty name is tested first, because the link is null then.
    return name.empty() || link()->valid;
}
