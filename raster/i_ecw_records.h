#pragma once
// The calls and records of the ECW decoder and compressor libraries as the program binds
// them: the one layout both sides of a binding keep (the reader and writer here, the test
// stand-ins). Only the fields the program reads or fills are declared; the libraries keep
// anything else behind them. Texts are 8-bit file-system texts, except the wide path of
// the open call. Results of 0 mean success.
#include <cstdint>

// The library's description of an open file view; read only, owned by the library.
struct TecwFileInfo {
    std::uint32_t nSizeX = 0, nSizeY = 0;  // pixels
    std::uint16_t nBands = 0;
    std::uint32_t eCellSizeUnits = 0;  // ecw::feetUnits for feet, else metres or ground units
    double fCellIncrementX = 0, fCellIncrementY = 0;  // size of a cell; y negative when rows run south
    double fOriginX = 0, fOriginY = 0;                // outer corner of the top-left cell
    const char* szProjection = nullptr;               // "RAW" for a file without projection
    std::uint8_t bitDepth = 0;                        // ecw::fourBytes: four bytes a pixel in a view line
};

struct TecwCompressClient;

extern "C" {
// One source line into the three bands (red, green, blue, a float a pixel); false stops.
typedef bool (*TecwReadCallback)(TecwCompressClient* client, std::uint32_t line, float** bands);
typedef void (*TecwStatusCallback)(TecwCompressClient* client, std::uint32_t line);
// True asks the library to stop.
typedef bool (*TecwCancelCallback)(TecwCompressClient* client);
}

// The compression record the compressor library allocates and the program fills.
struct TecwCompressClient {
    static constexpr int fileNameSize = 260;  // bytes, the terminating zero included
    char szOutputFilename[fileNameSize] = {};
    float fTargetCompression = 0;
    std::uint32_t CompressFormat = 0;  // ecw::formatRGB
    std::uint32_t nInOutSizeX = 0, nInOutSizeY = 0;
    std::uint16_t nInputBands = 0;
    TecwReadCallback readCallback = nullptr;
    TecwStatusCallback statusCallback = nullptr;
    TecwCancelCallback cancelCallBack = nullptr;
    void* userData = nullptr;
    double fCellIncrementX = 0, fCellIncrementY = 0;
    double fOriginX = 0, fOriginY = 0;  // outer corner of the top-left cell
};

namespace ecw {
constexpr std::uint32_t feetUnits = 3;  // eCellSizeUnits of a file measured in feet
constexpr std::uint8_t fourBytes = 32;  // bitDepth of files read four bytes a pixel
constexpr std::uint32_t formatRGB = 4;  // CompressFormat of three-band colour
constexpr int inputTooSmall = 60;       // the open error of a source too small to compress
}  // namespace ecw

// The entry points, by their published names.
extern "C" {
// NCSOpenFileViewW (path, receives the view, refresh callback or nullptr)
typedef int TecwOpenFileViewFn(const wchar_t* path, void** view, void* refresh);
// NCSCloseFileView
typedef int TecwCloseFileViewFn(void* view);
// NCSGetViewFileInfo (view, receives the record)
typedef int TecwGetViewFileInfoFn(void* view, TecwFileInfo** info);
// NCSSetFileView (view, band count, band indices, left, top, right, bottom cells, view width, height)
typedef int TecwSetFileViewFn(void* view, std::uint32_t bands, std::uint32_t* bandList, std::uint32_t left,
                            std::uint32_t top, std::uint32_t right, std::uint32_t bottom, std::uint32_t width,
                            std::uint32_t height);
// NCSReadViewLineBGR: three bytes a pixel, blue first
typedef int TecwReadViewLineBGRFn(void* view, std::uint8_t* line);
// NCSReadViewLineBGRA: four bytes a pixel, blue first
typedef int TecwReadViewLineBGRAFn(void* view, std::uint32_t* line);

// NCSEcwCompressAllocClient, NCSEcwCompressFreeClient
typedef TecwCompressClient* TecwCompressAllocClientFn();
typedef int TecwCompressFreeClientFn(TecwCompressClient* client);
// NCSEcwCompressOpen (client, preview only)
typedef int TecwCompressOpenFn(TecwCompressClient* client, bool preview);
// NCSEcwCompress: reads every line through the read callback and writes the file
typedef int TecwCompressFn(TecwCompressClient* client);
// NCSEcwCompressClose
typedef int TecwCompressCloseFn(TecwCompressClient* client);
}
