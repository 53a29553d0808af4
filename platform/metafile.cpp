/*
 * Checks and holds a metafile's bytes. Loading runs through readHeader, which decodes fixed
 * offsets from the start of the data, and only bytes it accepts replace the held ones together
 * with their decoded header; recordCount later walks those same bytes.
 */
#include "platform/metafile.h"

#include "platform/text_encoding.h"

namespace plat {

namespace emf {

bool readHeader(const std::uint8_t* data, std::size_t size, Header& header) {
    // The size is tested first, so an empty vector's data pointer is not read.
    if (size < kBaseHeaderSize || u32(data) != emf::header) return false;
    const std::uint32_t recordSize = u32(data + 4);
    if (recordSize < kBaseHeaderSize || recordSize > size || u32(data + 40) != kSignature) return false;
    const auto rect = [&](std::size_t at) {
        return RectL{i32(data + at), i32(data + at + 4), i32(data + at + 8), i32(data + at + 12)};
    };
    header.bounds = rect(8);
    header.frame = rect(24);
    header.bytes = u32(data + 48);
    header.records = u32(data + 52);
    header.handles = static_cast<std::uint16_t>(u32(data + 56) & 0xFFFF);
    header.devicePixelsX = i32(data + 72);
    header.devicePixelsY = i32(data + 76);
    header.deviceMillimetresX = i32(data + 80);
    header.deviceMillimetresY = i32(data + 84);
    // The micrometre extension, when the header holds it and no description or pixel
    // format lies where it would be.
    const std::uint32_t descriptionAt = u32(data + 64), descriptionLength = u32(data + 60);
    // The order of the tests matters: the words from 88 on are read only once recordSize shows
    // they belong to the header.
    const bool extended = recordSize >= kHeaderSize && (descriptionLength == 0 || descriptionAt >= kHeaderSize) &&
                          (u32(data + 88) == 0 || u32(data + 92) >= kHeaderSize);
    if (extended && i32(data + 100) > 0 && i32(data + 104) > 0) {
        header.deviceMicrometresX = i32(data + 100);
        header.deviceMicrometresY = i32(data + 104);
    }
    return true;
}

}  // namespace emf

// Decoding into a local header first keeps the old bytes and header paired when the new ones are
// refused.
bool Metafile::load(std::vector<std::uint8_t> bytes) {
    emf::Header read;
    if (!emf::readHeader(bytes.data(), bytes.size(), read)) return false;
    data = std::move(bytes);
    head = read;
    return true;
}

bool Metafile::loadFromFile(const std::string& fileName) {
    std::string bytes;
    return readFileBytes(fileName, bytes) && load({bytes.begin(), bytes.end()});
}

bool Metafile::saveToFile(const std::string& fileName) const {
    return writeFileBytes(fileName, {data.begin(), data.end()});
}

void Metafile::clear() {
    data.clear();
    head = {};
}

std::size_t Metafile::recordCount() const {
    std::size_t count = 0;
    for (std::size_t at = 0; at + 8 <= data.size(); ++count) {
        const std::uint32_t size = emf::u32(data.data() + at + 4);
        // A size below 8 cannot cover the type and size words, and 0 would keep the walk in place
        // for ever. Records of 108 and 12 bytes and an end record of 20 give 3.
        if (size < 8 || size > data.size() - at) break;
        if (emf::u32(data.data() + at) == emf::eof) return count + 1;
        at += size;
    }
    return count;
}

}  // namespace plat
