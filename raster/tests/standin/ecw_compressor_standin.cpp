// Stands in for the ECW compressor library: writes the stand-in image files that the
// decoder stand-in reads (raster/tests/standin_file.h), with the record's georeference and target
// compression among the keys. Sources narrower or lower than the minimum size (128 pixels
// unless the tests set another) fail the open with the error 60. Built a second time
// without NCSEcwCompressClose (QV_STANDIN_LACKING).
#include <cstdio>
#include <string>
#include <vector>

#include "raster/i_ecw_records.h"

namespace {

std::uint32_t minimumSize = 128;
int failAtLine = -1;  // the compression fails after writing this many lines; -1 never
int opens = 0;        // open calls since the tests last asked

void key(std::FILE* out, const char* name, double value) { std::fprintf(out, "%s=%.17g\n", name, value); }

}  // namespace

extern "C" {

TecwCompressAllocClientFn NCSEcwCompressAllocClient;
TecwCompressFreeClientFn NCSEcwCompressFreeClient;
TecwCompressOpenFn NCSEcwCompressOpen;
TecwCompressFn NCSEcwCompress;
TecwCompressCloseFn NCSEcwCompressClose;

TecwCompressClient* NCSEcwCompressAllocClient() { return new TecwCompressClient; }

int NCSEcwCompressFreeClient(TecwCompressClient* client) {
    delete client;
    return 0;
}

int NCSEcwCompressOpen(TecwCompressClient* client, bool) {
    ++opens;
    if (client->nInOutSizeX < minimumSize || client->nInOutSizeY < minimumSize) return ecw::inputTooSmall;
    if (!client->szOutputFilename[0] || client->CompressFormat != ecw::formatRGB || client->nInputBands != 3 ||
        !client->readCallback)
        return 2;
    return 0;
}

int NCSEcwCompress(TecwCompressClient* client) {
    std::FILE* out = std::fopen(client->szOutputFilename, "wb");
    if (!out) return 3;
    const std::uint32_t width = client->nInOutSizeX, height = client->nInOutSizeY;
    std::fprintf(out, "QVSTANDIN ECW\n");
    key(out, "width", width);
    key(out, "height", height);
    key(out, "cellx", client->fCellIncrementX);
    key(out, "celly", client->fCellIncrementY);
    key(out, "originx", client->fOriginX);
    key(out, "originy", client->fOriginY);
    key(out, "compression", client->fTargetCompression);
    std::fprintf(out, "pixels\n");
    std::vector<float> red(width), green(width), blue(width);
    float* bands[3] = {red.data(), green.data(), blue.data()};
    int result = 0;
    for (std::uint32_t line = 0; line < height && result == 0; ++line) {
        if (int(line) == failAtLine) result = 5;
        else if (client->cancelCallBack && client->cancelCallBack(client)) result = 6;
        else if (!client->readCallback(client, line, bands)) result = 7;
        for (std::uint32_t i = 0; i < width && result == 0; ++i) {
            const unsigned char bgr[3] = {static_cast<unsigned char>(blue[i]), static_cast<unsigned char>(green[i]),
                                          static_cast<unsigned char>(red[i])};
            std::fwrite(bgr, 1, 3, out);
        }
    }
    std::fclose(out);
    return result;
}

#ifndef QV_STANDIN_LACKING
int NCSEcwCompressClose(TecwCompressClient*) { return 0; }
#endif

// What the tests set and ask.
void qvStandinSetMinimumSize(std::uint32_t pixels) { minimumSize = pixels; }
void qvStandinFailAtLine(int line) { failAtLine = line; }
int qvStandinOpens() {
    const int count = opens;
    opens = 0;
    return count;
}
}
