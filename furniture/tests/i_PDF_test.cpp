// The PDF writer: the file byte for byte around its streams, the streams inflated, the
// cross-reference against the objects, the checks of qpdf and poppler over a sweep of
// sizes, and the failures that leave no file.
#include "furniture/i_PDF.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/bitmap.h"
#include "platform/date_time.h"
#include "platform/testing/checker_run.h"

namespace fs = std::filesystem;

namespace {

// A 24-bit bitmap whose pixel x, y has red x, green y and blue x + y (each modulo 256).
plat::Bitmap gradient(int width, int height) {
    plat::Bitmap bm(width, height);
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    // The low byte of a colour is red, so the pixel at 999, 499 holds red 231, green 243 and blue
    // 218. Different values in the three channels make a swapped channel or row order show up in
    // the bytes.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bm.setPixel(x, y, (x & 0xFF) | (y & 0xFF) << 8 | ((x + y) & 0xFF) << 16);
    return bm;
}

// The size is the room given to zlib, so it may exceed the real length but must not fall below it.
// On return length holds the bytes produced, and the string is cut to that. A failure gives a
// marker text, which then shows up in the failed comparison.
std::string inflated(const std::string& data, std::size_t size) {
    std::string out(size, '\0');
    uLongf length = size;
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                   data.size()) != Z_OK)
        return "<not inflated>";
    out.resize(length);
    return out;
}

// A written file cut into its parts: the streams taken out (and the line end kept before an
// image's "endstream"), the cross-reference offsets replaced by "*".
struct Parsed {
    std::string skeleton;
    std::vector<std::string> streams;
};

// Walks the file from stream to stream, copying the text between them to the skeleton and jumping
// over the data by its stated length. Binary data is therefore not searched for keywords, and a
// wrong length shows up as a skeleton in which "endstream" does not follow.
Parsed parse(const std::string& file) {
    Parsed p;
    std::size_t at = 0;
    std::size_t start = 0;
    while ((start = file.find("stream\r\n", start)) != std::string::npos) {
        // The keyword is also the tail of "endstream", so a match right after "end" is passed over
        // by its eight characters.
        if (start >= 3 && file.compare(start - 3, 3, "end") == 0) {
            start += 8;
            continue;
        }
        const std::size_t data = start + 8;
        // The /Length of the stream: the number after "/Length " in its head, or in object 3
        // for the content.
        const std::size_t key = file.rfind("/Length ", start);
        std::size_t length = std::stoul(file.substr(key + 8));
        // The content's length is a reference to object 3, which stoul would read as the number 3.
        // The real number stands on the line after that object's nine-character head, and the
        // search starts at the data because object 3 follows the stream.
        if (file.compare(key + 8, 5, "3 0 R") == 0) {
            const std::size_t third = file.find("3 0 obj\r\n", data);
            length = std::stoul(file.substr(third + 9));
        }
        p.skeleton += file.substr(at, data - at);
        p.streams.push_back(file.substr(data, length));
        at = start = data + length;
    }
    std::string rest = file.substr(at);
    // The first match is the table itself; the same letters in "startxref" come later.
    const std::size_t xref = rest.find("xref\r\n");
    std::istringstream lines(rest.substr(xref));
    std::string line, table;
    // getline drops the line feed but keeps the carriage return, so an entry in use has 19
    // characters: ten digits, " 00000 n" and the return. The free entry ends in f and stays as
    // written.
    while (std::getline(lines, line))
        table += (line.size() == 19 && line.compare(10, 8, " 00000 n") == 0 ? "* 00000 n\r" : line) + "\n";
    p.skeleton += rest.substr(0, xref) + table;
    return p;
}

class PdfTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        // A fixed moment makes the creation date predictable: 20260307090502 in the expected file.
        ASSERT_TRUE(plat::tryEncodeDateTime(2026, 3, 7, 9, 5, 2, 0, moment));
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    // Whether the temporary folder holds anything.
    bool tempFilesLeft() const {
        const fs::path temp = os->getTempDir();
        return fs::exists(temp) && !fs::is_empty(temp);
    }
    TDateTime moment = 0;
};

