// TsqlCore: calculated values of the current table, the formula's column references read
// from the row it is worked out for.
#include <optional>

#include "database/i_sql_calculated.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_report.h"

std::string TsqlCore::calculated(int row, const std::string& formula, int /*ftType*/) {
    if (formula.empty()) return {};
    GoToRow(row);
    return ::calculated(row, formula, [this](const std::string& name) -> std::optional<std::string> {
        const int col = fields().indexOf(name);
        if (col < 0) return std::nullopt;
        return getcol(col);
    });
}

bool TsqlCore::setCalculated(int col, const TsqlSource::TformulaOf& formulaOf) {
    if (!source || col < 0 || col >= fcols) return false;
    std::optional<bool> written = source->setCalculated(col, formulaOf);
    if (written) {
        recountAfterWrite();
    } else {
        // One transaction for the column where the back end has them: one commit, and a kill
        // leaves the old column or the new.
        const bool batched = beginWrites();
        for (int row = 0; row < frows; ++row) setitem(col, row, calculated(row, formulaOf(row), 0));
        written = !batched || endWrites();
    }
    if (!*written) reportError(*this, "The values could not be written");
    return *written;
}
