// The table cursor's column written row by row: the rows read in ROWID order a batch at a
// time, each value worked out while its row is held, and each batch written by one statement.
#include <algorithm>
#include <utility>
#include <vector>

#include "database/i_sqlite_read.h"
#include "foundation/i_base_types.h"

namespace {

// Rows read before their values are written: the read is finished first, so that no write
// runs under an open read of the same table.
constexpr std::size_t kBatch = 16384;

// The cursor's ROWID read first while it lives, as it was before then.
class TwithRowID {
public:
    explicit TwithRowID(TliteRead& cursor) : cursor_(cursor), was_(cursor.withrowid()) { cursor.setWithRowID(true); }
    ~TwithRowID() { cursor_.setWithRowID(was_); }
    TwithRowID(const TwithRowID&) = delete;
    TwithRowID& operator=(const TwithRowID&) = delete;

private:
    TliteRead& cursor_;
    bool was_;
};

}  // namespace

bool TliteRead::setColumnByRow(int col, const std::function<std::string(int row)>& valueOf) {
    if (col < 0 || col >= columnCount()) return false;
    // The rows by ROWID, each with its row number.
    const TiList& list = ids();
    std::vector<std::pair<int, int>> rows(list.size());
    for (std::size_t row = 0; row < list.size(); ++row) rows[row] = {list[row], static_cast<int>(row)};
    if (!std::is_sorted(rows.begin(), rows.end())) std::sort(rows.begin(), rows.end());
    const TLiteColumn& column = *fcols[static_cast<std::size_t>(col)];
    const bool own = !(fwritesJoin && db->inTransaction());
    if (own && !db->beginUpdate()) return false;
    bool written = true;
    {
        const std::string update = "UPDATE " + table() + " SET " + TsqlBase::quoteName(column.name) +
                                   " = qv_value(ROWID) WHERE ROWID BETWEEN ";
        const TwithRowID withRowID(*this);
        TliteDB::TidValues batch;
        std::size_t next = 0;
        while (written && next < rows.size()) {
            batch.clear();
            written = StartRead("ROWID >= " + std::to_string(rows[next].first), "ROWID ASC");
            bool more = written;
            while (more && batch.size() < kBatch && next < rows.size() && (more = nextRow())) {
                while (next < rows.size() && rows[next].first < frowid) ++next;
                if (next == rows.size() || rows[next].first != frowid) continue;
                getvalues(true);
                // A value the column cannot take is left out, as setstr leaves it.
                TliteDB::Tparam param("");
                if (parameter(column, valueOf(rows[next].second), param)) batch.emplace_back(frowid, std::move(param));
                ++next;
            }
            finishRead();
            // A read that failed leaves the rest unwritten; one that ended means the rows
            // left are gone from the table.
            if (!more && written && !validRead) {
                db->RaiseError("Error reading the rows of " + table(), "UPDATE " + table());
                written = false;
            }
            if (!more) next = rows.size();
            if (written && !batch.empty())
                written = db->runWithValues(update + std::to_string(batch.front().first) + " AND " +
                                                std::to_string(batch.back().first) + " AND qv_held(ROWID)",
                                            batch);
        }
    }
    dropHeldRow();
    return (!own || db->endUpdate()) && written;
}
