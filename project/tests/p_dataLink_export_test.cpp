// The data link's attribute export: pseudo-columns, the layer's columns and external fields,
// captions and style names as the layer's labels give them.
#include <gtest/gtest.h>

#include "database/i_sql_core.h"
#include "project/p_captions.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_styleLink.h"
#include "project/tests/data_link_fixture.h"

// A suite name of its own beside the widget-free data-link suite.
class DataLinkExportTest : public DataLinkTest {};

// The option list is deliberately out of order and holds an unknown name. The header still comes
// out as caption, area, ward, rate, name, people, and "nothing" leaves no empty column behind.
TEST_F(DataLinkExportTest, TheExportPutsPseudoColumnsFirstThenColumnsThenExternalFields) {
    const std::string file = source("db");
    TgobArray layer;
    layer.getColumns().Add(1)->name = "ward";
    layer.getColumns().Add(6)->name = "rate";
    // The ring closes on its first point and is 10 by 10, hence the exported area of 100.00.
    const Txyvalues square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    for (const char* caption : {"A1", "B2"}) {
        Tgob& g = *layer.getItem(layer.add(6, square));
        g.setCaption(caption);
        // Quotes inside a value test the CSV escaping: w "A1" must leave as "w ""A1""", while the
        // number column stays unquoted.
        g.setcol(0, std::string("w \"") + caption + "\"");
        g.setcol(1, "1.5");
    }
    TdataLink link(&layer);
    link.setdef(linkDef(file));
    TStringList options;
    for (const char* option : {"area", "rate", "external:name", "caption", "nothing", "external:people", "ward"}) options.add(option);
    ASSERT_TRUE(link.saveAttributes(path("out.csv"), &options, false));
    EXPECT_EQ(os->ReadTextFile(path("out.csv")),
              "caption,area,ward,rate,name,people\r\n"
              "\"A1\",100.00,\"w \"\"A1\"\"\",1.5,\"Ayr\",10\r\n"
              "\"B2\",100.00,\"w \"\"B2\"\"\",1.5,\"Bude\",20\r\n");

    // Inserting at 0 moves ward and rate up one, so the export has to find them by name. The new
    // column's cells are empty, and that emptiness replaces the computed 100.00.
    layer.insertColumn(0, "area", "", 6);
    // With the last argument true, just the object in state 3 is exported, so A1 drops out.
    layer.getItem(1)->state = 3;
    ASSERT_TRUE(link.saveAttributes(path("out.csv"), &options, true));
    EXPECT_EQ(os->ReadTextFile(path("out.csv")), "caption,area,ward,rate,name,people\r\n\"B2\",,\"w \"\"B2\"\"\",1.5,\"Bude\",20\r\n")
        << "the layer's own area column";
}

TEST_F(DataLinkExportTest, TheExportTakesCaptionsAndStyleNamesFromTheLayersLabels) {
    const std::string file = source("db");
    TgobArray objects;
    objects.addColumn("ward", "", 1);
    addPoints(objects, {"A1", "B2"});
    objects.getItem(0)->setcol(0, "North");
    objects.getItem(1)->setcol(0, "South");
    Tlayer layer;
    auto link = std::make_unique<TdataLink>(&objects);
    link->setdef(linkDef(file));
    layer.externalData = link.get();
    // The label text now comes from the ward column, so "North" replaces "A1" in the caption
    // column. The row lookup still uses the object's own caption, which is why "Ayr" is found for
    // it.
    layer.styleLink->setProperty("label option", "data:ward");
    Tcaptions labels;
    labels.setlay(&layer);
    ASSERT_EQ(link->captions, &labels);
    TStringList options;
    for (const char* option : {"caption", "style name", "external:name"}) options.add(option);
    ASSERT_TRUE(link->saveAttributes(path("out.csv"), &options, false));
    const std::string unknown = layer.styleLink->getStyleName(*objects.getItem(0));
    EXPECT_EQ(os->ReadTextFile(path("out.csv")), "caption,style,name\r\n\"North\",\"" + unknown + "\",\"Ayr\"\r\n\"South\",\"" +
                                                     unknown + "\",\"Bude\"\r\n");
    // The link is destroyed before the layer, being declared after it, so the layer must let go of
    // the pointer first.
    layer.externalData = nullptr;
}
