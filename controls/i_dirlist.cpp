#include "controls/i_dirlist.h"

#include "foundation/i_base_os.h"

TDirList::TDirList(plat::Control* owner) : plat::ListView(owner) {
    setColumns({{os->wd("general", "FILENAME"), 150},
                {os->wd("general", "SIZE"), 80},
                {os->wd("general", "DATE MODIFIED"), 130},
                {os->wd("general", "DATE CREATED"), 130}});
}

void TDirList::setpath(const std::string& value) {
    listing.setpath(value);
    showItems();
}

void TDirList::showItems() {
    clear();
    overItem = -1;
    for (const TlistItem& item : listing.items)
        addItem(item.caption, item.folder, {item.size, item.modified, item.created});
}

bool TDirList::isFile(int index) const {
    return index >= 0 && index < static_cast<int>(listing.items.size()) && !listing.items[index].folder;
}

void TDirList::rename(int index) { editItem(index); }

void TDirList::SelectionChanged() {
    const int index = currentItem();
    if (index < 0 || !selected(index)) return;
    overItem = -1;
    if (isFile(index)) {
        if (onSelect) onSelect(this);
    } else if (onDirectory) {
        onDirectory(this);
    }
}

void TDirList::HoverChanged(int index) {
    if (index == overItem) return;
    overItem = index;
    setHint(index < 0 ? "" : path() + caption(index));
}

bool TDirList::Renamed(int index, const std::string& text) {
    return index >= 0 && index < static_cast<int>(listing.items.size()) &&
           listing.rename(listing.items[index].caption, text);
}
