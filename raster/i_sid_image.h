#pragma once
// A MrSID image read through the decoder library: its size, its box, and the scene a
// canvas rectangle shows of it, decoded at a power-of-two magnification into one byte
// buffer a band. Draws nothing: the drawing reader Tsid (raster_gui) puts scenes on canvases.
//
// Rules:
// - The library file is the setting "mrsid library" of the section "settings"
//   (libltidsdk.so by default) in the folder the object is made for; each object binds it
//   by its path, and the library stays loaded to the end of the run. It is present only
//   when it loads and all thirteen entry points are found.
// - Box: fminx = the geo x origin, fmaxy = the geo y origin + fmpp, fmaxx = fminx +
//   width x fmpp, fminy = fmaxy - height x fmpp (the origin taken as an outer corner, and
//   a pixel added in y alone).
// - A scene is decoded at magnification M: the largest power of two not above q = fmpp /
//   mp when q > 1, 1 / N for the smallest power of two N >= 2 not below 1 / q when q < 1.
// - Only images of one or three bands of one byte a sample are decoded.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/i_base_library.h"
#include "foundation/i_base_object.h"
#include "platform/rect.h"
#include "raster/i_sid_records.h"

class TsidImage : public TqvObject {
public:
    static constexpr const char* defaultLibrary = "libltidsdk.so";

    // Binds the library in dir (ending with a path separator).
    explicit TsidImage(const std::string& dir);
    ~TsidImage() override;
    TsidImage(const TsidImage&) = delete;
    TsidImage& operator=(const TsidImage&) = delete;

    // The library file name the setting gives.
    static std::string libraryName();
    // The magnification of a scene where one image pixel takes q canvas pixels.
    static double magnification(double q);

    // All entry points were found.
    bool bound() const { return fbound; }
    // Opens the file and reads its size, box and kinds; fvalid tells whether it opened.
    void setname(const std::string& value);
    // Decodes the scene that the canvas rectangle box shows around the world point
    // (centrex, centrey) at mp world units per canvas pixel into b1 (and b2, b3): cols x
    // rows pixels. box becomes the part of it the image covers. False, box unchanged, when
    // the scene misses the image or the decoder fails.
    bool getScene(plat::Rect& box, double centrex, double centrey, double mp, int& cols, int& rows);

    std::string fname;                   // the open file
    void* pt = nullptr;                  // the decoder's open image
    bool fvalid = false;                 // the library is bound and the file is open
    std::array<std::uint8_t*, 3> p{};    // the band buffers handed to the decoder
    std::uint32_t fwidth = 0, fheight = 0;
    std::uint32_t Colour = 0;            // the colour space, as the library reports it
    std::uint32_t dataType = 0;          // the sample type, as the library reports it
    std::uint16_t bands = 0;
    double fminx = 0, fminy = 0, fmaxx = 0, fmaxy = 0;  // the world box
    double fmpp = 0;                     // world units per pixel
    double minMag = 0, maxMag = 0;       // magnifications the file offers
    std::vector<std::uint8_t> b1, b2, b3;  // one byte a decoded pixel a band

private:
    void closeImage();

    bool fbound = false;
    TlibraryFunction<TsidOpenImageFn> fopenFunc{{"ltic_openMrSIDImageFile"}};
    TlibraryFunction<TsidCloseImageFn> fclose{{"ltic_closeImage"}};
    TlibraryFunction<TsidSizeFn> fwid{{"ltic_getWidth"}};
    TlibraryFunction<TsidSizeFn> fhei{{"ltic_getHeight"}};
    TlibraryFunction<TsidKindFn> fcolour{{"ltic_getColorSpace"}};
    TlibraryFunction<TsidKindFn> fData{{"ltic_getDataType"}};
    TlibraryFunction<TsidBandsFn> fBands{{"ltic_getNumBands"}};
    TlibraryFunction<TsidValueFn> fxorigin{{"ltic_getGeoXOrigin"}};
    TlibraryFunction<TsidValueFn> fyorigin{{"ltic_getGeoYOrigin"}};
    TlibraryFunction<TsidValueFn> fmp{{"ltic_getGeoXResolution"}};
    TlibraryFunction<TsidValueFn> fmin{{"ltic_getMinMagnification"}};
    TlibraryFunction<TsidValueFn> fmax{{"ltic_getMaxMagnification"}};
    TlibraryFunction<TsidDecodeFn> fimage{{"ltic_decode"}};
};

// The MrSID folder of the run: "MrSid/" of the add-on folder, or the program folder when
// no add-on folder is set.
std::string sidFolder();
// The library in dir loads and has every entry point.
bool sidLibraryPresent(const std::string& dir);
