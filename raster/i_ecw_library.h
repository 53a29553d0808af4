#pragma once
// The ECW decoder and compressor libraries, loaded by file name at run time and bound
// entry point by entry point (foundation/i_base_library.h). A library is present only
// when its file loads and every entry point is found.
//
// Where they are looked for: the decoder in "ecw/" of the add-on folder, else in the
// program folder; the compressor only in "ecw/" of the add-on folder (the program folder
// when no add-on folder is set). The run's decoder is loaded on first need and stays to
// the end of the run; a compressor is loaded for one compressing object and unloaded with it.
#include <string>

#include "foundation/i_base_library.h"
#include "raster/i_ecw_records.h"

// The decoder bound from one file. Never unloaded: open views live on its code.
class TecwDecoder {
public:
    static constexpr const char* fileName = "libNCSEcw.so";

    // Loads and binds the file; an empty name or a file that does not load binds nothing.
    explicit TecwDecoder(const std::string& file);
    TecwDecoder(const TecwDecoder&) = delete;
    TecwDecoder& operator=(const TecwDecoder&) = delete;

    bool present() const { return h && missing.empty(); }

    std::string file;     // the file loaded, or empty when none was found
    std::string missing;  // the first entry point the file lacks

    TlibraryFunction<TecwOpenFileViewFn> openView{{"NCSOpenFileViewW"}};
    TlibraryFunction<TecwCloseFileViewFn> closeview{{"NCSCloseFileView"}};
    TlibraryFunction<TecwGetViewFileInfoFn> getview{{"NCSGetViewFileInfo"}};
    TlibraryFunction<TecwSetFileViewFn> setview{{"NCSSetFileView"}};
    TlibraryFunction<TecwReadViewLineBGRFn> readview{{"NCSReadViewLineBGR"}};
    TlibraryFunction<TecwReadViewLineBGRAFn> readviewBGRA{{"NCSReadViewLineBGRA"}};

private:
    void* h = nullptr;
};

// The decoder file of the run's folders: "ecw/" of the add-on folder when it holds one,
// else the program folder's; empty when neither does.
std::string ecwDecoderFile();
// The run's decoder, loaded from ecwDecoderFile() on first need.
const TecwDecoder& ecwDecoderLibrary();

// The compressor folder of the run: "ecw/" of the add-on folder, the program folder when
// no add-on folder is set; with a trailing "/".
std::string ecwCompressorFolder();

// The compressor bound from one folder; unloaded when freed.
class TecwCompressor {
public:
    static constexpr const char* fileName = "libNCSEcwC.so";

    // Binds folder + fileName when that file exists. The decoder of the same folder is
    // loaded first, so that the compressor finds the decoder it is built on.
    explicit TecwCompressor(std::string folder);
    ~TecwCompressor();
    TecwCompressor(const TecwCompressor&) = delete;
    TecwCompressor& operator=(const TecwCompressor&) = delete;

    bool present() const { return h && missing.empty(); }

    std::string file;     // the compressor file looked for
    std::string missing;  // the first entry point the file lacks

    TlibraryFunction<TecwCompressAllocClientFn> alloc{{"NCSEcwCompressAllocClient"}};
    TlibraryFunction<TecwCompressFreeClientFn> dealloc{{"NCSEcwCompressFreeClient"}};
    TlibraryFunction<TecwCompressOpenFn> compressOpen{{"NCSEcwCompressOpen"}};
    TlibraryFunction<TecwCompressFn> compress{{"NCSEcwCompress"}};
    TlibraryFunction<TecwCompressCloseFn> compressClose{{"NCSEcwCompressClose"}};

private:
    void* h = nullptr;   // the compressor
    void* h1 = nullptr;  // the decoder it needs; stays loaded
};
