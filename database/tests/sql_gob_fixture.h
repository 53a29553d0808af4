#pragma once
// Searches of a test layer through an SQL connection: the layer's objects added with their
// captions and values, the search made over it, the rows found and the table's rows as text.
#include <memory>
#include <string>

#include "database/i_sql_gob.h"
#include "sqlite_fixture.h"
#include "vector/i_Dra_layer.h"

class SqlGobFixture : public SqliteTest {
protected:
    static Txyvalues square(double side) { return Txyvalues({{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}}); }
    void TearDown() override {
        search.reset();
        SqliteTest::TearDown();
    }
    // An object of the type with its caption and the values of the first columns (the columns'
    // defaults left out).
    Tgob& add(int type, TpolyXyView parts, const char* caption, std::initializer_list<const char*> values) {
        Tgob& g = *layer.getItem(layer.add(type, parts));
        g.setCaption(caption);
        g.dataList.clear();
        int col = 0;
        for (const char* v : values) g.setcol(col++, v);
        return g;
    }
    void startSearch() {
        search = std::make_unique<TsqlGobSearch>();
        search->setG(&layer);
    }
    // The positions found, comma-separated.
    std::string found() {
        std::string text;
        for (int i = 0; i < search->getcount(); ++i) text += (i ? "," : "") + std::to_string(search->getIndex(i));
        return text;
    }
    std::string table(const std::string& columns) {
        return rows(*search->database(), "SELECT " + columns + " FROM dra ORDER BY ROWID");
    }
    TgobArray layer;
    std::unique_ptr<TsqlGobSearch> search;
};
