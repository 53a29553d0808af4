#pragma once
// TPDF: writes a PDF 1.5 file of one page with raster pictures on it. The main window saves a
// map view or a laid-out page through BMtoPDF: a 24-bit bitmap, the printed width in
// millimetres and the file name give a one-page file whose page is exactly the picture.
//
// The file, built in memory as CRLF-ended lines and stream bytes, numbers its objects in a
// fixed order: information 1, page content 2, its length 3, outline 4, the fourteen standard
// Type 1 fonts 5 to 18, page tree 19, resources 20, images 21 to 20 + n, page 21 + n, catalog
// 22 + n; the cross-reference table gives each object's byte offset (object 1 at 10).
//
// Rules:
// - Numbers are decimal integers; only the cross-reference offsets are filled to 10 digits.
// - Texts are PDF strings: ASCII in parentheses, "(", ")" and "\" escaped and line ends as
//   "\r" and "\n"; a text with other characters as UTF-16BE after a byte-order mark, in hex.
// - Streams are Flate (zlib's compress2 at the default level) unless Compress is off. The
//   content's data runs straight into "endstream"; an image's ends with a line end first.
// - Image rows run top to bottom, three bytes a pixel (red, green, blue), unpadded.
// - Each image's stream waits in a temporary file of its own, removed from the folder as soon
//   as it is made, so that only one image's rows are held at a time and nothing is left.
// - The file is written under a temporary name and renamed over FileName when whole. A
//   failure of any step makes EndDoc (and BMtoPDF) false, with the reason in err().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

namespace plat {
class Bitmap;
}

enum class TPDFFontName {
    poHelvetica, poHelveticaBold, poHelveticaOblique, poHelveticaBoldOblique,
    poCourier, poCourierBold, poCourierOblique, poCourierBoldOblique,
    poTimesRoman, poTimesBold, poTimesItalic, poTimesBoldItalic,
    poSymbol, poZapfDingbats
};

struct TPDFFont {
    TPDFFontName Name = TPDFFontName::poCourier;
    int Size = 12;  // points
};

class TPDF : public TqvObject {
public:
    TPDF();
    ~TPDF() override;
    TPDF(const TPDF&) = delete;
    TPDF& operator=(const TPDF&) = delete;

    // Writes bm (24 bits a pixel, at least 1 x 1) as a one-page file named PDFfile, the picture
    // widthmm millimetres wide and the page its size. False, with the reason in err(), when
    // the bitmap or width is refused or the file cannot be written.
    bool BMtoPDF(const plat::Bitmap& bm, double widthmm, const std::string& PDFfile);

    // The steps BMtoPDF is made of, in this order on one writer.
    // Starts a document: the header, the information object and the page's content.
    void BeginDoc();
    // Puts a picture on the page, its top-left corner at X, Y points from the page's top-left
    // corner, at dpi pixels an inch. False for a bitmap refused or a temporary file that
    // cannot be written; the document then fails at EndDoc too.
    bool DrawBitmap(int X, int Y, const plat::Bitmap& ABitmap, double dpi);
    // Finishes the document and saves it as FileName.
    bool EndDoc();

    int PageWidth = 612, PageHeight = 792;  // points
    std::string FileName;
    std::string Producer, Author, Creator = "Quorvale", Keywords, Subject, TITLE;
    // The moment written as the creation date; 0: the local time at BeginDoc.
    TDateTime CreationTime = 0;
    bool Compress = true;
    TPDFFont Font;
    int PageNumber = 0;

private:
    struct Image;
    class Stream;
    void line(const std::string& text);
    void beginObject();
    void endObject();
    // An object of the given lines.
    void object(const std::vector<std::string>& lines);
    void writeContent();
    void writeImage(Image& image);
    void writeCrossReference();
    bool fail(const std::string& reason);

    std::string file_;     // the file being built
    std::string content_;  // the page content, uncompressed
    std::vector<std::int64_t> offsets_;  // of objects 1, 2 ... in order
    int lastObject_ = 0;
    std::vector<std::unique_ptr<Image>> images_;
    std::string failure_;  // the first failure of the document
};
