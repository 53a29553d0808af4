// TsqlCore: the filter, kept whole and cut into its conditions at each " AND ".
#include "database/i_sql_core.h"

#include <string_view>

#include "database/i_sqlite_read.h"

namespace {

constexpr std::string_view kAnd = " AND ";

}  // namespace

// The parts of whereList joined again give the whole text.
std::string TsqlCore::getFilter() const { return filter; }

void TsqlCore::dropFilter() {
    filter.clear();
    whereList.clear();
}

void TsqlCore::setFilter(const std::string& value) {
    filter = value;
    if (source) source->setFilter(value);
    whereList.clear();
    for (std::size_t from = 0; !value.empty();) {
        const std::size_t at = value.find(kAnd, from);
        whereList.add(value.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + kAnd.size();
    }
    refresh();
}
