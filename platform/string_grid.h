#pragma once
// A grid of text cells in columns and rows. Sizes are those of the cells; the grid line
// of one pixel between them comes on top.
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

private:
    struct Native;
    std::unique_ptr<Native> native_;
    int defaultRowHeight_ = 24;
};

}  // namespace plat
