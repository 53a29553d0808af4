/*
 * Finds the decoder and compressor files, loads them and binds their entry points. One decoder is
 * shared by the whole run, while a compressor belongs to the object that made it. A failed step
 * leaves the handle null or a name in missing, which present() turns into false.
 */
#include "raster/i_ecw_library.h"

#include <filesystem>

#include "foundation/i_base_os.h"

namespace {

bool isFile(const std::string& path) {
    // With the error code passed in, a path that cannot be examined gives false instead of an
    // exception.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

TecwDecoder::TecwDecoder(const std::string& file) : file(file) {
    if (!file.empty()) h = loadLibrary(file);
    if (!h) return;
    TlibraryEntry* const entries[] = {&openView, &closeview, &getview, &setview, &readview, &readviewBGRA};
    missing = bindEntries(h, entries);
}

std::string ecwDecoderFile() {
    if (!os) return {};
    std::string addon = os->addonDir;
    if (!addon.empty()) {
        Tos::appendBackslash(addon);
        if (isFile(addon + "ecw/" + TecwDecoder::fileName)) return addon + "ecw/" + TecwDecoder::fileName;
    }
    const std::string beside = os->basedir() + TecwDecoder::fileName;
    return isFile(beside) ? beside : std::string();
}

const TecwDecoder& ecwDecoderLibrary() {
    // Built once, at the first call: a change of os->addonDir after that has no effect on the
    // decoder.
    static const TecwDecoder decoder(ecwDecoderFile());
    return decoder;
}

std::string ecwCompressorFolder() {
    if (!os) return {};
    std::string folder = os->addonDir.empty() ? os->basedir() : os->addonDir;
    Tos::appendBackslash(folder);
    if (!os->addonDir.empty()) folder += "ecw/";
    return folder;
}

TecwCompressor::TecwCompressor(std::string folder) {
    if (folder.empty()) return;
    Tos::appendBackslash(folder);
    // Set before the file is looked for, so that an error text can name the file even when it is
    // absent.
    file = folder + fileName;
    if (!isFile(file)) return;
    if (isFile(folder + TecwDecoder::fileName)) h1 = loadLibrary(folder + TecwDecoder::fileName);
    h = loadLibrary(file);
    if (!h) return;
    TlibraryEntry* const entries[] = {&alloc, &dealloc, &compressOpen, &compress, &compressClose};
    missing = bindEntries(h, entries);
}

TecwCompressor::~TecwCompressor() { unloadLibrary(h); }
