#pragma once
// What the database benchmarks share: the widget-free services with SQLite, wall-clock
// seconds, and the fastest of the repetitions.
#include <algorithm>
#include <chrono>
#include <vector>

#include "database/i_sqlite_db.h"
#include "services_support.h"

// The widget-free services of a database benchmark; SQLite is let go with them.
class BenchScope : public WidgetFreeScope {
public:
    ~BenchScope() { finalizeSqlite(); }
};

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
