#pragma once
// A benchmark's project of one map, the global project pointing at it for the scope's life:
// its style set read from a text, its layers added by the benchmark, most often the grid of
// polygons "fields" (style 5, filled green and outlined black, no labels).
#include <string>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_view.h"
#include "polygon_grid.h"
#include "project/p_layer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "renderer_support.h"
#include "style/i_styleset.h"

inline constexpr const char* kFieldsStyles =
    "[styles]\r\n5.type=polygon\r\n5.name=fields\r\n5.fill.type=solid\r\n5.fill.colour=65280\r\n"
    "5.fill.opacity=100\r\n5.line.colour=0\r\n";

class MapScope : public RendererScope {
public:
    explicit MapScope(const std::string& styles = kFieldsStyles) : map(&own) {
        project = &own;
        TQVini ini(std::vector<std::uint8_t>(styles.begin(), styles.end()));
        map.ssr->loadFromFile(ini);
    }
    ~MapScope() { project = nullptr; }
    MapScope(const MapScope&) = delete;
    MapScope& operator=(const MapScope&) = delete;

    // The polygon grid over a width × height box written as "fields.dra" and added unlabelled.
    void addFields(int polygons, int vertices, double width, double height) {
        writePolygonGrid(path("fields.dra"), polygons, vertices, width, height);
        map.addLayer("fields", path("fields.dra"))->styleLink->setProperty("label option", "none");
    }
    // The map's view at 4 pixels a mm, `mp` world units a pixel, centred on (cx, cy).
    void viewAt(double mp, double cx, double cy) {
        Tview& view = *map.view;
        view.neatScale = false;
        view.setppmm(4);
        view.setmp(mp);
        view.centrex = cx;
        view.centrey = cy;
    }

    Tproject own;
    Tmap map;
};
