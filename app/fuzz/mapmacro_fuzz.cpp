// The map view's macro commands run from bytes on a small map, headless: each line is one
// command, its first byte choosing the code among every code of the command table, the rest
// a macro text of items name=value with any keys and values. File names are kept inside the
// input's folder. After every command the view's centre, scale and rotation are finite and the
// scale above 0. No crash, hang or sanitizer report.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/m_mapView.h"
#include "app/p_macro.h"
#include "app/p_macroCommands.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_view.h"
#include "foundation/testing/desktop_fuzz.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_project.h"
#include "vector/i_Dra_gob.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 4096;
constexpr std::size_t kMaxCommands = 64;

// The codes the processor can hand on: every code of the table and one it lacks.
constexpr int kCodes[] = {
    mcGoto, mcZoomAndGoto, mcZoom, mcZoomRelative, mcTrack, mcRestore, mcGotoId, mcGotoFind, mcClearResults,
    mcRenameMarker, mcAddVertex, mcExit, mcClearLiveLayer, mcRedraw, mcRefresh, mcTool, mcLoadProject, mcMedia,
    mcPanRight, mcPanUp, mcScript, mcLayerSetUp, mcEditStyles, mcEditDatabase, mcWebSite, mcLaunchProgram,
    mcBringToFront, mcAddLayer, mcRemoveLayer, mcSaveProject, mcMoveLayerToLiveLayer, mcLoadLiveLayer,
    mcMoveLayerUp, mcMoveLayerDown, mcHideLayer, mcPrint, mcClearMarkers, mcSaveMarkers, mcConvertFile,
    mcSaveScreen, mcSaveLiveLayer, mcIdsToLabels, mcLabelsToIds, mcRemoveDuplicateObjects, mcInheritAttributes,
    mcApplyPending, mcGetCalibration, mcSaveLegend, mcModifyLayer, mcEmail, mcSetBaseMap, mcLoadStyles,
    mcSaveStyles, mcImportAttributes, mcExportAttributes, mcAddAttribute, mcDeleteAttribute, mcSetAttribute,
    mcSelect, mcImportSymbol, mcGoogleEarth, mcAddMarker, mcAddMenu, mcAddSubmenu, mcDeleteMenu, mcClearMenu,
    mcAddSpecialistMenu, mcVectorAction, mcMakeExtract, mcNone, 999};

// What the view keeps between inputs: a form with a 64 x 48 view over a map of its own.
struct Tstage {
    Tproject project;
    Tmap map{&project};
    TqvForm form;
    TMapPanel2* view = nullptr;  // the form's child
    Tstage() {
        map.dragMargin = 8;
        form.setBounds(0, 0, 80, 60);
        form.setVisible(true);
        view = new TMapPanel2(&form);
        view->setBounds(0, 0, 64, 48);
        view->setMap(&map);
    }
};

// The items, with file names made names of the input's folder.
TStringList keepFilesInside(const TStringList& list, const std::filesystem::path& folder) {
    TStringList kept;
    for (int i = 0; i < list.count(); ++i) {
        const std::size_t equals = list[i].find('=');
        const std::string key =
            lowerAscii(std::string(trimmedView(std::string_view(list[i]).substr(0, std::min(equals, list[i].size())))));
        if (equals == std::string::npos || (key.find("filename") == std::string::npos && key.find("target") == std::string::npos)) {
            kept.add(list[i]);
            continue;
        }
        std::string name(trimmedView(std::string_view(list[i]).substr(equals + 1)));
        for (char& c : name)
            if (c == '/' || c == '\\') c = '_';
        kept.add(key + "=" + (folder / (name.empty() || name == "." || name == ".." ? "x" : name)).string());
    }
    return kept;
}

void reset(Tstage& s) {
    s.map.liveLayer->clear();
    s.map.liveLayer->markers->clear();
    Tview& v = *s.map.view;
    v.neatScale = false;
    v.rotation = 0;
    v.setppmm(4);
    v.setmp(1);
    v.centrex = v.centrey = 100;
    Tgob& g = *s.map.liveLayer->getItem(s.map.liveLayer->add(6, {{90, 90}, {90, 110}, {110, 110}, {110, 90}, {90, 90}}));
    g.setCaption("A");
    g.state = 3;
    s.map.liveLayer->addPoint(120, 80);
    s.map.liveLayer->markers->add(95, 95, 1000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    static Tstage* stage = new Tstage;  // kept for the run, as the program keeps its view
    reset(*stage);
    const std::filesystem::path folder = freshFuzzFolder();
    std::size_t commands = 0;
    for (const std::string& line : fuzzLines(bytes)) {
        if (line.empty() || ++commands > kMaxCommands) continue;
        const int code = kCodes[static_cast<std::uint8_t>(line[0]) % std::size(kCodes)];
        TStringList items;
        TMapMacro::splitItems(line.substr(1), items);
        stage->view->runMacro(code, keepFilesInside(items, folder));
        const Tview& v = *stage->map.view;
        fuzzCheck(std::isfinite(v.centrex) && std::isfinite(v.centrey), "the view's centre not finite");
        fuzzCheck(std::isfinite(v.scale()) && v.scale() > 0, "the view's scale not finite and above 0");
        fuzzCheck(std::isfinite(v.rotation), "the view's rotation not finite");
    }
    return 0;
}
