#pragma once
// The image item (TimageData): a picture on a page, from a bitmap or picture file, a
// metafile, or an RTF document turned into a metafile, optionally embedded in the section
// as hexadecimal text so that the page survives without the file.
//
// Rules:
// - Pictures are held as a bitmap (BMP, TIFF, JPEG, PNG and GIF files) or as a metafile
//   (EMF files as read, RTF documents drawn into one); Word documents load nothing. A file
//   that does not exist changes nothing.
// - Loading takes the file of a "filename" line while it exists; else the embedded "data",
//   read as a bitmap or a metafile by the file-type code of the name. A bitmap is embedded
//   in its BMP form, a metafile in its own bytes.
// - Without a name and without embed the item writes no line; a box under 20 pixels wide
//   or high draws nothing.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "furniture/i_RTF.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"

namespace plat {
class Canvas;
}

class TimageData {
public:
    static constexpr int kSmallest = 20;  // pixels of a box that draws

    const std::string& filename() const { return fname; }
    // Loads the picture of the file when it exists.
    void setname(const std::string& value);
    void loadfromList(const TStringList& list);
    void SaveToList(TStringList& list) const;
    void Draw(plat::Canvas& canvas, const plat::Rect& box);

    // The picture: at most one of them.
    const plat::Bitmap* imagebm() const { return bitmap.get(); }
    const plat::Metafile* emf() const { return metafile.get(); }
    // The picture in the form it is embedded in; empty without one.
    std::vector<std::uint8_t> pictureBytes() const;

    TRtfRender::TokenHandler onTokens;
    bool hasTokens = false;
    std::string dir, parentdir;
    int itemtype = 11;
    bool embed = false;
    int fileType = 0;

private:
    void freePicture();
    // The picture of the bytes read as the kind of fileType; none when they cannot be read.
    void readPicture(const std::vector<std::uint8_t>& bytes);

    std::string fname;
    std::unique_ptr<plat::Bitmap> bitmap;
    std::unique_ptr<plat::Metafile> metafile;
};
