/*
 * Packs files into a zip archive one after another and reads such archives back through their
 * central directory. On the writing side each add streams one file through deflate, patches its
 * header and remembers an entry; finish turns those entries into the directory, and an archive
 * destroyed before that is deleted. On the reading side the constructor finds the end record and
 * loads the directory, and extract then serves one entry at a time. The directory is the authority
 * on sizes and CRC: the local header is consulted only for its signature and the lengths that
 * locate the data.
 */
#include "foundation/i_base_ziparchive.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "platform/text_encoding.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::uint16_t kVersion = 20;         // 2.0: folders and deflate
constexpr std::uint16_t kMadeOnUnix = 0x0300;
constexpr std::uint32_t kRegularFile = 0100644;  // rw-r--r--
constexpr std::uint16_t kEncrypted = 0x0001;   // flag bits
constexpr std::uint16_t kUtf8Names = 0x0800;
constexpr std::uint16_t kStored = 0;           // methods
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint64_t kMax16 = 0xFFFF;
constexpr std::uint64_t kMax32 = 0xFFFFFFFF;  // beyond: Zip64, which is not supported
constexpr std::size_t kChunk = 65536;

[[noreturn]] void damaged(const std::string& archive, const std::string& what) {
    throw std::runtime_error("damaged zip archive " + archive + ": " + what);
}

void put16(std::string& bytes, std::uint64_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& bytes, std::uint64_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, (value >> 16) & 0xFFFF);
}

// Little-endian numbers and byte runs from a block; reading past its end throws.
class TbyteReader {
public:
    // Both texts are held by reference and must outlive the reader. pos may not start beyond the
    // end, because take subtracts it from the size without a sign.
    TbyteReader(const std::string& bytes, const std::string& archive, std::size_t pos = 0)
        : bytes(bytes), archive(archive), pos(pos) {}

    std::string take(std::size_t count) {
        if (count > bytes.size() - pos) damaged(archive, "a record is cut short");
        pos += count;
        return bytes.substr(pos - count, count);
    }
    void skip(std::size_t count) { take(count); }
    std::uint16_t u16() {
        // char may be signed: without the casts a byte such as 0x80 would turn negative and set
        // all the higher bits.
        const std::string b = take(2);
        return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8);
    }
    std::uint32_t u32() {
        // Read in a statement of its own, since C++ leaves open which operand of | is evaluated
        // first and the low half must come first.
        const std::uint32_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }

private:
    const std::string& bytes;
    const std::string& archive;
    std::size_t pos;
};

// A stored name as UTF-8 with "/" separators. Names without the UTF-8 flag are code page
// 437 by the format, but many tools store UTF-8 without setting it: valid UTF-8 is kept.
std::string entryName(const std::string& stored, std::uint16_t flags) {
    std::string name = stored;
    // The conditions run in order: a flagged or valid UTF-8 name stays as stored, then code page
    // 437 is tried, and Windows-1252 serves only when that conversion fails.
    if (!(flags & kUtf8Names) && !plat::isValidUtf8(stored) && !plat::codePageToUtf8(stored, "CP437", name))
        name = plat::win1252ToUtf8(stored);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The fields the local header and the central directory entry share.
std::string sharedFields(const TzipEntry& entry) {
    std::string bytes;
    put16(bytes, kVersion);
    put16(bytes, entry.flags);
    put16(bytes, entry.method);
    put32(bytes, entry.dosTime);
    put32(bytes, entry.crc);
    put32(bytes, entry.packedSize);
    put32(bytes, entry.size);
    put16(bytes, entry.name.size());
    return bytes;
}

// The length depends on the name alone, so a header written with zero sizes can later be
// overwritten by the final one.
std::string localHeader(const TzipEntry& entry) {
    std::string bytes;
    put32(bytes, kLocalSignature);
    bytes += sharedFields(entry);
    put16(bytes, 0);  // extra field
    return bytes + entry.name;
}

std::string centralEntry(const TzipEntry& entry) {
    std::string bytes;
    put32(bytes, kCentralSignature);
    put16(bytes, kMadeOnUnix | kVersion);  // names taken as they stand, not as an old code page
    bytes += sharedFields(entry);
    put16(bytes, 0);  // extra field
    put16(bytes, 0);  // comment
    put16(bytes, 0);  // disk
    put16(bytes, 0);  // internal attributes
    put32(bytes, kRegularFile << 16);  // external attributes: the file's Unix mode
    put32(bytes, entry.headerOffset);
    return bytes + entry.name;
}

// Packs local time into bit fields: 7 bits of years since 1980, 4 of month, 5 of day, then 5 of
// hour, 6 of minute and 5 of seconds halved. 1 December 2010 13:45:30 gives 0x3D81 for the date
// and 0x6DAF for the time, together 0x3D816DAF.
std::uint32_t dosTimeOf(const std::string& file) {
    const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(file));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(written));
    std::tm t{};
    localtime_r(&seconds, &t);
    if (t.tm_year < 80) return 0x00210000;  // 1 January 1980, the earliest such time
    const auto date = static_cast<std::uint32_t>(std::min(t.tm_year - 80, 127) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
    const auto time = static_cast<std::uint32_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
    return date << 16 | time;
}

