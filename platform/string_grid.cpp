/*
 * Presents a QTableWidget as a grid addressed by column then row, where Qt takes row then column,
 * so the two swap at each call into the table. Sizes cross the boundary too: the setters add the
 * grid line's pixel and colWidth takes it off again. Qt signals a changed item whoever changed it,
 * so writes by the program raise a counter that the handler set up in the constructor checks
 * before it reports an edit.
 */
#include "platform/string_grid.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableWidget>

#include "platform/qt_private.h"

namespace plat {

namespace {

constexpr int kGridLine = 1;  // in the native sections, below and right of each cell
constexpr int kDefaultColWidth = 64;
constexpr int kDefaultCount = 5;

// A header of sections as small as asked, each a cell and its grid line.
void prepare(QHeaderView& header, int cellSize) {
    header.hide();
    // Without this, the style's own minimum would keep narrow columns and low rows from getting
    // the size asked for.
    header.setMinimumSectionSize(1);
    header.setSectionResizeMode(QHeaderView::Fixed);
    header.setDefaultSectionSize(cellSize + kGridLine);
}

// A table whose columns before firstEditable and rows before firstEditableRow are not edited.
class GridTable : public QTableWidget {
public:
    GridTable(int rows, int cols) : QTableWidget(rows, cols) {}
    int firstEditable = 0, firstEditableRow = 0;

protected:
    // Qt asks here before opening an editor whatever the trigger, so one check covers mouse and
    // keys. With limits of column 1 and row 1, the cell at column 0, row 3 is refused and the one
    // at column 1, row 1 goes on to Qt.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (index.column() < firstEditable || index.row() < firstEditableRow) return false;
        return QTableWidget::edit(index, trigger, event);
    }
};

}  // namespace

struct StringGrid::Native {
    GridTable* table;
    bool hasColumn(int col) const { return col >= 0 && col < table->columnCount(); }
    int settingCells = 0;  // cells set by the program report no edit
    bool contains(int col, int row) const { return hasColumn(col) && row >= 0 && row < table->rowCount(); }
};

StringGrid::StringGrid(Control* parent) : Control(parent) {
    auto* table = new GridTable(kDefaultCount, kDefaultCount);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prepare(*table->horizontalHeader(), kDefaultColWidth);
    prepare(*table->verticalHeader(), defaultRowHeight_);
    // Must be set before the handlers below are connected, as they read native_ without a check.
    native_ = std::make_unique<Native>(Native{table});
    setColour(0xFFFFFF);
    hostNativeWidget(*this, table, {QPalette::Base});
    QObject::connect(table, &QTableWidget::itemChanged, table, [this](QTableWidgetItem* item) {
        if (native_->settingCells == 0 && onCellEdited) onCellEdited(item->column(), item->row());
    });
    QObject::connect(table, &QTableWidget::currentCellChanged, table, [this](int row, int, int oldRow, int) {
        // Qt also signals a move along the same row; only a change of row is passed on.
        if (row != oldRow && onRowChanged) onRowChanged(row);
    });
}

StringGrid::~StringGrid() = default;

int StringGrid::colCount() const { return native_->table->columnCount(); }

void StringGrid::setColCount(int count) { native_->table->setColumnCount(count); }

int StringGrid::rowCount() const { return native_->table->rowCount(); }

void StringGrid::setRowCount(int count) { native_->table->setRowCount(count); }

std::string StringGrid::cell(int col, int row) const {
    if (!native_->contains(col, row)) return {};
    // Qt keeps no item for a cell that was never filled, so null here means an empty cell.
    const QTableWidgetItem* item = native_->table->item(row, col);
    return item ? item->text().toStdString() : std::string();
}

void StringGrid::setCell(int col, int row, const std::string& text) {
    if (!native_->contains(col, row)) return;
    ++native_->settingCells;
    // The table owns the new item and deletes the one it replaces, and the cell's colours go with
    // it: call setCellColours after setCell, not before.
    native_->table->setItem(row, col, new QTableWidgetItem(QString::fromStdString(text)));
    --native_->settingCells;
}

void StringGrid::setEditable(bool value, int firstEditableCol, int firstEditableRow) {
    native_->table->firstEditable = firstEditableCol;
    native_->table->firstEditableRow = firstEditableRow;
    native_->table->setEditTriggers(value ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::AnyKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
}

int StringGrid::row() const { return native_->table->currentRow(); }

void StringGrid::setRow(int row) {
    // With no current cell the column is -1, which would make the index invalid; column 0 is taken
    // instead.
    const int col = std::max(0, native_->table->currentColumn());
    native_->table->setCurrentCell(row, col);
}

void StringGrid::setCellColours(int col, int row, int background, int text) {
    if (!native_->contains(col, row)) return;
    // A change of colours is signalled as a change of the item, just like a new text, hence the
    // same bracket as in setCell.
    ++native_->settingCells;
    QTableWidgetItem* item = native_->table->item(row, col);
    if (!item) {
        item = new QTableWidgetItem();
        native_->table->setItem(row, col, item);
    }
    item->setBackground(toQColor(background));
    item->setForeground(toQColor(text));
    --native_->settingCells;
}

void StringGrid::setDefaultRowHeight(int pixels) {
    defaultRowHeight_ = pixels;
    QHeaderView& rows = *native_->table->verticalHeader();
    rows.setDefaultSectionSize(pixels + kGridLine);
    // The default size serves rows added later; the loop brings the rows already there to the same
    // height, 31 native pixels for 30 asked.
    for (int row = 0; row < rows.count(); ++row) rows.resizeSection(row, pixels + kGridLine);
}

int StringGrid::colWidth(int col) const {
    return native_->hasColumn(col) ? native_->table->columnWidth(col) - kGridLine : 0;
}

void StringGrid::setColWidth(int col, int pixels) {
    if (native_->hasColumn(col)) native_->table->setColumnWidth(col, pixels + kGridLine);
}

}  // namespace plat