TEST_F(PdfTest, OnePageFileByteForByteAroundItsStreams) {
    TPDF pdf;
    pdf.CreationTime = moment;
    // 277 mm is 785.2 points wide and, at half that, 392.6 high. The fraction was chosen by the
    // shape 1000 x 500 so that truncating gives 392 and rounding gives 393.
    const plat::Bitmap bm = gradient(1000, 500);
    ASSERT_TRUE(pdf.BMtoPDF(bm, 277, path("page.pdf"))) << pdf.err();
    const std::string file = readFileBytes(path("page.pdf"));
    const Parsed p = parse(file);

    std::string fonts, fontRefs;
    const char* names[] = {"Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                           "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
                           "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
                           "Symbol",      "ZapfDingbats"};
    // The fonts take objects 5 to 18, so font k is object k + 4.
    for (int k = 1; k <= 14; ++k) {
        fonts += std::to_string(k + 4) + " 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F" + std::to_string(k) +
                 "\r\n/BaseFont /" + names[k - 1] + "\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n";
        fontRefs += "/F" + std::to_string(k) + " " + std::to_string(k + 4) + " 0 R \r\n";
    }
    std::string table;
    for (int k = 1; k <= 23; ++k) table += "* 00000 n\r\n";
    // Compressed sizes depend on zlib, so the expected text takes them from the streams cut out of
    // the file.
    const std::string contentLength = std::to_string(p.streams.at(0).size());
    const std::string imageLength = std::to_string(p.streams.at(1).size());
    // The leading line end keeps "startxref" from matching, and the 2 steps over it to the x,
    // which is the offset the file must state at its end.
    const std::size_t xrefAt = file.find("\r\nxref\r\n") + 2;
    const std::string expected =
        "%PDF-1.5\r\n"
        "1 0 obj\r\n<<\r\n/Producer ()\r\n/Author ()\r\n/CreationDate (D:20260307090502)\r\n/Creator (Quorvale)\r\n"
        "/Keywords ()\r\n/Subject ()\r\n/Title ()\r\n/ModDate ()\r\n>>\r\nendobj\r\n"
        "2 0 obj\r\n<< /Length 3 0 R\r\n/Filter [/FlateDecode]\r\n >>\r\nstream\r\n"
        "endstream\r\nendobj\r\n"
        "3 0 obj\r\n" + contentLength + "\r\nendobj\r\n"
        "4 0 obj\r\n<< /Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n" + fonts +
        "19 0 obj\r\n<< /Type /Pages\r\n/Kids [\r\n22 0 R\r\n]\r\n/Count 1\r\n>>\r\nendobj\r\n"
        "20 0 obj\r\n<< /ProcSet [ /PDF /Text /ImageC]\r\n/XObject << \r\n/Im1 21 0 R\r\n>>\r\n/Font << \r\n" +
        fontRefs + ">>\r\n>>\r\nendobj\r\n"
        "21 0 obj\r\n<< /Type /XObject\r\n/Subtype /Image\r\n/Width 1000\r\n/Height 500\r\n/ColorSpace /DeviceRGB\r\n"
        "/BitsPerComponent 8\r\n/Length " + imageLength + "\r\n/Name /Im1\r\n/Filter [/FlateDecode]\r\n>>\r\nstream\r\n"
        "\r\nendstream\r\nendobj\r\n"
        "22 0 obj\r\n<< /Type /Page\r\n/Parent 19 0 R\r\n/MediaBox [ 0 0 785 393]\r\n/Contents 2 0 R\r\n"
        "/Resources 20 0 R\r\n>>\r\nendobj\r\n"
        "23 0 obj\r\n<< /Type /Catalog\r\n/Pages 19 0 R\r\n/Outlines 4 0 R\r\n>>\r\nendobj\r\n"
        "xref\r\n0 24\r\n0000000000 65535 f\r\n" + table +
        "trailer\r\n<< /Size 24\r\n/Root 23 0 R\r\n/Info 1 0 R\r\n>>\r\nstartxref\r\n" + std::to_string(xrefAt) +
        "\r\n%%EOF\r\n";
    EXPECT_EQ(p.skeleton, expected);

    // The image's size is truncated, the page's rounded.
    EXPECT_EQ(inflated(p.streams.at(0), 100), "q\r\n785 0 0 392 0 1 cm\r\n/Im1 Do\r\nQ\r\n");
    // Rows top to bottom, unpadded (3000 bytes a row), red first.
    const std::string rows = inflated(p.streams.at(1), 1000 * 500 * 3);
    // Stops the test here on a short result, since substr below would throw for a start past the
    // end.
    ASSERT_EQ(rows.size(), 1000u * 500 * 3);
    // Built from a list of bytes because a string literal would end at its first zero. The pixels
    // are 0, 0, 0 and 1, 0, 1.
    EXPECT_EQ(rows.compare(0, 6, std::string{0, 0, 0, 1, 0, 1}), 0);
    const std::size_t last = (499 * 1000 + 999) * 3;  // x 999, y 499
    EXPECT_EQ(rows.substr(last), (std::string{char(999 & 0xFF), char(499 & 0xFF), char((999 + 499) & 0xFF)}));
    // Object 1 starts at byte 10, right after the ten bytes of "%PDF-1.5" and its line end. Its
    // entry comes 32 bytes into the table: 6 for the keyword line, 6 for the range and 20 for the
    // free entry.
    EXPECT_EQ(file.find("0000000010 00000 n"), file.find("xref\r\n0 24\r\n0000000000 65535 f\r\n") + 32);

    // Every offset of the table points at its object.
    std::istringstream table2(file.substr(xrefAt));
    std::string line;
    // Skips the keyword, the range and the free entry, so that the loop starts at object 1.
    std::getline(table2, line);
    std::getline(table2, line);
    std::getline(table2, line);
    for (int k = 1; k <= 23; ++k) {
        std::getline(table2, line);
        const std::size_t offset = std::stoul(line.substr(0, 10));
        EXPECT_EQ(file.compare(offset, std::to_string(k).size() + 6, std::to_string(k) + " 0 obj"), 0) << k;
    }
    EXPECT_FALSE(tempFilesLeft());
}

