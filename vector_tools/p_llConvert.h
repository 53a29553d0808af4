#pragma once
// The state of the "Convert projection" dialog (TllConvert): one file of one kind, a drawing
// or exchange file (class 1), a georeferenced image (2) or a terrain grid (4), in a source
// coordinate system, converted into a target system and saved as a new file of its kind.
//
// Rules:
// - The source system: a drawing's own definition; else WGS84 latitude and longitude (101)
//   when the extent is probably latitude and longitude; else the default projection
//   (settings "settings" / "projection", "uk national grid" without the key). The target
//   starts as the default projection.
// - Refresh is enabled exactly when the two definition texts differ; save only after a
//   refresh, or when they are equal after a change.
// - Vectors: every vertex goes through longitude and latitude; an object with a vertex that
//   does not convert is left out, and the user is told how many were. Equal definitions
//   leave the copy as read. The saved drawing carries the target definition.
// - Grids are re-projected by TLLter; images by TllImageConvert (vector_tools_gui) over the
//   systems and extent held here, an image whose target extent cannot be worked out falling
//   back to "epsg,32601" on both sides.
// - The terrain preview shows altitude colours and direction shading, slope shading only
//   when the target is not latitude and longitude.
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "geometry/i_LL.h"
#include "vector/i_Dra_layers.h"

class TLLter;
class TTer;
class Tgrid;
class TProjParams;

class TllConvert : public TqvObject {
public:
    enum Tclass { none = 0, vector = 1, raster = 2, terrain = 4 };
    TllConvert();
    ~TllConvert() override;
    TllConvert(const TllConvert&) = delete;
    TllConvert& operator=(const TllConvert&) = delete;

    static std::string defaultProjection();
    // Reads the file and sets up both systems; vectors go into g as well. False, with the
    // reason told, when the file gave nothing. An image is opened by openImage, its extent
    // (sx1..sy2, smp) set first.
    bool open(const std::string& file, TgobArrays& g);
    // The systems of an image of that extent: the source by its extent, the target the same;
    // then, once the first conversion is done (or has fallen back), started().
    void imageSystems();
    void fallBack();
    void started();
    // A panel's change of the source or target system.
    void setSource(const TProjParams& p);
    void setTarget(const TProjParams& p);
    // The conversion of the source into g (vectors) or the grid re-projector's target; an
    // image's is the caller's, this only the states after it.
    void convert(TgobArrays& g);
    // The vectors or the grid written to the file; false, after the message, when the write
    // failed.
    bool save(TgobArrays& g, const std::string& file);
    // Whether the terrain preview shades slopes: only off latitude and longitude.
    bool slopeShading() const;
    bool differ() const { return sLL.getdef() != tLL.getdef(); }
    Tgrid* targetGrid() const;

    int fClass = none;
    TlatLong sLL, tLL;
    TgobArrays sG;
    bool opened = false, refreshEnabled = false, saveEnabled = false;
    int leftOut = 0;  // objects of the last vector conversion with a vertex that did not convert
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, smp = 0;

private:
    void changed();
    bool openVector(const std::string& file, TgobArrays& g);
    bool openTerrain(const std::string& file);
    void convertTerrain();
    void sourceFromExtent();

    std::unique_ptr<TTer> ter1;
    bool fellBack_ = false;
    std::unique_ptr<TLLter> LLter;
};
