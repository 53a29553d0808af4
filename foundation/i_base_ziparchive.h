#pragma once
// The zip container: an archive written file by file with deflate, or read entry by entry
// (stored or deflated). Every failure throws std::runtime_error.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// One entry of an archive as its central directory records it.
struct TzipEntry {
    std::string name;  // UTF-8; "/" separates folders, a folder's name ends in "/"
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t dosTime = 0;  // last modified, MS-DOS date in the high half, time in the low
    std::uint32_t crc = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;         // the bytes the entry expands to
    std::uint64_t headerOffset = 0; // where its local header starts

    bool isFolder() const { return !name.empty() && name.back() == '/'; }
};

class TzipWriter {
public:
    // Creates filename, replacing an existing file.
    explicit TzipWriter(const std::string& filename);
    // An archive that was not finished is removed.
    ~TzipWriter();
    TzipWriter(const TzipWriter&) = delete;
    TzipWriter& operator=(const TzipWriter&) = delete;

    // Adds the file deflated under name ("\" is taken as "/").
    void add(const std::string& file, const std::string& name);
    // Writes the central directory and closes the archive.
    void finish();

private:
    void writeCentralDirectory();

    std::string filename;
    std::ofstream out;
    std::vector<TzipEntry> entries;
    bool finished = false;
};

class TzipReader {
public:
    // Opens filename and reads its central directory.
    explicit TzipReader(const std::string& filename);

    const std::vector<TzipEntry>& entries() const { return list; }
    // Writes the bytes of entry to out. Throws when the data are damaged or differ from
    // what the directory declares; nothing beyond the declared size is written.
    void extract(const TzipEntry& entry, std::ostream& out);

private:
    std::string readAt(std::uint64_t offset, std::uint64_t count);
    void readCentralDirectory();

    std::string filename;
    std::ifstream in;
    std::uint64_t fileSize = 0;
    std::vector<TzipEntry> list;
};
