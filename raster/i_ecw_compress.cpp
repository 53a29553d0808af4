/*
 * Feeds a bitmap to the compressor library, which asks for the rows itself. setBM chooses how rows
 * are read, saveToFile fills the client record and runs open, compress and close, and during
 * compress the library calls back into readLine through the object pointer in userData. A row that
 * cannot be read leaves its reason in readFailure, which saveToFile puts into the error text.
 * setBM has to come before saveToFile, and the bitmap must outlive the saving.
 */
#include "raster/i_ecw_compress.h"

#include <cstring>
#include <exception>

#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

constexpr int kJpeg2000Type = 100;

}  // namespace

// The callbacks the library calls; exceptions never cross into it.
extern "C" {

static bool ecwCompressReadLine(TecwCompressClient* client, std::uint32_t line, float** bands) {
    auto* self = static_cast<TecwCompress*>(client->userData);
    return self->readLine(line, bands);
}

static bool ecwCompressCancel(TecwCompressClient*) { return false; }
}

TecwCompress::TecwCompress() : TecwCompress(ecwCompressorFolder()) {}

TecwCompress::TecwCompress(const std::string& folder) : library(folder) {
    fbm1.setPixelFormat(plat::PixelFormat::pf24bit);
    // Without the library client stays null and fpresent false, and saveToFile stops there before
    // it touches the record.
    if (!library.present()) return;
    client = library.alloc();
    fpresent = client != nullptr;
}

TecwCompress::~TecwCompress() {
    rowCanvas.reset();
    // dealloc is code of the library, so the record is freed here in the body, before the member
    // library is destroyed and unloads it.
    if (client) library.dealloc(client);  // nothing to undo when freeing fails
}

void TecwCompress::setBM(const plat::Bitmap* value) {
    // The canvas draws on fbm1, so it goes before fbm1 is resized.
    rowCanvas.reset();
    fbm = value;
    fwidth = value ? value->width() : 0;
    height = value ? value->height() : 0;
    // A 24-bit source needs no conversion row; readLine takes the null rowCanvas as the sign to
    // read its scan lines directly.
    if (!value || fwidth < 1 || value->pixelFormat() == plat::PixelFormat::pf24bit) return;
    fbm1.setSize(fwidth, 1);
    rowCanvas = std::make_unique<plat::Canvas>(fbm1);
}

bool TecwCompress::fillClient(const std::string& target) {
    // A name of 259 bytes still fits, its terminating zero coming from the memset below; 260 is
    // refused.
    if (target.size() >= sizeof(client->szOutputFilename)) {
        setErr("the file name is too long: " + target);
        return false;
    }
    std::memset(client->szOutputFilename, 0, sizeof(client->szOutputFilename));
    std::memcpy(client->szOutputFilename, target.data(), target.size());
    if (os && os->getFileType(target) == kJpeg2000Type) compressionRatio = 1.0;
    client->fTargetCompression = float(compressionRatio);
    client->CompressFormat = ecw::formatRGB;
    client->nInOutSizeX = std::uint32_t(fwidth);
    client->nInOutSizeY = std::uint32_t(height);
    client->nInputBands = 3;
    client->readCallback = ecwCompressReadLine;
    client->statusCallback = nullptr;
    client->cancelCallBack = ecwCompressCancel;
    client->userData = this;
    client->fCellIncrementX = mp;
    // Negative because rows run south from topY.
    client->fCellIncrementY = -mp;
    client->fOriginX = leftX;
    client->fOriginY = topY;
    return true;
}

bool TecwCompress::saveToFile(const std::string& target) {
    // Reset first, so that a caller testing error after a refusal does not see the code of an
    // earlier attempt.
    error = 0;
    if (!fpresent) {
        setErr("the ECW compressor " + library.file + " is missing");
        return false;
    }
    if (!fbm || fwidth < 1 || height < 1 || !fillClient(target)) return false;
    error = library.compressOpen(client, false);
    if (error != 0) {
        setErr("the compressor cannot start " + target + ": error " + std::to_string(error));
        return false;
    }
    // Cleared so that a reason left by an earlier save cannot stand in for this one's error code.
    readFailure.clear();
    const int compressed = library.compress(client);
    // Once opened, the client is closed even when compressing failed, and a failing close also
    // counts as a failed save.
    const int closed = library.compressClose(client);
    if (compressed == 0 && closed == 0) return true;
    if (os) os->deletefile(target);
    setErr("compressing " + target + " failed: " +
           (readFailure.empty() ? "error " + std::to_string(compressed ? compressed : closed) : readFailure));
    return false;
}

bool TecwCompress::readLine(std::uint32_t line, float** bands) {
    if (!fbm || line >= std::uint32_t(height)) return false;
    fline = line;
    try {
        const std::uint8_t* row = nullptr;
        int step = 3;  // bytes a pixel
        if (rowCanvas) {
            // Copies the single source row onto row 0 of fbm1, which converts its pixel format.
            rowCanvas->copyRect({0, 0, fwidth, 1}, *fbm, {0, int(line), fwidth, int(line) + 1},
                                plat::Canvas::srcCopy);
            const plat::Canvas::ScanRow scan = rowCanvas->scanLine(0);
            row = scan.width >= fwidth ? scan.bytes : nullptr;
            // The canvas tells its own pixel size, so the loop steps by that rather than by an
            // assumed 3 bytes.
            step = scan.pixelBytes;
        } else {
            row = fbm->scanLine(int(line));
        }
        if (!row) {
            readFailure = "row " + std::to_string(line) + " cannot be read";
            return false;
        }
        for (int i = 0; i < fwidth; ++i) {
            const std::uint8_t* pixel = row + std::size_t(step) * i;
            // Pixels lie blue first in memory while the bands run red, green, blue, hence the
            // reversed indices.
            bands[0][i] = pixel[2];
            bands[1][i] = pixel[1];
            bands[2][i] = pixel[0];
        }
        return true;
    } catch (const std::exception& e) {
        readFailure = e.what();
        return false;
    }
}
