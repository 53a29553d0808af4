#pragma once
// A report list: rows of a caption (with a folder picture or none) and further column texts
// under a header, grid lines, whole-row selection of one row or several. The user's choices
// tell SelectionChanged, the row under the mouse HoverChanged (-1 off the rows); a caption
// opened for editing in place is offered to Renamed when the user ends the edit. A descendant
// may draw the cells itself (DrawCell); grid lines are drawn over every cell.
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace plat {

class ListView : public Control {
public:
    struct Column {
        std::string caption;
        int width = 0;
    };

    explicit ListView(Control* parent);
    ~ListView() override;

    void setColumns(const std::vector<Column>& columns);
    // A new last row; texts fills the columns after the caption's.
    int addItem(const std::string& caption, bool folderImage, const std::vector<std::string>& texts);
    void clear();
    int count() const;
    std::string caption(int index) const;
    // The text of a column after the caption's (1 the first); empty outside the rows.
    std::string text(int index, int column) const;

    bool multiSelect() const;
    void setMultiSelect(bool value);
    bool selected(int index) const;
    void setSelected(int index, bool value);
    std::vector<int> selectedItems() const;
    // The row the user chose last; -1 for none.
    int currentItem() const;
    void clearSelection();
    void scrollTo(int index);

    // Opens the caption of the row for editing in place.
    void editItem(int index);
    bool editing() const;

    // The row's rectangle in client coordinates; empty outside the rows.
    Rect itemRect(int index) const;
    // The row at the point of the client area; -1 where there is none.
    int itemAt(int x, int y) const;
    // Paints the row again.
    void invalidateItem(int index);
    // The rows' folder picture, 16 pixels square; empty when the icon theme has none.
    static const Bitmap& folderImage();

protected:
    virtual void SelectionChanged() {}
    virtual void HoverChanged(int) {}
    // The user ended an edit with a new caption; false puts the old caption back.
    virtual bool Renamed(int, const std::string&) { return false; }
    // Draws the cell of the row and column (0 the caption's) in its rectangle on a canvas
    // clipped to it; false leaves it to the toolkit's face.
    virtual bool DrawCell(Canvas&, int, int, const Rect&, bool) { return false; }

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace plat
