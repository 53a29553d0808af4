/*
 * Answers questions of loading, zooming and picking from plain values and keeps no changing state,
 * so the functions can be called in any order. The disk is looked at only to compare and measure
 * files, with error codes, so a missing file gives an ordinary answer and no exception. The sizes
 * from filesBytes feed firstLayerLargestScale, and a row found by pickSetup feeds allowedTypes.
 */
#include "app/m_fileRules.h"

#include <cmath>
#include <filesystem>

#include "foundation/i_base_os.h"

std::string windowCaption(const std::string& text) { return kCaptionPrefix + text; }

namespace {

// False for an empty name, a folder or a missing file.
bool exists(const std::string& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

// The same file, also when one name takes a detour through links or "..".
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Equal names match even when no such file exists. The comparison on disk is made only when
    // both exist.
    return a == b || (exists(a) && exists(b) && std::filesystem::equivalent(a, b, error));
}

}  // namespace

// The template test comes first, so a template is named in the caption wherever it lies.
// tempFolder must end with its separator, because "temp.geo" is joined straight onto it.
TloadedName loadedName(const std::string& file, int fileType, const std::string& tempFolder, const std::string& newProject,
                       const std::string& newFromTemplate) {
    if (fileType == fileType::projectTemplate) return {"", newFromTemplate + ": " + Tos::ExtractFileName(file)};
    if (file.empty() || sameFile(file, tempFolder + "temp.geo")) return {"", newProject};
    return {file, file};
}

// 0 gives 5, 50 gives 30 and 100 gives 55. Dividing by 100.0 keeps the halves: 1 makes 5.5, which
// rounds to 6.
int loadPercent(int projectPercent) { return static_cast<int>(std::lround(projectPercent * 50 / 100.0 + 5)); }

// Each layer is judged alone, so two of 15000000 bytes give 0. A layer of exactly 20971520 bytes
// is not yet large.
double firstLayerLargestScale(const std::vector<std::uint64_t>& layerBytes, double maxScale) {
    for (const std::uint64_t bytes : layerBytes)
        if (bytes > kLargeLayerBytes) return maxScale;
    return 0;
}

std::uint64_t filesBytes(const std::vector<std::string>& files) {
    std::uint64_t total = 0;
    for (const std::string& file : files) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        // On an error the size is the largest possible number, which must not get into the sum.
        if (!error) total += size;
    }
    return total;
}

bool savedLiveBecomesLayer(int fileType, bool addPreference) { return fileType == fileType::drawing && addPreference; }

namespace {

namespace ft = fileType;

// Every Tpick needs a row here. Only the new layer has an empty type list, and only it takes
// several files at once.
const TpickSetup kPicks[] = {
    {Tpick::openProject, "Open project", {ft::project}, ft::project, false, false, "projects"},
    {Tpick::importLayers, "Import layers from another project", {ft::project}, ft::project, false, false, "projects"},
    {Tpick::newLayer, "Choose files for new layer", {}, ft::drawing, true, false, "layers"},
    {Tpick::loadLive, "Load file into live layer", {ft::drawing, ft::shapefile, ft::mif, ft::tab, ft::postScript, ft::eps},
     ft::drawing, false, false, "layers"},
    {Tpick::addToLive, "Add file to live layer", {ft::drawing, ft::shapefile, ft::mif, ft::tab, ft::postScript, ft::eps},
     ft::drawing, false, false, "layers"},
    {Tpick::saveLive, "Save live layer", {ft::drawing}, ft::drawing, false, true, "live"},
    {Tpick::saveLiveWithColumns, "Save live layer", {ft::drawing, ft::csv}, ft::drawing, false, true, "live"},
    {Tpick::saveProject, "Save project", {ft::project}, ft::project, false, true, "projects"},
    {Tpick::savePageTemplate, "Save as page template", {ft::pageTemplate}, ft::pageTemplate, false, true, "pages"},
    {Tpick::importPageTemplate, "Import page template", {ft::project, ft::projectTemplate, ft::pageTemplate},
     ft::pageTemplate, false, false, "pages"},
};

// The file classes a layer can be made of: vector, bitmap, terrain and web.
bool layerClass(int fileClass) { return fileClass == 1 || fileClass == 2 || fileClass == 4 || fileClass == 6; }

}  // namespace

const TpickSetup& pickSetup(Tpick pick) {
    for (const TpickSetup& setup : kPicks)
        if (setup.pick == pick) return setup;
    // A value without a row gets the first one, so the reference is valid in any case. The rows
    // last as long as the program.
    return kPicks[0];
}

bSet allowedTypes(const TpickSetup& setup) {
    bSet set;
    if (setup.allowed.empty()) {
        // Types 1 to 254 are tried by their class; with an empty list the loop below adds nothing
        // more.
        for (int type = 1; type < 255; ++type)
            if (layerClass(Tos::FileClass(type))) set.set(static_cast<std::size_t>(type));
    }
    for (const int type : setup.allowed) set.set(static_cast<std::size_t>(type));
    return set;
}