// A raw deflate stream (no zlib header), as zip entries hold it.
class Tdeflater {
public:
    Tdeflater() {
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("cannot start deflate");
    }
    ~Tdeflater() { deflateEnd(&z); }
    Tdeflater(const Tdeflater&) = delete;
    Tdeflater& operator=(const Tdeflater&) = delete;

    z_stream z{};
};

// Expects raw deflate too, which carries no checksum of its own; TentryOutput does the checking.
class Tinflater {
public:
    Tinflater() {
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::runtime_error("cannot start inflate");
    }
    ~Tinflater() { inflateEnd(&z); }
    Tinflater(const Tinflater&) = delete;
    Tinflater& operator=(const Tinflater&) = delete;

    z_stream z{};
};

// The pointer holds only until the string is assigned or resized, so extract sets next_in anew
// after each refill.
Bytef* bytesOf(std::string& buffer) { return reinterpret_cast<Bytef*>(buffer.data()); }

// Deflates all of in onto out; sets the entry's CRC and sizes.
void deflateInto(std::istream& in, std::ostream& out, TzipEntry& entry) {
    Tdeflater stream;
    std::string input(kChunk, '\0');
    std::string output(kChunk, '\0');
    entry.crc = crc32(0, nullptr, 0);
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        in.read(input.data(), kChunk);
        if (in.bad()) throw std::runtime_error("cannot read a file being packed");
        const auto got = static_cast<uInt>(in.gcount());
        // The end shows only when a read comes up short. A file of exactly 65536 bytes therefore
        // takes a second pass that reads nothing and merely finishes the stream; an empty file
        // finishes in its first pass.
        flush = in.eof() ? Z_FINISH : Z_NO_FLUSH;
        entry.crc = crc32(entry.crc, bytesOf(input), got);
        entry.size += got;
        stream.z.next_in = bytesOf(input);
        stream.z.avail_in = got;
        // A full output buffer may mean that deflate holds more, so it is called again until room
        // is left over; by then it has also taken the whole input.
        do {
            stream.z.next_out = bytesOf(output);
            stream.z.avail_out = kChunk;
            deflate(&stream.z, flush);
            const std::size_t produced = kChunk - stream.z.avail_out;
            out.write(output.data(), static_cast<std::streamsize>(produced));
            entry.packedSize += produced;
        } while (stream.z.avail_out == 0);
    }
}

// Takes the expanded bytes of an entry to out, checking them against the directory.
class TentryOutput {
public:
    TentryOutput(const TzipEntry& entry, const std::string& archive, std::ostream& out)
        : entry(entry), archive(archive), out(out) {}

    void write(const std::string& bytes, std::size_t count) {
        // written never exceeds entry.size, so the subtraction cannot wrap. The test precedes the
        // write: with 100 bytes declared and 90 written, a block of 11 throws and none of it
        // reaches out.
        if (count > entry.size - written) damaged(archive, entry.name + " expands beyond its declared size");
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(count));
        written += count;
        out.write(bytes.data(), static_cast<std::streamsize>(count));
        if (!out) throw std::runtime_error("cannot write " + entry.name);
    }
    void finish() const {
        if (written != entry.size) damaged(archive, entry.name + " is shorter than declared");
        if (crc != entry.crc) damaged(archive, entry.name + " fails its CRC check");
    }

private:
    const TzipEntry& entry;
    const std::string& archive;
    std::ostream& out;
    std::uint64_t written = 0;
    uLong crc = crc32(0, nullptr, 0);
};

}  // namespace

// ---- writer

TzipWriter::TzipWriter(const std::string& filename)
    : filename(filename), out(filename, std::ios::binary | std::ios::trunc) {
    if (!out) throw std::runtime_error("cannot create " + filename);
}

TzipWriter::~TzipWriter() {
    // finish sets the flag last, so a failure at any earlier point, including in closing, leads to
    // removal.
    if (finished) return;
    out.close();
    // The destructor may run while an exception is passing through; a second one from remove would
    // end the program.
    std::error_code ignored;
    fs::remove(filename, ignored);
}

