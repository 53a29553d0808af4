/*
 * Fills the drive list from the mounted volumes and hands out one shared, already filled instance.
 */
#include "controls/i_netman.h"

#include "platform/file_system.h"

void TnetMan::refresh() {
    drives.clear();
    for (const plat::Volume& v : plat::mountedVolumes()) drives.push_back({v.root, v.readOnly});
}

TnetMan& netman() {
    static TnetMan service = [] {
        TnetMan made;
        made.refresh();
        return made;
    }();
    return service;
}