TEST_F(PdfTest, TextsAreEscapedAndOtherCharactersWrittenAsUtf16) {
    TPDF pdf;
    pdf.CreationTime = moment;
    pdf.TITLE = "a(b)c\\d";
    // The bytes are UTF-8 for an e with an acute accent and the euro sign. One character outside
    // plain ASCII turns the whole text into hexadecimal UTF-16, high byte first after the mark
    // FEFF, so even the C becomes 0043.
    pdf.Subject = "Caf\xC3\xA9 \xE2\x82\xAC";
    pdf.Keywords = "plain words";
    ASSERT_TRUE(pdf.BMtoPDF(gradient(2, 2), 10, path("texts.pdf")));
    const std::string file = readFileBytes(path("texts.pdf"));
    EXPECT_NE(file.find("/Title (a\\(b\\)c\\\\d)\r\n"), std::string::npos);
    EXPECT_NE(file.find("/Subject <FEFF00430061006600E9002020AC>\r\n"), std::string::npos);
    EXPECT_NE(file.find("/Keywords (plain words)\r\n"), std::string::npos);
}

TEST_F(PdfTest, UncompressedStreamsHoldTheRawBytesWithoutFilters) {
    TPDF pdf;
    pdf.Compress = false;
    // 25.4 mm is one inch, 72 points, and two rows to three columns make the height 48. Nothing is
    // lost to rounding, so the image is not shifted up.
    ASSERT_TRUE(pdf.BMtoPDF(gradient(3, 2), 25.4, path("raw.pdf")));
    const std::string file = readFileBytes(path("raw.pdf"));
    const Parsed p = parse(file);
    EXPECT_EQ(file.find("/Filter"), std::string::npos);
    ASSERT_EQ(p.streams.size(), 2u);
    EXPECT_EQ(p.streams[0], "q\r\n72 0 0 48 0 0 cm\r\n/Im1 Do\r\nQ\r\n");
    // Each row is nine bytes with no padding to a multiple of four: the second starts at the tenth
    // byte with 0, 1, 1.
    EXPECT_EQ(p.streams[1], (std::string{0, 0, 0, 1, 0, 1, 2, 0, 2, 0, 1, 1, 1, 1, 2, 2, 1, 3}));
}

