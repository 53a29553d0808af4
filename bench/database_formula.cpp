// Formulas of calculated columns over 100,000 rows of a SQLite table: the arithmetic
// (price * count) + 1 and a reference followed through a link (shop.town), beside python3's
// sqlite3 issuing the same lookups row by row (aim: 1 s at most each, and at least as fast):
//   build/release/bench/database_bench --benchmark_filter='Formula|PythonRows'
// Each side times only its evaluation of every row; compare the fastest repetitions.
#include <benchmark/benchmark.h>

#include <string>

#include "database/i_sqlite_links.h"
#include "database_support.h"

namespace {

constexpr int kRows = 100'000;
constexpr int kShops = 1'000;

// A benchmark's database, with the services it is made under: items (price, count, shop) and
// shops (id, town), items.shop linked to shops.id.
struct TformulaFile {
    TformulaFile() {
        db.setfile(scope.path("formula.db"));
        db.ExecSQL("CREATE TABLE items (price DOUBLE, count INTEGER, shop INTEGER)");
        db.ExecSQL("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
                   ") INSERT INTO items SELECT i * 0.25, i % 17, i % " + std::to_string(kShops) + " FROM n");
        db.ExecSQL("CREATE TABLE shops (id INTEGER, town TEXT)");
        db.ExecSQL("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(kShops - 1) + ") INSERT INTO shops SELECT i, 'town ' || i FROM n");
        db.ExecSQL("CREATE INDEX shop_ids ON shops (id)");
        links.setDb(&db);
        links.setLink(links.findOrAdd("items", "shop"), "shops", "id");
        for (int id = 1; id <= kRows; ++id) ids.push_back(id);
        db.close();  // a fresh connection for each side
        db.reload();
    }
    BenchScope scope;
    TliteDB db;
    TliteLinks links;
    TiList ids;
};

void runFormula(benchmark::State& state, const char* formula) {
    TformulaFile file;
    for (auto _ : state) {
        TStringList results;
        const auto start = std::chrono::steady_clock::now();
        const bool valid = file.links.Formula(file.ids, "items", formula, results);
        state.SetIterationTime(secondsSince(start));
        if (!valid || results.count() != kRows || results.object(kRows - 1) != 1)
            return state.SkipWithError("not every row has its value");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void FormulaArithmetic(benchmark::State& state) { runFormula(state, "(price * count) + 1"); }
void FormulaLinked(benchmark::State& state) { runFormula(state, "shop.town"); }

// python3's own time for the same lookups, one statement per column and row, printed in seconds.
void runPython(benchmark::State& state, bool linked) {
    TformulaFile file;
    const std::string script =
        "import sqlite3, sys, time\n"
        "c = sqlite3.connect(sys.argv[1])\n"
        "rows, linked = int(sys.argv[2]), sys.argv[3] == '1'\n"
        "def one(sql, key):\n"
        "    row = c.execute(sql, (key,)).fetchone()\n"
        "    return None if row is None else row[0]\n"
        "s = time.perf_counter()\n"
        "out = []\n"
        "for i in range(1, rows + 1):\n"
        "    if linked:\n"
        "        out.append(str(one('SELECT town FROM shops WHERE id = ?', one('SELECT shop FROM items WHERE ROWID = ?', "
        "i))))\n"
        "    else:\n"
        "        p = one('SELECT price FROM items WHERE ROWID = ?', i)\n"
        "        n = one('SELECT count FROM items WHERE ROWID = ?', i)\n"
        "        out.append(('%.6f' % (p * n + 1)).rstrip('0').rstrip('.'))\n"
        "t = time.perf_counter() - s\n"
        "assert len(out) == rows\n"
        "print(t)\n";
    pythonIterations(state, "python3", script, {file.db.database(), std::to_string(kRows), linked ? "1" : "0"}, kRows);
}

void PythonRowsArithmetic(benchmark::State& state) { runPython(state, false); }
void PythonRowsLinked(benchmark::State& state) { runPython(state, true); }

}  // namespace

BENCHMARK(FormulaArithmetic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(PythonRowsArithmetic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(FormulaLinked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(PythonRowsLinked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
