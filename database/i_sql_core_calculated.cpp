// TsqlCore: calculated values of the current table, the formula's column references read
// from the row it is worked out for.
#include <optional>

#include "database/i_sql_calculated.h"
#include "database/i_sql_core.h"

std::string TsqlCore::calculated(int row, const std::string& formula, int /*ftType*/) {
    if (formula.empty()) return {};
    GoToRow(row);
    return ::calculated(row, formula, [this](const std::string& name) -> std::optional<std::string> {
        const int col = fields().indexOf(name);
        if (col < 0) return std::nullopt;
        return getcol(col);
    });
}
