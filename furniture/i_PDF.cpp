/*
 * Builds a PDF in one memory buffer and saves it at the end. BeginDoc resets the state and writes
 * the information object; DrawBitmap adds operators to the page content and parks the picture's
 * finished stream in a temporary file; EndDoc writes the remaining objects, copies the parked
 * streams in and closes with the cross-reference table. Many references are worked out from fixed
 * object numbers before their targets are written, so adding, dropping or moving an object means
 * changing those numbers too. A failed step is recorded in failure_ and the building goes on,
 * which leaves EndDoc to give the verdict.
 */
#include "furniture/i_PDF.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_unicode.h"
#include "foundation/i_date.h"
#include "platform/bitmap.h"
#include "platform/date_time.h"

namespace {

// In the order of TPDFFontName. Entry k - 1 becomes resource name /Fk and object kFirstFont + k -
// 1, so /F1 is Helvetica in object 5 and /F14 ZapfDingbats in object 18.
constexpr const char* kFonts[] = {
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Courier",   "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Times-Roman", "Times-Bold",   "Times-Italic",      "Times-BoldItalic",
    "Symbol",    "ZapfDingbats"};
constexpr int kFontCount = 14;
// The object numbers before the fonts: information, content, its length, outline.
constexpr int kFirstFont = 5;
// These follow from the order in which EndDoc writes its objects; a new object ahead of the fonts
// has to raise kFirstFont, and the rest move with it.
constexpr int kPageTree = kFirstFont + kFontCount, kResources = kPageTree + 1, kFirstImage = kResources + 1;

std::string num(std::int64_t n) { return std::to_string(n); }

// A text as a PDF string.
std::string pdfString(const std::string& text) {
    // One byte of 0x80 or more sends the whole text down the UTF-16 branch, since the two
    // notations cannot be mixed within a string.
    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    if (ascii) {
        std::string out = "(";
        for (char c : text) {
            // An unescaped bracket or backslash could end the string early or change the next
            // character: a(b is written as (a\(b).
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            if (c == '\r' || c == '\n') {
                out += c == '\r' ? "\\r" : "\\n";
                continue;
            }
            out += c;
        }
        return out + ")";
    }
    static const char kHex[] = "0123456789ABCDEF";
    // FEFF is the byte-order mark that tells a reader the bytes are UTF-16BE. Four hex digits
    // follow for each unit, high digit first, so é gives <FEFF00E9>; a character outside the basic
    // plane takes two units.
    std::string out = "<FEFF";
    for (char16_t unit : utf8ToUtf16(text))
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
    return out + ">";
}

// "D:" and the moment as YYYYMMDDHHmmSS.
std::string pdfDate(TDateTime moment) {
    plat::SystemTime t;
    // A moment that cannot be decoded leaves the bare prefix, so the information object is still
    // written.
    if (!plat::tryDecodeDateTime(moment, t)) return "D:";
    char text[48];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// Writes the whole block, going on after a short write and retrying one interrupted by a signal. A
// result of 0 counts as failure, as the loop might otherwise not end.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Reads from offset 0 with pread, so the file position left at the end by writeAll does not matter
// and no seek is needed. Reaching the end of the file before size bytes is a failure.
bool readAll(int fd, char* data, std::size_t size) {
    off_t at = 0;
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
        at += n;
    }
    return true;
}

}  // namespace

// One image: its object's head and stream data wait in a temporary file that no name in the
// folder points to, so that it goes when its handle is closed, on every path.
struct TPDF::Image {
    ~Image() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    std::size_t size = 0;

    // The name is removed right after creation, and the open descriptor keeps the data alive until
    // the destructor closes it. size is set before the writing, so a partly written file fails in
    // appendTo instead of passing as a shorter image.
    bool store(const std::string& head, const char* data, std::size_t length) {
        std::string name = os->getTempDir() + "pdf-image-XXXXXX";
        fd = ::mkstemp(name.data());
        if (fd < 0) return false;
        ::unlink(name.c_str());
        size = head.size() + length;
        return writeAll(fd, head.data(), head.size()) && writeAll(fd, data, length);
    }
    // Appends the head and data to bytes; false when they cannot be read back.
    bool appendTo(std::string& bytes) const {
        const std::size_t at = bytes.size();
        bytes.resize(at + size);
        if (size == 0 || readAll(fd, bytes.data() + at, size)) return true;
        // Cuts the buffer back to its old length, so no half-read image stays in it.
        bytes.resize(at);
        return false;
    }
};

TPDF::TPDF() = default;
TPDF::~TPDF() = default;

// Keeps the first reason, as later failures are often consequences of it. The result is false so
// that callers can return the call itself.
bool TPDF::fail(const std::string& reason) {
    if (failure_.empty()) failure_ = reason;
    return false;
}

