#pragma once
// The folder listing on screen (TDirList): a report list of the subfolders and the allowed
// files of one folder with their size and times, each item's full name as its hint, items
// renamed in place without replacing others.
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

protected:
    void SelectionChanged() override;
    void HoverChanged(int index) override;
    bool Renamed(int index, const std::string& text) override;

private:
    int overItem = -1;
};
