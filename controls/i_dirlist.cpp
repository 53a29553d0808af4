/*
 * Shows one folder as rows of name, size and times, and turns choosing, hovering and renaming into
 * events, hints and file changes. setpath has listing read the folder, and showItems copies the
 * result into rows in the same order, so a row index is also an index into listing.items. Code
 * that refills listing directly must therefore call showItems before the rows are used again.
 */
#include "controls/i_dirlist.h"

#include "controls/i_Edit.h"
#include "controls/i_dirview.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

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
    for (const TdirItem& item : listing.items)
        addItem(item.caption, item.folder, {item.size, item.modified, item.created});
}

bool TDirList::isFile(int index) const {
    return index >= 0 && index < static_cast<int>(listing.items.size()) && !listing.items[index].folder;
}

void TDirList::rename(int index) { editItem(index); }

void TDirList::SelectionChanged() {
    const int index = currentItem();
    // A current row that is not selected fires neither event, and nor does the lack of a current
    // row.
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
    // The row left and the row entered are both repainted, as DrawCell picks the colour by
    // comparing with overItem; -1 means no row.
    invalidateItem(overItem);
    overItem = index;
    invalidateItem(overItem);
    setHint(index < 0 ? "" : path() + caption(index));
}

void TDirList::MouseLeave() {
    plat::ListView::MouseLeave();
    HoverChanged(-1);
}

bool TDirList::withImages() const {
    return dirView && folderImage().width() > 0;
}

bool TDirList::DrawCell(plat::Canvas& canvas, int index, int column, const plat::Rect& r, bool isSelected) {
    // Text insets from the cell's left edge. In a cell starting at 100 a file name is drawn at
    // 104, a folder name at 116, or at 122 when the folder picture precedes it.
    constexpr int kTextIn = 4, kFolderTextIn = 16, kImageTextIn = 22;
    const TColor back = isSelected ? dlgColour : index == overItem ? hoverColour : TColor(0xFFFFFF);
    canvas.setBrushColour(back);
    canvas.fillRect(r);
    useInterfaceFont(canvas);
    canvas.setFontColour(0);
    int left = r.left + kTextIn;
    if (column == 0 && !isFile(index)) {
        left = r.left + kFolderTextIn;
        if (withImages()) {
            const plat::Bitmap& image = folderImage();
            canvas.stretchDraw({r.left, r.top + 1, r.left + image.width(), r.top + 1 + image.height()}, image,
                               {0, 0, image.width(), image.height()}, plat::stretchColorOnColor);
            left = r.left + kImageTextIn;
        }
    }
    canvas.textOut(left, centredTop(canvas, r.top, r.bottom), column == 0 ? caption(index) : text(index, column));
    return true;
}

bool TDirList::Renamed(int index, const std::string& text) {
    return index >= 0 && index < static_cast<int>(listing.items.size()) &&
           listing.rename(listing.items[index].caption, text);
}
