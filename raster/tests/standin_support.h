#pragma once
// What the raster tests share about the stand-in libraries: their folders, their image
// files and the questions the stand-ins answer about the calls they were given.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_library.h"
#include "platform/testing/build_paths.h"
#include "standin_file.h"

using TstandinKeys = std::vector<std::pair<std::string, std::string>>;

// A stand-in image file of the kind ("ECW" or "SID") with the keys.
inline void writeStandinImage(const std::filesystem::path& path, const std::string& kind, const TstandinKeys& keys) {
    std::ofstream out(path, std::ios::binary);
    out << "QVSTANDIN " << kind << "\n";
    for (const auto& [key, value] : keys) out << key << "=" << value << "\n";
}

inline std::string standinFile(const std::string& folderAndFile) { return plat::testing::standinAddonDir() + folderAndFile; }
inline std::string lackingFile(const std::string& folderAndFile) {
    return plat::testing::standinLackingDir() + folderAndFile;
}

// A hook of a stand-in: loaded by the same path as the readers load it, so it is the same library.
template <class Signature>
TlibraryFunction<Signature> standinHook(const std::string& folderAndFile, const char* name) {
    TlibraryFunction<Signature> hook{{name}};
    TlibraryEntry* const entries[] = {&hook};
    bindEntries(loadLibrary(standinFile(folderAndFile)), entries);
    return hook;
}

// The last view the decoder stand-in was asked for: left, top, right, bottom, width, height, bands.
struct TstandinView {
    std::uint32_t left, top, right, bottom, width, height, bands;
    bool operator==(const TstandinView&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const TstandinView& v) {
    return out << "cells (" << v.left << ", " << v.top << ")-(" << v.right << ", " << v.bottom << "), view " << v.width
               << " x " << v.height << ", bands " << v.bands;
}
inline TstandinView lastStandinView() {
    std::uint32_t v[7] = {};
    standinHook<void(std::uint32_t*)>("ecw/libNCSEcw.so", "qvStandinLastView")(v);
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}
