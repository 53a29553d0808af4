#pragma once
// The rules of the layer set-up and its pages that need no widget (TsetupRules): the tabs a
// bound layer enables, the Visibility page's enabling and its scale texts, the About page's
// kind and bounding box, the raster Style page's enabling, and the change a "Change files"
// choice makes to a layer's files.
//
// Rules:
// - The Data tab is enabled only for vector layers (file class 1), greyed for more than one
//   file and read-only unless the layer is a drawing (file type 1).
// - "Change files" removes the layer's files that are not chosen (last to first) and loads
//   the chosen ones it does not hold; nothing chosen changes nothing.
#include <string>
#include <vector>

// The Style tab's page for a layer class.
enum class TstylePageKind { keep, vector, raster };

struct TsetupTabs {
    bool dataEnabled = false, dataGrayed = false, dataReadOnly = true;
    TstylePageKind style = TstylePageKind::keep;
};

// What the Visibility page shows and enables.
struct TvisControls {
    bool hideObsShown = false, snapShown = false;
    bool hideObsEnabled = true, scalesEnabled = true, opacityEnabled = true;
};

// The raster Style page's enabling for a bit depth and the "White areas transparent" box.
struct TrasterControls {
    bool colour = false, grey = false, merge = false, precedence = false;
};

// What "Change files" does to a layer: the indices of the files to remove, highest first,
// and the full paths of the files to load (the kept ones among them, which a load skips).
struct TfileChange {
    std::vector<int> remove;
    std::vector<std::string> chosen;
    bool changes() const { return !chosen.empty(); }
};

class TsetupRules {
public:
    static TsetupTabs tabs(int fileclass, int fileType, int fileCount);
    static TvisControls visibility(int fileclass, int fileType, bool hidden);
    static TrasterControls raster(int depth, bool whiteTransparent);
    // The interface word of a layer's kind ("Vector layer", ...); empty for other classes.
    static std::string kindWord(int fileclass, bool isMono, bool grayscale);
    // "x1, y1, x2, y2" with at most 2 decimals each.
    static std::string boxText(double x1, double y1, double x2, double y2);
    // A scale denominator with at most 3 decimals, trailing zeros dropped.
    static std::string scaleText(double scale);
    // The scale of an edit's text; false (the layer's value kept) for an empty or
    // unreadable text.
    static bool readScale(const std::string& text, double& scale);
    // The change from the layer's files, its folder and the bare names chosen.
    static TfileChange changeFiles(const std::vector<std::string>& files, const std::string& dir,
                                   const std::vector<std::string>& chosenNames);
    // The bare name of a path.
    static std::string bareName(const std::string& path);
};