void TzipWriter::add(const std::string& file, const std::string& name) {
    std::ifstream input(file, std::ios::binary);
    // On Unix a folder can be opened as a stream, so success in opening does not prove a file.
    if (!input || !fs::is_regular_file(file)) throw std::runtime_error("cannot read " + file);
    if (entries.size() >= kMax16 || name.size() > kMax16) throw std::runtime_error("too many or too long names for " + filename);
    TzipEntry entry;
    entry.name = name;
    std::replace(entry.name.begin(), entry.name.end(), '\\', '/');
    entry.flags = kUtf8Names;
    entry.method = kDeflated;
    entry.dosTime = dosTimeOf(file);
    entry.headerOffset = static_cast<std::uint64_t>(out.tellp());
    // Size, packed size and CRC are still 0 here; the header only holds the place so that the data
    // can be streamed without knowing them.
    out << localHeader(entry);
    deflateInto(input, out, entry);
    if (entry.size > kMax32 || entry.packedSize > kMax32 || entry.headerOffset > kMax32)
        throw std::runtime_error(file + " does not fit a zip archive of at most 4 GiB");
    // The sizes and CRC are known now: rewrite the header in place.
    out.seekp(static_cast<std::streamoff>(entry.headerOffset));
    out << localHeader(entry);
    // The next add and finish take their offsets from the write position, so it must return to the
    // end of the data.
    out.seekp(0, std::ios::end);
    if (!out) throw std::runtime_error("cannot write " + filename);
    entries.push_back(entry);
}

// Call it once, after the last add. Without any entries it writes just the 22-byte end record, an
// empty archive.
void TzipWriter::finish() {
    const auto directoryOffset = static_cast<std::uint64_t>(out.tellp());
    std::string directory;
    for (const TzipEntry& entry : entries) directory += centralEntry(entry);
    if (directoryOffset + directory.size() > kMax32) throw std::runtime_error(filename + " exceeds 4 GiB");
    std::string end;
    put32(end, kEndSignature);
    put16(end, 0);  // this disk
    put16(end, 0);  // the directory's disk
    put16(end, entries.size());
    put16(end, entries.size());
    put32(end, directory.size());
    put32(end, directoryOffset);
    put16(end, 0);  // comment
    out << directory << end;
    // Closing flushes what is buffered; testing the stream before it would miss a failure there.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + filename);
    finished = true;
}

// ---- reader

TzipReader::TzipReader(const std::string& filename) : filename(filename) {
    std::error_code error;
    if (fs::is_regular_file(filename, error)) {
        in.open(filename, std::ios::binary);
        fileSize = fs::file_size(filename, error);
    }
    if (!in.is_open() || error) throw std::runtime_error("cannot open " + filename);
    readCentralDirectory();
}

