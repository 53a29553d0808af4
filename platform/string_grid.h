#pragma once
// A grid of text cells in columns and rows. Sizes are those of the cells; the grid line
// of one pixel between them comes on top. An editable grid edits a cell on a double click
// (or a key typed on it) and reports the text the user committed; cells set by the program
// report nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/control.h"

namespace plat {

class StringGrid : public Control {
public:
    // Five columns of 64 pixels and five rows of 24.
    explicit StringGrid(Control* parent);
    ~StringGrid() override;

    int colCount() const;
    // New columns are 64 pixels wide; cells outside the grid are dropped.
    void setColCount(int count);
    int rowCount() const;
    void setRowCount(int count);
    // Empty outside the grid.
    std::string cell(int col, int row) const;
    // Ignored outside the grid.
    void setCell(int col, int row, const std::string& text);
    // The height of every row.
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int pixels);
    // 0 outside the grid.
    int colWidth(int col) const;
    void setColWidth(int col, int pixels);

    // The cells from column firstEditableCol and row firstEditableRow on are edited by the user.
    void setEditable(bool value, int firstEditableCol = 0, int firstEditableRow = 0);
    // The current cell's row, -1 for none.
    int row() const;
    void setRow(int row);
    // The background and text colours of a cell (colour values as setColour's).
    void setCellColours(int col, int row, int background, int text);

    // The user committed an edit of the cell.
    std::function<void(int col, int row)> onCellEdited;
    // The current row changed, by the user or by setRow.
    std::function<void(int row)> onRowChanged;

private:
    struct Native;
    std::unique_ptr<Native> native_;
    int defaultRowHeight_ = 24;
};

}  // namespace plat
