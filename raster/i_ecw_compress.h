#pragma once
// A bitmap written as a new georeferenced ECW or JPEG 2000 file through the compressor
// library, which pulls the bitmap's rows through a C callback.
//
// Rules:
// - The compressor is loaded for this object from "ecw/" of the add-on folder (the
//   program folder when none is set) and unloaded with it.
// - The file's upper-left corner is (leftX, topY) with mp units a pixel; JPEG 2000
//   targets (.jp2) are written at the target compression 1, others at compressionRatio.
// - A target path of 260 bytes or more (the record's field with its terminating zero) is
//   refused. An open that fails leaves `error` its code (60: the source is too small); a
//   compression that fails removes the partly written file. Both give false, reason in err().
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "platform/bitmap.h"
#include "raster/i_ecw_library.h"

namespace plat {
class Canvas;
}

class TecwCompress : public TqvObject {
public:
    // With the compressor of the run's folder.
    TecwCompress();
    explicit TecwCompress(const std::string& folder);
    ~TecwCompress() override;
    TecwCompress(const TecwCompress&) = delete;
    TecwCompress& operator=(const TecwCompress&) = delete;

    // The source bitmap, not owned; sets height and fwidth.
    void setBM(const plat::Bitmap* value);
    // Compresses the source into the file; false on any failure.
    bool saveToFile(const std::string& target);
    // Source row `line` into the three bands, red, green and blue as floats: the library's
    // read callback. False for a row outside the source.
    bool readLine(std::uint32_t line, float** bands);

    TecwCompressor library;
    const plat::Bitmap* fbm = nullptr;  // the source
    plat::Bitmap fbm1;                  // 24-bit conversion row of sources of other formats
    bool fpresent = false;              // the compressor is bound and its record allocated
    std::int32_t fwidth = 0;
    std::uint32_t fline = 0;  // the line being read
    int error = 0;            // the open call's result
    TecwCompressClient* client = nullptr;
    std::int32_t height = 0;
    double compressionRatio = 10.0;
    double topY = 0, leftX = 0, mp = 1.0;

private:
    std::unique_ptr<plat::Canvas> rowCanvas;  // on fbm1 while the source needs converting
    std::string readFailure;                  // why the read callback stopped the library
    bool fillClient(const std::string& target);
};
