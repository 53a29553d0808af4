/*
 * Turns plain layer facts, such as class, type, file count, colour depth and typed text, into
 * small structs and strings for display. The functions keep no state. The scale functions use the
 * number format of the global os object, or the UK one while os is null.
 */
#include "manager/p_setupRules.h"

#include <algorithm>

#include "foundation/i_base_os.h"

TsetupTabs TsetupRules::tabs(int fileclass, int fileType, int fileCount) {
    TsetupTabs t;
    if (fileclass == 1) {
        t.style = TstylePageKind::vector;
        t.dataEnabled = true;
        t.dataGrayed = fileCount > 1;
        // The flags are independent: three drawings give a tab that is enabled and greyed, yet not
        // read-only.
        t.dataReadOnly = fileType != 1;
    } else if (fileclass == 2) {
        t.style = TstylePageKind::raster;
    }
    return t;
}

TvisControls TsetupRules::visibility(int fileclass, int fileType, bool hidden) {
    TvisControls v;
    v.hideObsShown = fileclass == 1;
    v.snapShown = fileType == 1;
    v.hideObsEnabled = v.scalesEnabled = v.opacityEnabled = !hidden;
    return v;
}

TrasterControls TsetupRules::raster(int depth, bool whiteTransparent) {
    TrasterControls r;
    // Depth 1 enables colour and precedence, 8 only grey, and 0 none of the three.
    r.colour = r.precedence = depth == 1;
    r.grey = depth > 1;
    r.merge = whiteTransparent;
    return r;
}

std::string TsetupRules::kindWord(int fileclass, bool isMono, bool grayscale) {
    switch (fileclass) {
    case 1: return "Vector layer";
    case 2: return isMono ? "Monochrome raster layer" : grayscale ? "Grayscaleraster layer" : "Colour raster layer";
    case 4: return "3D terrain layer";
    default: return "";
    }
}

std::string TsetupRules::boxText(double x1, double y1, double x2, double y2) {
    return Tos::DoubleToStringUK(x1, 2) + ", " + Tos::DoubleToStringUK(y1, 2) + ", " + Tos::DoubleToStringUK(x2, 2) +
           ", " + Tos::DoubleToStringUK(y2, 2);
}

std::string TsetupRules::scaleText(double scale) { return os ? os->DoubleToString(scale, 3) : Tos::DoubleToStringUK(scale, 3); }

bool TsetupRules::readScale(const std::string& text, double& scale) {
    if (text.find_first_not_of(' ') == std::string::npos) return false;
    double d = 0;
    if (!(os ? os->StrToDouble(text, d) : Tos::StrToDoubleUK(text, d))) return false;
    // Written only after a successful parse, so a failed read leaves the caller's value alone.
    scale = d;
    return true;
}

std::string TsetupRules::bareName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TfileChange TsetupRules::changeFiles(const std::vector<std::string>& files, const std::string& dir,
                                     const std::vector<std::string>& chosenNames) {
    TfileChange c;
    if (chosenNames.empty()) return c;
    std::string folder = dir;
    // Folder "maps" and name "a.dra" give "maps/a.dra"; an empty folder leaves the name bare. The
    // result is compared with the layer's files as exact text.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    for (const std::string& name : chosenNames) c.chosen.push_back(folder + name);
    // Counting down lets a caller delete by these indices in turn without shifting the ones still
    // to come: of files a, b, c with only b chosen, the list is 2, 0.
    for (int i = static_cast<int>(files.size()) - 1; i >= 0; --i) {
        const std::string& f = files[static_cast<std::size_t>(i)];
        if (std::find(c.chosen.begin(), c.chosen.end(), f) == c.chosen.end()) c.remove.push_back(i);
    }
    return c;
}
