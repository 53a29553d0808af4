// Page bitmaps of any size, texts of any bytes and widths from a thousandth of a millimetre to
// metres written as PDF files: each file starts and ends as a PDF does, its cross-reference
// points at its objects and its streams give back the page content and the bitmap's rows.
#include <zlib.h>

#include <cstdint>
#include <string>

#include "foundation/testing/fuzz_support.h"
#include "furniture/i_PDF.h"
#include "platform/bitmap.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
// The third input byte picks one of these as the width of the picture on the page.
constexpr double kWidths[] = {0.001, 1, 25.4, 277, 5000};

std::string inflated(const std::string& data, std::size_t size) {
    // The buffer is one byte larger than expected, so a stream with one byte too many shows as a
    // wrong size. Anything longer does not fit, uncompress fails and the result is empty, which
    // the callers' checks reject too.
    std::string out(size + 1, '\0');
    uLongf length = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                   data.size()) != Z_OK)
        return {};
    out.resize(length);
    return out;
}

// The stream of the object whose head holds the key, its data as long as /Length says.
std::string streamAfter(const std::string& file, const std::string& key, const std::string& length) {
    const std::size_t head = file.find(key);
    fuzzCheck(head != std::string::npos, "an object is missing");
    // The 8 is the length of "stream" and its line break, so data is the first byte of the stream
    // itself.
    const std::size_t data = file.find("stream\r\n", head) + 8;
    return file.substr(data, std::stoul(length));
}

// Reads digits from at up to the first other character. Without a digit the result is empty, and
// std::stoul throws on it.
std::string numberAfter(const std::string& file, std::size_t at) {
    std::size_t end = at;
    while (end < file.size() && file[end] >= '0' && file[end] <= '9') ++end;
    return file.substr(at, end - at);
}

void check(const std::string& file, const plat::Bitmap& bm, bool compress) {
    fuzzCheck(file.rfind("%PDF-1.5\r\n1 0 obj\r\n", 0) == 0, "the file does not start as a PDF");
    fuzzCheck(file.size() > 7 && file.compare(file.size() - 7, 7, "%%EOF\r\n") == 0, "the file does not end as a PDF");
    const std::size_t startxref = file.rfind("startxref\r\n");
    // The last startxref counts, and its 11 characters, line break included, are stepped over to
    // reach the number.
    const std::size_t xref = std::stoul(numberAfter(file, startxref + 11));
    fuzzCheck(file.compare(xref, 14, "xref\r\n0 24\r\n00") == 0, "startxref misses the table");
    for (int k = 1; k <= 23; ++k) {
        // The table's two head lines take 12 bytes and each entry takes 20, with entry 0 ahead of
        // the first object. For object 1 the entry is at xref + 32, and its first ten digits are
        // the object's offset.
        const std::size_t entry = xref + 12 + std::size_t(k) * 20;
        const std::string object = std::to_string(k) + " 0 obj\r\n";
        fuzzCheck(file.compare(std::stoul(file.substr(entry, 10)), object.size(), object) == 0,
                  "an offset misses its object");
    }
    // The content's length is not in its own head but is the whole body of object 3, which begins
    // 9 characters after the match.
    const std::string contentLength = numberAfter(file, file.find("3 0 obj\r\n") + 9);
    const std::string content = streamAfter(file, "2 0 obj\r\n", contentLength);
    fuzzCheck(file.find(content + "endstream\r\nendobj\r\n3 0 obj") != std::string::npos,
              "the content's data does not run into endstream");
    // 200 is an upper limit for the few lines of page content, not their exact size.
    const std::string lines = compress ? inflated(content, 200) : content;
    fuzzCheck(lines.rfind("q\r\n", 0) == 0 && lines.find(" cm\r\n/Im1 Do\r\nQ\r\n") != std::string::npos,
              "the page content is not the picture's");
    const std::size_t imageLength = file.find("/Length ", file.find("21 0 obj\r\n")) + 8;
    const std::string image = streamAfter(file, "21 0 obj\r\n", numberAfter(file, imageLength));
    // Rows are packed at three bytes a pixel without padding. In a bitmap 5 wide and 2 high that
    // makes 30 bytes, and pixel (1, 1) starts at (5 + 1) * 3 = 18.
    const std::size_t rowsSize = std::size_t(bm.width()) * 3 * std::size_t(bm.height());
    const std::string rows = compress ? inflated(image, rowsSize) : image;
    fuzzCheck(rows.size() == rowsSize, "the image stream does not hold the rows");
    fuzzCheck(file.find(image + "\r\nendstream\r\n") != std::string::npos, "the image's data does not end in a line");
    for (int y = 0; y < bm.height(); ++y)
        for (int x = 0; x < bm.width(); ++x) {
            // The lowest byte of the colour comes first in the file: 0x030201 must be stored as 01
            // 02 03.
            const int colour = bm.pixel(x, y);
            const std::size_t at = (std::size_t(y) * bm.width() + x) * 3;
            fuzzCheck(std::uint8_t(rows[at]) == (colour & 0xFF) && std::uint8_t(rows[at + 1]) == (colour >> 8 & 0xFF) &&
                          std::uint8_t(rows[at + 2]) == (colour >> 16 & 0xFF),
                      "a pixel is not the bitmap's");
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 3) return 0;
    startFuzzServices();
    // The first two bytes give a size from 1 to 64, so a bitmap is never empty: 63 gives 64 and 64
    // gives 1.
    const int width = std::uint8_t(bytes[0]) % 64 + 1, height = std::uint8_t(bytes[1]) % 64 + 1;
    const std::uint8_t flags = std::uint8_t(bytes[2]);
    const std::size_t titleEnd = bytes.find('\0', 3);
    const std::string title = bytes.substr(3, titleEnd == std::string::npos ? std::string::npos : titleEnd - 3);
    // The title ends at the first zero byte and the rest are pixels. The added byte keeps this
    // string from being empty, as its size is the divisor in the loop that repeats it over the
    // rows.
    const std::string pixels = titleEnd == std::string::npos ? std::string("\x7F") : bytes.substr(titleEnd + 1) + "\x7F";
    plat::Bitmap bm(width, height);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    std::size_t next = 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bm.scanLine(y);
        for (int i = 0; i < width * 3; ++i) row[i] = std::uint8_t(pixels[next++ % pixels.size()]);
    }
    TPDF pdf;
    // Bit 0 of the flags turns compression off and the bits above it choose the width: 5 means
    // uncompressed and, as 5 >> 1 is 2, 25.4.
    pdf.Compress = !(flags & 1);
    pdf.TITLE = title;
    pdf.Author = title;
    const std::string file = (freshFuzzFolder() / "page.pdf").string();
    fuzzCheck(pdf.BMtoPDF(bm, kWidths[(flags >> 1) % 5], file), "the file was not written");
    std::string written;
    {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        fuzzCheck(in != nullptr, "the file is missing");
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) written.append(buffer, n);
        std::fclose(in);
    }
    check(written, bm, pdf.Compress);
    return 0;
}
