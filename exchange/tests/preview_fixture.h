#pragma once
// What the preview tests share: a services object whose add-on folder holds the raster
// tests' stand-in ECW decoder, a shown form, and the small files a preview opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "exchange/p_shp.h"
#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/form.h"
#include "platform/testing/build_paths.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"
#include "vector/i_dbase.h"

class PreviewTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        os->addonDir = plat::testing::standinAddonDir();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, 460, 360);
        form->show();
    }
    void TearDown() override {
        form.reset();
        finalizeEdit();
        FoundationTest::TearDown();
    }

    std::string path(const std::string& name) const { return (root / name).string(); }
    std::string file(const std::string& name, const std::string& bytes) const {
        writeFileBytes(root / name, bytes);
        return path(name);
    }
    // A sparse file of that size after the bytes, so large files cost no disk.
    std::string sized(const std::string& name, const std::string& bytes, std::uintmax_t size) const {
        const std::string p = file(name, bytes);
        std::filesystem::resize_file(p, size);
        return p;
    }

    // Twenty points and a square, with a text column NAME.
    static void fill(TgobArray& layer) {
        layer.getColumns().Add(1)->name = "NAME";
        for (int i = 0; i < 20; ++i) layer.addPoint(100 + i * 5, 200 + i * 3);
        layer.add(6, TpolyXyValues{{{100, 200}, {100, 260}, {195, 260}, {195, 200}, {100, 200}}});
        layer.updateBounds();
    }
    // A shapefile of three points whose table holds the columns NAME (text) and AREA (number).
    std::string twoColumnShapefile(const std::string& name = "two") const {
        TgobArray layer;
        for (int i = 0; i < 3; ++i) layer.addPoint(i, 10 + i);
        layer.updateBounds();
        TwriteSHP writer;
        EXPECT_TRUE(writer.Write(layer, path(name + ".shp"))) << writer.err();
        TdbfMake make;
        make.add("NAME", 'C', 10, 0);
        make.add("AREA", 'N', 10, 2);
        EXPECT_TRUE(make.save(path(name + ".dbf")));
        Tdbf table;
        EXPECT_TRUE(table.setFilename(path(name + ".dbf")));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(table.setStringValue(0, table.addrow(), "n" + std::to_string(i)));
        return path(name + ".shp");
    }
    // A drawing of fill's objects, with a styles section in its settings when asked.
    std::string drawing(const std::string& name, bool withStyles) const {
        TgobArray layer;
        fill(layer);
        if (withStyles) {
            auto ini = std::make_unique<TQVini>();
            for (const char* line : {"20005.type=point", "20005.name=church", "10003.type=line", "10003.name=road",
                                     "7.type=polygon", "7.name=wood"})
                ini->getOrCreateSection("styles")->add(line);
            layer.setIni(std::move(ini));
        }
        TwriteDra writer;
        EXPECT_TRUE(writer.write(layer, path(name)));
        return path(name);
    }

    std::unique_ptr<plat::Form> form;
};

// An 8-bit grey TIFF of width by height in one strip, without any georeference.
inline std::string plainTiff(std::uint16_t width, std::uint16_t height, char grey = '\x80') {
    std::string b = std::string("II*\0", 4);
    auto put = [&b](std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(8, 4);
    const std::uint32_t entries = 9, data = 8 + 2 + entries * 12 + 4;
    put(entries, 2);
    const std::uint32_t tags[][3] = {{256, 3, width}, {257, 3, height}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                                     {273, 4, data}, {277, 3, 1}, {278, 3, height}, {279, 4, 1u * width * height}};
    for (const auto& t : tags) {
        put(t[0], 2);
        put(t[1], 2);
        put(1, 4);
        put(t[2], 4);
    }
    put(0, 4);
    return b + std::string(static_cast<std::size_t>(width) * height, grey);
}

// The stand-in decoder's ECW file: a computed image of width by height, its top-left corner at
// (originx, originy), one map unit a cell.
inline std::string standinEcw(int width, int height, double originx = 1000, double originy = 2000) {
    return "QVSTANDIN ECW\nwidth=" + std::to_string(width) + "\nheight=" + std::to_string(height) +
           "\nprojection=TM\noriginx=" + std::to_string(originx) + "\noriginy=" + std::to_string(originy) + "\n";
}

// An ESRI ASCII grid of 4 x 3 cells rising to the east.
inline std::string asciiGrid() {
    return "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 10\nnodata_value -9999\n"
           "1 20 40 60\n2 22 44 66\n3 24 48 72\n";
}

inline std::string rtfText(const std::string& text) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs48 " + text + "\\par}";
}