// Every size and form gives a file that qpdf passes and poppler reads at its size: one
// checking process for the sweep.
TEST_F(PdfTest, QpdfAndPopplerAcceptEverySize) {
    struct Case {
        int width, height;
        double mm;
        bool compress;
        std::string title;
    };
    // Odd widths give rows whose byte count is no multiple of four, and the very flat and very
    // tall shapes bring one side of the page down to a few points.
    const std::vector<Case> cases = {
        {1000, 500, 277, true, ""},   {1, 1, 10, true, "one pixel"}, {3, 1, 5, true, "(odd) \\ width"},
        {1, 3, 0.5, true, ""},        {1001, 3, 300, true, ""},      {7, 5, 100, false, "Caf\xC3\xA9"},
        {2, 1000, 20, true, "tall"},
    };
    // The shell takes the "sh" after the script as its own name, so the loop runs over the file
    // names added below. For each file it prints the verdict, the image size, any title, the page
    // size and then "end", which the reading loop uses to separate the files.
    std::vector<std::string> arguments = {"-c",
                                          "for f; do qpdf --check \"$f\" >/dev/null 2>&1 && echo ok || echo bad; "
                                          "pdfimages -list \"$f\" | sed -n 3p | awk '{print $4 \"x\" $5}'; "
                                          "pdfinfo \"$f\" | sed -n 's/^Title: *//p;s/^Page size: *//p'; "
                                          "echo end; done",
                                          "sh"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        TPDF pdf;
        pdf.Compress = cases[i].compress;
        pdf.TITLE = cases[i].title;
        const std::string name = path("sweep" + std::to_string(i) + ".pdf");
        ASSERT_TRUE(pdf.BMtoPDF(gradient(cases[i].width, cases[i].height), cases[i].mm, name)) << i;
        arguments.push_back(name);
    }
    std::string output;
    ASSERT_TRUE(plat::testing::runChecker("/bin/sh", arguments, output)) << output;
    std::istringstream lines(output);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<std::string> got;
        std::string line;
        while (std::getline(lines, line) && line != "end") got.push_back(line);
        // Verdict, image size and page size are the least a file yields; the indexing below relies
        // on them.
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[0], "ok");
        EXPECT_EQ(got[1], std::to_string(c.width) + "x" + std::to_string(c.height));
        if (!c.title.empty()) {
            EXPECT_EQ(got[2], c.title);
        }
        // The height is rounded from the unrounded width. For 277 mm and 1000 x 500 that is 392.6,
        // so 393, while half of the rounded 785 would be 392.5 and round to the even 392.
        const double a = c.mm / 25.4;
        const std::string size = std::to_string(int(std::nearbyint(a * 72))) + " x " +
                                 std::to_string(int(std::nearbyint(a * 72 * c.height / c.width))) + " pts";
        // Compares the beginning alone, since pdfinfo may add a paper name after the size.
        EXPECT_EQ(got.back().substr(0, size.size()), size);
    }
}

TEST_F(PdfTest, RefusedInputsAndFailedWritesLeaveNoFile) {
    plat::Bitmap eightBit(4, 4);
    eightBit.setPixelFormat(plat::PixelFormat::pf8bit);
    plat::Bitmap zeroWide(0, 4);
    // The accepted pixel format leaves the zero width as the reason for refusal.
    zeroWide.setPixelFormat(plat::PixelFormat::pf24bit);
    struct Case {
        const char* name;
        const plat::Bitmap* bm;
        double mm;
        std::string file;
    };
    const plat::Bitmap good = gradient(4, 4);
    // The last four cases share a good bitmap, so the width or the path must cause the failure.
    // Not-a-number needs its own case because it compares false with every limit, and 1e300 is
    // finite yet gives a page far beyond the range of an int.
    const Case cases[] = {
        {"zero wide", &zeroWide, 100, path("a.pdf")},
        {"not 24-bit", &eightBit, 100, path("b.pdf")},
        {"no width", &good, 0, path("c.pdf")},
        {"width not a number", &good, std::nan(""), path("d.pdf")},
        {"width beyond any page", &good, 1e300, path("e.pdf")},
        {"folder missing", &good, 100, path("missing/f.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new writer for each case, so that an error text cannot be left over from the case
        // before.
        TPDF pdf;
        EXPECT_FALSE(pdf.BMtoPDF(*c.bm, c.mm, c.file));
        EXPECT_FALSE(pdf.err().empty());
        EXPECT_FALSE(fs::exists(c.file));
    }
    // Looked at after all the cases, so a temporary file left by one of them fails the test
    // without telling which.
    EXPECT_FALSE(tempFilesLeft());
}

}  // namespace
