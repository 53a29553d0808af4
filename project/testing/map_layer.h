#pragma once
// For the fuzz targets of a map's layer settings: a project with its map, whose folder holds
// one drawing (objects with the ids 1 and 17, a column "name"), written once for the run; a
// layer group read into the map, and a layer's section written and read back.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/testing/fuzz_support.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

class TfuzzMap {
public:
    TfuzzMap() : map(&own) {
        project = &own;
        own.fdir = folder().string() + "/";
    }
    ~TfuzzMap() { project = nullptr; }
    TfuzzMap(const TfuzzMap&) = delete;
    TfuzzMap& operator=(const TfuzzMap&) = delete;

    // Reads "[map 1]" and one layer group of the drawing followed by the lines; the layer,
    // or none.
    Tlayer* read(const std::string& lines) {
        const std::string text = "[map 1]\r\nlayers=1\r\n[layer 1]\r\nfiles=1\r\nfile 1=fuzz.dra\r\n" + lines;
        TQVini ini(std::vector<std::uint8_t>(text.begin(), text.end()));
        map.loadfromIni(ini);
        return map.getcount() == 1 ? map.getitem(0) : nullptr;
    }
    // The layer's section as written, without its group line.
    std::string written() {
        TStringList list;
        map.getitem(0)->saveToList(list, 1);
        list.remove(0);
        return list.text();
    }

    Tproject own;
    Tmap map;

private:
    static const std::filesystem::path& folder() {
        static const std::filesystem::path made = [] {
            const std::filesystem::path dir = fuzzRoot() / "map";
            std::filesystem::create_directories(dir);
            TgobArray g;
            g.addColumn("name", "", 1);
            const Txyvalues square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
            for (const char* id : {"1", "17"}) {
                Tgob& ob = *g.getItem(g.add(6, square));
                ob.setId(id);
                ob.setcol(0, std::string("n") + id);
            }
            TwriteDra().write(g, (dir / "fuzz.dra").string());
            return dir;
        }();
        return made;
    }
};
