#pragma once
// The table view's tests: a view on the shown form over a column list of the case's own,
// its rows answered from a table of texts (every value of an existing record).
#include <memory>
#include <string>
#include <vector>

#include "data_ui/p_Table.h"
#include "data_ui/tests/grid_fixture.h"

class TableTest : public GridTest {
protected:
    struct Col {
        const char* name;
        int type;
        int width;
        const char* def = "";
        bool readOnly = false;
    };
    // A view with the options already set by prepare, over the columns, rows answered from data.
    TQVstrTable& makeTable(const std::vector<Col>& cols, const std::vector<std::vector<std::string>>& rows,
                           const std::function<void(TQVstrTable&)>& prepare = {}) {
        data = rows;
        for (const Col& c : cols) {
            Tcolumn* column = source.Add(c.type);
            column->name = c.name;
            column->width = c.width;
            column->Default = c.def;
            column->readOnly = c.readOnly;
        }
        table = new TQVstrTable(form.get());
        table->setBounds(0, 0, 800, 400);
        if (prepare) prepare(*table);
        table->onNeedRow = [this](TObject*) {
            ++rowsFetched;
            const int r = table->g->pendingrow;
            if (r < 0 || r >= static_cast<int>(data.size())) return;
            pending.clear();
            for (const std::string& v : data[r]) pending.add(v, 0);
            table->g->pendingList = &pending;
        };
        table->onEdited = [this](TObject*) { edits.push_back(table->g->pendingValue); };
        table->onCommand = [this](TObject*) {
            commands.push_back({table->g->pendingCommand, table->g->pendingcol, table->g->pendingrow});
        };
        table->setCols(&source);
        table->setRows(static_cast<int>(rows.size()));
        return *table;
    }
    plat::Point centre(int col, int row) const {
        plat::Rect box;
        EXPECT_TRUE(table->g->getCellRect(box, col, row));
        return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    struct Command {
        int code, col, row;
        bool operator==(const Command&) const = default;
    };
    Tcolumns source;
    std::vector<std::vector<std::string>> data;
    TStringList pending;
    TQVstrTable* table = nullptr;  // freed with the form
    int rowsFetched = 0;
    std::vector<std::string> edits;
    std::vector<Command> commands;
};