std::string TzipReader::readAt(std::uint64_t offset, std::uint64_t count) {
    // Checked before the buffer is allocated, so a false length in a small archive cannot demand
    // gigabytes. Comparing in two steps avoids the sum offset + count, which could wrap.
    if (offset > fileSize || count > fileSize - offset) damaged(filename, "the file is truncated");
    std::string bytes(count, '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    if (static_cast<std::uint64_t>(in.gcount()) != count) damaged(filename, "cannot read the file");
    return bytes;
}

void TzipReader::readCentralDirectory() {
    // The end record is the last one whose comment reaches no further than the file.
    const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize, kEndRecordSize + kMax16);
    // 22 bytes of record and at most 65535 of comment: reading the last 65557 bytes is enough to
    // find it.
    const std::string tail = readAt(fileSize - tailSize, tailSize);
    std::size_t end = tail.size() < kEndRecordSize ? std::string::npos : tail.size() - kEndRecordSize;
    // Searches backwards. Stepping below 0 wraps end to npos, which ends the loop with nothing
    // found.
    for (; end != std::string::npos; --end) {
        TbyteReader record(tail, filename, end);
        if (record.u32() != kEndSignature) continue;
        record.skip(16);
        // The comment itself may contain the signature's bytes; such a find is passed over when
        // the comment length read there would run past the file.
        if (end + kEndRecordSize + record.u16() <= tail.size()) break;
    }
    if (end == std::string::npos) damaged(filename, "no end of central directory");

    TbyteReader record(tail, filename, end + 4);
    const std::uint16_t disk = record.u16();
    const std::uint16_t directoryDisk = record.u16();
    const std::uint16_t entriesOnDisk = record.u16();
    const std::uint16_t count = record.u16();
    const std::uint32_t directorySize = record.u32();
    const std::uint32_t directoryOffset = record.u32();
    if (disk != 0 || directoryDisk != 0 || entriesOnDisk != count)
        throw std::runtime_error("archives spread over several files are not supported: " + filename);
    if (count == kMax16 || directorySize == kMax32 || directoryOffset == kMax32)
        throw std::runtime_error("Zip64 archives are not supported: " + filename);
    // fileSize - tailSize + end is the end record's position in the file, which the directory may
    // not overlap. For 100000 bytes without a comment: 100000 - 65557 + 65535 = 99978. The sum is
    // made in 64 bits because two 32-bit values could overflow.
    if (std::uint64_t{directoryOffset} + directorySize > fileSize - tailSize + end)
        damaged(filename, "the central directory is out of place");

    const std::string directory = readAt(directoryOffset, directorySize);
    TbyteReader reader(directory, filename);
    for (int i = 0; i < count; ++i) {
        if (reader.u32() != kCentralSignature) damaged(filename, "a central directory entry is missing");
        TzipEntry entry;
        reader.skip(4);  // versions
        entry.flags = reader.u16();
        entry.method = reader.u16();
        entry.dosTime = reader.u32();
        entry.crc = reader.u32();
        entry.packedSize = reader.u32();
        entry.size = reader.u32();
        const std::uint16_t nameLength = reader.u16();
        const std::uint16_t extraLength = reader.u16();
        const std::uint16_t commentLength = reader.u16();
        reader.skip(8);  // disk, attributes
        entry.headerOffset = reader.u32();
        entry.name = entryName(reader.take(nameLength), entry.flags);
        reader.skip(std::size_t{extraLength} + commentLength);
        if (entry.packedSize == kMax32 || entry.size == kMax32 || entry.headerOffset == kMax32)
            throw std::runtime_error("Zip64 archives are not supported: " + filename);
        list.push_back(entry);
    }
}

// Moves the read position of the one open file, so two extractions may not run at the same time.
void TzipReader::extract(const TzipEntry& entry, std::ostream& out) {
    if (entry.flags & kEncrypted) throw std::runtime_error("encrypted entry not supported: " + entry.name);
    if (entry.method != kStored && entry.method != kDeflated)
        throw std::runtime_error("compression method " + std::to_string(entry.method) + " not supported: " + entry.name);
    const std::string header = readAt(entry.headerOffset, kLocalHeaderSize);
    TbyteReader fields(header, filename);
    if (fields.u32() != kLocalSignature) damaged(filename, "no local header for " + entry.name);
    // Passes over version, flags, method, time, CRC and both sizes. The two lengths are read here
    // since the local extra field may differ from the directory's.
    fields.skip(22);
    const std::uint16_t nameLength = fields.u16();
    const std::uint16_t extraLength = fields.u16();
    // Sizes and CRC come from the directory: the local header may leave them to a data
    // descriptor after the data.
    std::uint64_t left = entry.packedSize;
    std::uint64_t offset = entry.headerOffset + kLocalHeaderSize + nameLength + extraLength;
    // Takes up to 64 KiB of packed data and never goes past packedSize, even if the stream inside
    // has no end.
    auto readChunk = [&](std::string& buffer) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
        buffer = readAt(offset, count);
        offset += count;
        left -= count;
    };

    TentryOutput output(entry, filename, out);
    std::string input;
    if (entry.method == kStored) {
        while (left > 0) {
            readChunk(input);
            output.write(input, input.size());
        }
    } else {
        Tinflater stream;
        std::string buffer(kChunk, '\0');
        for (int status = Z_OK; status != Z_STREAM_END;) {
            if (stream.z.avail_in == 0 && left > 0) {
                readChunk(input);
                stream.z.next_in = bytesOf(input);
                stream.z.avail_in = static_cast<uInt>(input.size());
            }
            stream.z.next_out = bytesOf(buffer);
            stream.z.avail_out = kChunk;
            status = inflate(&stream.z, Z_NO_FLUSH);
            // The output buffer is empty at each call, so inflate can only be stuck for want of
            // input.
            if (status == Z_BUF_ERROR) damaged(filename, "the data of " + entry.name + " end early");
            if (status != Z_OK && status != Z_STREAM_END)
                damaged(filename, entry.name + ": " + (stream.z.msg ? stream.z.msg : "cannot inflate"));
            output.write(buffer, kChunk - stream.z.avail_out);
        }
    }
    output.finish();
}
