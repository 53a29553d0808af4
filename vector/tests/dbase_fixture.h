#pragma once
// Tables for the tests of dBase files: the four columns name (text), count (integer), flag
// (boolean) and value (double), made through TdbfMake, and raw views of their bytes.
#include <string>

#include "vector/i_dbase.h"
#include "vector_fixture.h"

class DbaseTest : public VectorTest {
protected:
    void TearDown() override {
        table.setFilename("");  // closed while os is there
        VectorTest::TearDown();
    }
    // name C 40, count N 10, flag L 1, value N 16.2: record length 68, header length 161.
    void makeColumns(Tcolumns& columns) {
        columns.Add(1)->name = "name";
        columns.Add(3)->name = "count";
        columns.Add(5)->name = "flag";
        columns.Add(6)->name = "value";
    }
    // The four-column table saved at name, opened in table.
    std::string makeTable(const std::string& name = "table.dbf") {
        Tcolumns columns;
        makeColumns(columns);
        TdbfMake make;
        make.add(columns);
        const std::string file = path(name);
        EXPECT_TRUE(make.save(file)) << make.err();
        EXPECT_TRUE(table.setFilename(file)) << table.err();
        return file;
    }
    // Rows of name, count, flag and value.
    void addRow(const std::string& name, int count, bool flag, double value) {
        const int row = table.addrow();
        ASSERT_GE(row, 0) << table.err();
        EXPECT_TRUE(table.setStringValue(0, row, name)) << table.err();
        EXPECT_TRUE(table.setIntegerValue(1, row, count));
        EXPECT_TRUE(table.setBooleanValue(2, row, flag));
        EXPECT_TRUE(table.setDoubleValue(3, row, value));
    }
    // The row flagged deleted, as another program would, and the table opened again.
    void flagDeleted(const std::string& file, int row) {
        std::string bytes = readFileBytes(file);
        bytes[table.headersize + static_cast<std::size_t>(row) * table.recordsize] = '*';
        writeFileBytes(file, bytes);
        EXPECT_TRUE(table.setFilename(file));
    }
    // The bytes of a row's record as the file holds them.
    std::string record(const std::string& file, int row) {
        return readFileBytes(file).substr(static_cast<std::size_t>(table.headersize + row * table.recordsize),
                                          table.recordsize);
    }
    // The texts of one column, row by row.
    std::vector<std::string> column(int col) {
        std::vector<std::string> texts;
        for (int row = 0; row < table.records(); ++row) texts.push_back(table.getString(col, row));
        return texts;
    }
    Tdbf table;
};
