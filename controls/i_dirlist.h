#pragma once
// The folder listing on screen (TDirList): a report list of the subfolders and the allowed
// files of one folder with their size and times, each item's full name as its hint, items
// renamed in place without replacing others. The listing draws its rows itself: the selected
// row in the dialog colour, the row under the mouse pale blue, the others white.
#include <memory>
#include <string>

#include "controls/i_dirlisting.h"
#include "foundation/i_base_types.h"
#include "platform/list_view.h"

class TdirView;

class TDirList : public plat::ListView {
public:
    explicit TDirList(plat::Control* owner);

    // Lists the folder.
    void setpath(const std::string& value);
    // Shows the items of the listing again.
    void showItems();
    const std::string& path() const { return listing.path(); }
    int filecnt() const { return listing.filecnt; }
    bool isFile(int index) const;
    // Opens the item's caption for renaming in place.
    void rename(int index);

    TdirListing listing;
    TdirView* dirView = nullptr;
    TNotifyEvent onSelect;     // the user chose a file item
    TNotifyEvent onDirectory;  // the user chose a folder item

    static constexpr TColor hoverColour = 0xFCFAF5;  // pale blue, RGB (245, 250, 252)

protected:
    void SelectionChanged() override;
    void HoverChanged(int index) override;
    void MouseLeave() override;
    bool Renamed(int index, const std::string& text) override;
    bool DrawCell(plat::Canvas& canvas, int index, int column, const plat::Rect& r, bool isSelected) override;

private:
    // Whether folder items show the folder picture: beside a tree, whose nodes show it too.
    bool withImages() const;

    int overItem = -1;
};
