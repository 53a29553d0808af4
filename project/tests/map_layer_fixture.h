#pragma once
// Tests of the map's layers: drawings of square polygons written into the test's folder,
// each square with its style number, caption, id and the values of its columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_fixture.h"
#include "project/p_layer.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

// One square of a test drawing: its lower-left corner and side.
struct Tsquare {
    double x = 0, y = 0, side = 10;
    int style = 5;
    std::string caption = {}, id = {};
    std::vector<std::string> values = {};  // of the drawing's columns, in order
};

class LayerTest : public MapTest {
protected:
    // Clockwise with y up, closed.
    static Txyvalues ring(double x, double y, double side) {
        return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
    }
    // A drawing of the squares (moved by shift) with the columns named, written as name in
    // the test's folder.
    std::string drawing(const std::string& name, const std::vector<Tsquare>& squares,
                        const std::vector<std::string>& columns = {}) {
        TgobArray g;
        for (const std::string& column : columns) g.addColumn(column, "", 1);
        for (const Tsquare& s : squares) {
            Tgob& ob = *g.getItem(g.add(6, ring(s.x + shift, s.y + shift, s.side)));
            ob.styleNumber = s.style;
            ob.setCaption(s.caption);
            if (!s.id.empty()) ob.setId(s.id);
            for (std::size_t c = 0; c < s.values.size(); ++c) ob.setcol(static_cast<int>(c), s.values[c]);
        }
        EXPECT_TRUE(TwriteDra().write(g, path(name)));
        return path(name);
    }
    double shift = 0;  // added to every square's corner

    static TStringList listOf(const std::vector<std::string>& lines) {
        TStringList list;
        for (const std::string& line : lines) list.add(line);
        return list;
    }
    static std::vector<std::string> linesIn(const TStringList& list) {
        std::vector<std::string> lines;
        for (int i = 0; i < list.count(); ++i) lines.push_back(list[i]);
        return lines;
    }
};
