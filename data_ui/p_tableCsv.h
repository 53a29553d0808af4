#pragma once
// The table view's CSV export: a line of column names, then one line a row, items joined
// by the separator. An item holding the separator, a double quote or a line break is put in
// double quotes with its inner quotes doubled; the text is written as UTF-8. The file is
// written to a temporary beside the target and committed over it, so a kill leaves the old
// file or the new one whole.
#include <functional>
#include <string>
#include <vector>

// An item as the export writes it.
std::string csvItem(const std::string& item, const std::string& separator);

// Fills cells with the values of a row, one per column.
using TcsvRowOf = std::function<void(int row, std::vector<std::string>& cells)>;

// Writes the names and rows 0 .. rows - 1; false, the target unchanged, when the file could
// not be written.
bool saveCsvTable(const std::string& filename, const std::string& separator, const std::vector<std::string>& names,
                  int rows, const TcsvRowOf& rowOf);