bool TPDF::BMtoPDF(const plat::Bitmap& bm, double widthmm, const std::string& PDFfile) {
    if (bm.width() <= 0 || bm.height() <= 0) {
        setErr("empty bitmap");
        return false;
    }
    const double a = widthmm / 25.4;  // inches
    const double pageWidth = a * 72, pageHeight = a * 72 * bm.height() / bm.width();
    constexpr double kLargest = std::numeric_limits<int>::max();
    // Written as negated comparisons so that a width that is not a number is refused too. The
    // upper bounds keep the rounded page sizes within int.
    if (!(widthmm > 0) || !(pageWidth < kLargest) || !(pageHeight < kLargest)) {
        setErr("page width refused");
        return false;
    }
    FileName = PDFfile;
    // The page size has to be set before DrawBitmap, which measures Y from PageHeight. For a width
    // of 210 mm, 210 / 25.4 * 72 = 595.28, giving 595 points.
    PageWidth = roundEven(pageWidth);
    PageHeight = roundEven(pageHeight);
    BeginDoc();
    // The resolution is pixels over inches, which makes the picture as wide as the page. The
    // result can be ignored here because a refusal stays in failure_ and EndDoc reports it.
    DrawBitmap(0, 0, bm, bm.width() / a);
    return EndDoc();
}

void TPDF::line(const std::string& text) {
    file_ += text;
    file_ += "\r\n";
}

// The offset is taken before the "n 0 obj" line is added, so offsets_[n - 1] is the position of
// object n. Objects must therefore be written in number order and not nested.
void TPDF::beginObject() {
    offsets_.push_back(std::int64_t(file_.size()));
    line(num(++lastObject_) + " 0 obj");
}

void TPDF::endObject() { line("endobj"); }

void TPDF::object(const std::vector<std::string>& lines) {
    beginObject();
    for (const std::string& text : lines) line(text);
    endObject();
}

// A stream's data: the raw bytes themselves, or compressed into a buffer of zlib's bound of
// which only what zlib writes is touched.
class TPDF::Stream {
public:
    // raw is kept by reference and must outlive the stream. size_ goes into compress2 as the room
    // in the buffer and comes back as the bytes used; after a failure the buffer is dropped while
    // compressed_ is still set, which is how made() tells it from an uncompressed stream.
    Stream(const std::string& raw, bool compress) : raw_(raw) {
        if (!compress) return;
        size_ = compressBound(uLong(raw.size()));
        packed_.reset(new Bytef[size_]);
        if (compress2(packed_.get(), &size_, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                      Z_DEFAULT_COMPRESSION) != Z_OK) {
            packed_.reset();
            size_ = 0;
        }
        compressed_ = true;
    }
    // False when compression failed.
    bool made() const { return !compressed_ || packed_; }
    const char* data() const { return compressed_ ? reinterpret_cast<const char*>(packed_.get()) : raw_.data(); }
    std::size_t size() const { return compressed_ ? std::size_t(size_) : raw_.size(); }

private:
    const std::string& raw_;
    bool compressed_ = false;
    std::unique_ptr<Bytef[]> packed_;
    uLongf size_ = 0;
};

// Clears what an earlier document left, including its failure, so one writer can make several
// files in turn. The information object must come first, as the trailer refers to it as object 1.
void TPDF::BeginDoc() {
    file_.clear();
    content_.clear();
    offsets_.clear();
    images_.clear();
    failure_.clear();
    lastObject_ = 0;
    PageNumber = 1;
    line("%PDF-1.5");
    object({"<<", "/Producer " + pdfString(Producer), "/Author " + pdfString(Author),
            "/CreationDate (" + pdfDate(CreationTime != 0 ? CreationTime : dateman->LocalTime()) + ")",
            "/Creator " + pdfString(Creator), "/Keywords " + pdfString(Keywords), "/Subject " + pdfString(Subject),
            "/Title " + pdfString(TITLE), "/ModDate ()", ">>"});
}

bool TPDF::DrawBitmap(int X, int Y, const plat::Bitmap& ABitmap, double dpi) {
    const int width = ABitmap.width(), height = ABitmap.height();
    if (width <= 0 || height <= 0 || ABitmap.pixelFormat() != plat::PixelFormat::pf24bit || !(dpi > 0))
        return fail("bitmap refused");
    // Images are numbered from 1 in drawing order; EndDoc rebuilds the same /Im names and object
    // numbers from the count in images_.
    const int number = int(images_.size()) + 1;
    const double s = 72 / dpi;
    const std::int64_t w = std::int64_t(width * s), h = std::int64_t(height * s);
    // The matrix scales the unit square to w by h points. PDF measures y from the bottom of the
    // page, so the picture's lower edge is at PageHeight - Y - h: 842 - 100 - 200 = 542.
    content_ += "q\r\n" + num(w) + " 0 0 " + num(h) + " " + num(X) + " " + num(PageHeight - Y - h) + " cm\r\n";
    content_ += "/Im" + num(number) + " Do\r\nQ\r\n";

    // The rows top to bottom as red, green, blue; the bitmap holds blue, green, red.
    std::string rows(std::size_t(width) * 3 * std::size_t(height), '\0');
    char* out = rows.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = ABitmap.scanLine(y);
        for (int x = 0; x < width; ++x, p += 3, out += 3) {
            out[0] = char(p[2]);
            out[1] = char(p[1]);
            out[2] = char(p[0]);
        }
    }
    const Stream data(rows, Compress);
    if (!data.made()) return fail("compression failed");
    // The head needs the length of the data as stored, so it can be put together only after
    // compression. It already ends with the "stream" line, and writeImage adds just the closing
    // lines.
    std::string head = "<< /Type /XObject\r\n/Subtype /Image\r\n/Width " + num(width) + "\r\n/Height " +
                       num(height) + "\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Length " +
                       num(std::int64_t(data.size())) + "\r\n/Name /Im" + num(number) + "\r\n";
    if (Compress) head += "/Filter [/FlateDecode]\r\n";
    head += ">>\r\nstream\r\n";
    auto image = std::make_unique<Image>();
    const bool stored = image->store(head, data.data(), data.size());
    // Kept even when storing failed, so the /Im number used in the content still has its entry;
    // the failure itself stops the file from being saved.
    images_.push_back(std::move(image));
    return stored || fail("the image could not be kept in the temporary folder");
}

