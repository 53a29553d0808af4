#include "platform/string_grid.h"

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
    header.setMinimumSectionSize(1);
    header.setSectionResizeMode(QHeaderView::Fixed);
    header.setDefaultSectionSize(cellSize + kGridLine);
}

}  // namespace

struct StringGrid::Native {
    QTableWidget* table;
    bool hasColumn(int col) const { return col >= 0 && col < table->columnCount(); }
    bool contains(int col, int row) const { return hasColumn(col) && row >= 0 && row < table->rowCount(); }
};

StringGrid::StringGrid(Control* parent) : Control(parent) {
    auto* table = new QTableWidget(kDefaultCount, kDefaultCount);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prepare(*table->horizontalHeader(), kDefaultColWidth);
    prepare(*table->verticalHeader(), defaultRowHeight_);
    native_ = std::make_unique<Native>(Native{table});
    setColour(0xFFFFFF);
    hostNativeWidget(*this, table, {QPalette::Base});
}

StringGrid::~StringGrid() = default;

int StringGrid::colCount() const { return native_->table->columnCount(); }

void StringGrid::setColCount(int count) { native_->table->setColumnCount(count); }

int StringGrid::rowCount() const { return native_->table->rowCount(); }

void StringGrid::setRowCount(int count) { native_->table->setRowCount(count); }

std::string StringGrid::cell(int col, int row) const {
    if (!native_->contains(col, row)) return {};
    const QTableWidgetItem* item = native_->table->item(row, col);
    return item ? item->text().toStdString() : std::string();
}

void StringGrid::setCell(int col, int row, const std::string& text) {
    if (native_->contains(col, row))
        native_->table->setItem(row, col, new QTableWidgetItem(QString::fromStdString(text)));
}

void StringGrid::setDefaultRowHeight(int pixels) {
    defaultRowHeight_ = pixels;
    QHeaderView& rows = *native_->table->verticalHeader();
    rows.setDefaultSectionSize(pixels + kGridLine);
    for (int row = 0; row < rows.count(); ++row) rows.resizeSection(row, pixels + kGridLine);
}

int StringGrid::colWidth(int col) const {
    return native_->hasColumn(col) ? native_->table->columnWidth(col) - kGridLine : 0;
}

void StringGrid::setColWidth(int col, int pixels) {
    if (native_->hasColumn(col)) native_->table->setColumnWidth(col, pixels + kGridLine);
}

}  // namespace plat
