#pragma once
// The stand-in libraries' image files: a first line naming the kind ("QVSTANDIN ECW" or
// "QVSTANDIN SID"), then key=value lines, and optionally a line "pixels" followed by the
// raw pixels, blue, green and red, row by row from the top. Without pixels an image is
// computed from x and y (standinSample).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

struct TstandinFile {
    std::map<std::string, std::string> keys;
    std::vector<std::uint8_t> pixels;  // empty for a computed image

    double number(const std::string& key, double fallback) const {
        const auto found = keys.find(key);
        return found == keys.end() ? fallback : std::stod(found->second);
    }
    std::string text(const std::string& key, const std::string& fallback) const {
        const auto found = keys.find(key);
        return found == keys.end() ? fallback : found->second;
    }
};

// Band b (0 blue, 1 green, 2 red, 3 the fourth) of the computed pixel (x, y).
inline std::uint8_t standinSample(std::uint32_t x, std::uint32_t y, int band) {
    switch (band) {
        case 0: return std::uint8_t(x);
        case 1: return std::uint8_t(y);
        case 2: return std::uint8_t(x * 3 + y * 5);
        default: return 0xA5;
    }
}

// False when the file is missing or not of the kind.
inline bool readStandinFile(const std::string& path, const std::string& kind, TstandinFile& file) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != "QVSTANDIN " + kind) return false;
    while (std::getline(in, line)) {
        if (line == "pixels") {
            file.pixels.assign(std::istreambuf_iterator<char>(in), {});
            break;
        }
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) file.keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return true;
}