void TPDF::writeContent() {
    const Stream data(content_, Compress);
    if (!data.made()) fail("compression failed");
    beginObject();
    // The length is given as a reference to the next object, which the last line of this method
    // writes.
    line("<< /Length " + num(lastObject_ + 1) + " 0 R");
    if (Compress) line("/Filter [/FlateDecode]");
    line(" >>");
    line("stream");
    if (data.made()) file_.append(data.data(), data.size());
    line("endstream");
    endObject();
    object({num(std::int64_t(data.size()))});
}

void TPDF::writeImage(Image& image) {
    beginObject();
    if (!image.appendTo(file_)) fail("the image could not be read back from the temporary folder");
    // This line end comes after the counted data and is not part of /Length.
    line("");
    line("endstream");
    endObject();
}

void TPDF::writeCrossReference() {
    const std::int64_t start = std::int64_t(file_.size());
    line("xref");
    line("0 " + num(lastObject_ + 1));
    line("0000000000 65535 f");
    char entry[32];
    // With its CRLF an entry is exactly 20 bytes, as the format demands, because readers find an
    // entry by multiplying. Entry 0 heads the free list, so with one image the 23 objects give a
    // size of 24.
    for (std::int64_t offset : offsets_) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n", static_cast<long long>(offset));
        line(entry);
    }
    line("trailer");
    line("<< /Size " + num(lastObject_ + 1));
    // The catalog is taken to be the last object written, so nothing may be added after it in
    // EndDoc.
    line("/Root " + num(lastObject_) + " 0 R");
    line("/Info 1 0 R");
    line(">>");
    line("startxref");
    line(num(start));
    line("%%EOF");
}

// Writes the objects from number 2 on in the fixed order, even after a failure, but then leaves
// FileName unwritten. The buffer is released on success and failure alike.
bool TPDF::EndDoc() {
    const int images = int(images_.size());
    writeContent();
    object({"<< /Type /Outlines", "/Count 0", ">>"});
    for (int k = 1; k <= kFontCount; ++k)
        object({"<< /Type /Font", "/Subtype /Type1", "/Name /F" + num(k), "/BaseFont /" + std::string(kFonts[k - 1]),
                "/Encoding /WinAnsiEncoding", ">>"});
    std::vector<std::string> tree = {"<< /Type /Pages", "/Kids ["};
    for (int page = 0; page < PageNumber; ++page) tree.push_back(num(kPageTree + page + images + 2) + " 0 R");
    tree.insert(tree.end(), {"]", "/Count " + num(PageNumber), ">>"});
    object(tree);
    std::vector<std::string> resources = {"<< /ProcSet [ /PDF /Text /ImageC]", "/XObject << "};
    for (int i = 1; i <= images; ++i) resources.push_back("/Im" + num(i) + " " + num(kFirstImage + i - 1) + " 0 R");
    resources.insert(resources.end(), {">>", "/Font << "});
    for (int k = 1; k <= kFontCount; ++k) resources.push_back("/F" + num(k) + " " + num(kFirstFont + k - 1) + " 0 R ");
    resources.insert(resources.end(), {">>", ">>"});
    object(resources);
    for (auto& image : images_) writeImage(*image);
    // Closes the temporary files, whose bytes are now in file_.
    images_.clear();
    object({"<< /Type /Page", "/Parent " + num(kPageTree) + " 0 R",
            "/MediaBox [ 0 0 " + num(PageWidth) + " " + num(PageHeight) + "]", "/Contents 2 0 R",
            "/Resources " + num(kResources) + " 0 R", ">>"});
    object({"<< /Type /Catalog", "/Pages " + num(kPageTree) + " 0 R", "/Outlines 4 0 R", ">>"});
    writeCrossReference();
    if (failure_.empty() && !saveFileAtomically(FileName, file_)) fail("the file could not be written: " + FileName);
    file_.clear();
    file_.shrink_to_fit();
    if (failure_.empty()) return true;
    setErr(failure_);
    return false;
}
