#pragma once
// Small files the tests of file previews open: a shapefile of two columns, images without
// georeference, the raster tests' stand-in ECW files, a terrain grid and an RTF document.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "exchange/p_shp.h"
#include "raster/p_3d_files.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_dbase.h"

// base.shp (returned), .shx and .dbf: three points whose table holds the columns NAME (text)
// and AREA (number).
inline std::string twoColumnShapefile(const std::string& base) {
    TgobArray layer;
    for (int i = 0; i < 3; ++i) layer.addPoint(i, 10 + i);
    layer.updateBounds();
    TwriteSHP writer;
    EXPECT_TRUE(writer.Write(layer, base + ".shp")) << writer.err();
    TdbfMake make;
    make.add("NAME", 'C', 10, 0);
    make.add("AREA", 'N', 10, 2);
    EXPECT_TRUE(make.save(base + ".dbf"));
    Tdbf table;
    EXPECT_TRUE(table.setFilename(base + ".dbf"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(table.setStringValue(0, table.addrow(), "n" + std::to_string(i)));
    return base + ".shp";
}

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

// The grid of an ESRI ASCII grid file written as a .ter file; false when either fails.
inline bool terFromAscii(const std::string& ascii, const std::string& ter) {
    TArcGrid arc;
    TTer writer;
    return arc.setFilename(ascii) && writer.saveAs(arc, ter);
}

inline std::string rtfText(const std::string& text) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs48 " + text + "\\par}";
}
