#pragma once
// The state of the terrain shading dialog (T3dShading): option 0 renders a surface as a
// shaded relief image, option 1 shades a calibrated image with it. It holds the loaded
// surface, the renderer's settings as the controls set them, the colour choice with the
// style set's colour ranges, which controls are enabled, the samples a cell, the size of the
// image a save makes, and the darker-value rule an image is combined by. T3dAct is the 3D
// utilities' macro entry, which serves no command: one object (ThreeDact), made by the
// utilities manager on the first 3D utility and freed at the program's end.
//
// Rules:
// - A .ter file is read as a terrain grid, any other as an ESRI ASCII grid; a grid the reader
//   refuses is told and nothing stays loaded.
// - Every own control but the file buttons is disabled until a surface is loaded; unticking
//   "Show altitude" disables the colour choices, both altitude edits, both colour buttons, the
//   style set button and the range list.
// - The colour choice reaches the renderer at the next preview (previewRange).
// - A style set without colour ranges is told and the set in use stays; with none in use the
//   choice falls back to 0.
// - Over an image, the samples a cell are the whole part of cell / image metres a pixel,
//   1 to 5.
// - A save whose image would pass the image limit is refused with a message before any
//   pixel is allocated.
// - The preview's readout adds three blanks and the height under the cursor, one decimal and
//   "m", while the cursor lies on the surface (edges included); nothing elsewhere.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "style/i_colour_range.h"

class Tgrid;
class TgridFile;
class Tstylerec;
class Tstylesetrec;

// What the renderer is given.
struct TshadeSettings {
    bool showAltitude = true, showSlope = true, showDirection = true;
    int altIntensity = 40, slopeIntensity = 40, directionIntensity = 7;
    int mincolour = 0, maxcolour = 0xFFFFFF;
    double mincolourZ = 0, maxcolourZ = 0;
    int resolution = 1;
    TcolourRange* cr = nullptr;  // none: the blend of the two colours; the state's own
};

class T3dShading {
public:
    enum Tcolours { defaultMax = 0, standard = 1, simple = 2, fromStyleSet = 3 };
    explicit T3dShading(int option);
    ~T3dShading();
    T3dShading(const T3dShading&) = delete;
    T3dShading& operator=(const T3dShading&) = delete;

    // --- the surface ---
    bool loadSurface(const std::string& file);
    Tgrid* grid() const;
    bool loaded() const { return grid() != nullptr; }
    // What follows the preview's coordinates with the cursor at (x, y).
    std::string heightReadout(double x, double y) const;

    // --- the colours ---
    void chooseColours(int choice) { colourOption = choice; }
    // The colour ranges (type 14) of the style set; false, after the message, without any.
    bool chooseStyleSet(const std::string& file);
    // No style set chosen: the choice falls back to 0 when no set is in use.
    void styleSetCancelled();
    // The range of the colour choice for the next preview; the altitude texts read first.
    void previewRange();
    int rangeCount() const { return static_cast<int>(rangeRecs.size()); }

    // --- enabling ---
    struct Tenabled {
        bool surface, altitude, altSlider, slopeSlider, directionSlider, colourChoices, altitudeEdits, colourButtons,
            styleSet, save, chooseSurface;
    };
    Tenabled enabled() const;

    // --- images ---
    static int samplesOverImage(double cell, double imageMp);
    // The relief image's size and metres a pixel; false, after the message, past the limit.
    bool reliefSize(int& width, int& height, double& mp) const;
    // Each byte of into becomes the smaller of its own and the other's.
    static void darker(std::uint8_t* into, const std::uint8_t* other, std::size_t bytes);

    int option;
    int colourOption = standard;
    TshadeSettings settings;
    std::string minZtext, maxZtext;
    std::vector<std::string> rangeNames;
    int rangeIndex = 0;
    bool imageLoaded = false;  // option 1: the image to shade

private:
    std::unique_ptr<TgridFile> surface_;
    std::unique_ptr<Tstylesetrec> ssr_;
    std::vector<Tstylerec*> rangeRecs;
    TcolourRange cr_;
};

// The 3D utilities' macro entry: no command is served.
class T3dAct {
public:
    bool processmacro(const std::string& command, TStringList& list);
};

// The 3D utilities' action object, made when missing.
T3dAct& threeDact();
// Whether it has been made since the last freeThreeDact.
bool threeDactMade();
// Frees it (the program's end; tests between cases).
void freeThreeDact();
