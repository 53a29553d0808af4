#pragma once
// The Style pages' rules: a project with its map, drawings of squares with columns (and, when
// asked, a style set of their own) written into the test's folder, layers over them and a
// CSV table linked as a layer's external data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

class StyleRulesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        ownProject = std::make_unique<Tproject>();
        ::project = ownProject.get();
        map = std::make_unique<Tmap>(ownProject.get());
        map->view->neatScale = false;
    }
    void TearDown() override {
        layers.clear();
        map.reset();
        ::project = nullptr;
        ownProject.reset();
        FoundationTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    // Squares side by side, one per row of values (their columns named), captioned by the
    // first value; with styles the drawing embeds a style set.
    std::string drawing(const std::string& name, const std::vector<std::string>& columns,
                        const std::vector<std::vector<std::string>>& rows, bool withStyles = false) {
        TgobArray g;
        for (const std::string& c : columns) g.addColumn(c, "", 1);
        double x = 0;
        for (const auto& row : rows) {
            Tgob& ob = *g.getItem(g.add(6, Txyvalues{{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}, {x, 0}}));
            for (std::size_t c = 0; c < row.size(); ++c) ob.setcol(static_cast<int>(c), row[c]);
            if (!row.empty()) ob.setCaption(row[0]);
            x += 20;
        }
        if (withStyles) g.getIni().writestring("styles", "5", "fill.colour=255");
        EXPECT_TRUE(TwriteDra().write(g, path(name)));
        return path(name);
    }
    Tlayer& layerOf(const std::vector<std::string>& files) {
        layers.push_back(std::make_unique<Tlayer>(map.get()));
        TStringList names;
        for (const std::string& f : files) names.add(f);
        layers.back()->load(names);
        return *layers.back();
    }
    // A CSV table of the fields linked to the layer's first drawing.
    void linkTable(Tlayer& layer, const std::string& csv) {
        const std::string file = path("table.csv");
        ASSERT_TRUE(os->WriteTextFile(file, csv));
        layer.externalData = new TdataLink(file, layer.drawingOf(0));
        layer.styleLink->externalData = layer.externalData;
    }
    static std::vector<std::string> saved(const TstyleLink& link) {
        TStringList list;
        link.saveToIni(list);
        std::vector<std::string> lines;
        for (int i = 0; i < list.count(); ++i) lines.push_back(list[i]);
        return lines;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }

    std::unique_ptr<Tproject> ownProject;
    std::unique_ptr<Tmap> map;
    std::vector<std::unique_ptr<Tlayer>> layers;
};
