/*
 * Loads one picture from a file or from embedded hexadecimal text, scales it into a pixel box and
 * writes it back as key lines. setname handles a file and readPicture handles bytes in memory;
 * loadfromList chooses between them, preferring the file. Both sort by fileType, which setname
 * takes from the file, while readPicture needs it set beforehand. onTokens has to be assigned
 * before a load, because the RTF renderer receives it just before rendering.
 */
#include "furniture/i_imagedata.h"

#include "foundation/i_base_bitmapread.h"
#include "foundation/i_base_os.h"
#include "furniture/i_furn_keys.h"
#include "platform/canvas.h"

namespace {

constexpr int kBmp = 3, kEmf = 18, kRtf = 19;

bool isBitmapType(int code) { return code == kBmp || code == 4 || code == 5 || code == 140 || code == 161; }
bool isMetafileType(int code) { return code == kEmf || code == kRtf || code == 32 || code == 160; }

}  // namespace

void TimageData::freePicture() {
    bitmap.reset();
    metafile.reset();
}

void TimageData::setname(const std::string& value) {
    // An empty name is ignored as well, so the previous picture, name and type all stay.
    if (value.empty() || !os->FileExists(value)) return;
    // The name is stored before decoding, so an existing but unreadable file leaves no picture yet
    // still gets its "filename" line on saving.
    fname = value;
    freePicture();
    fileType = os->getFileType(value);
    if (isBitmapType(fileType)) {
        auto bm = std::make_unique<plat::Bitmap>();
        if (TBitmapRead().getAsBMP(*bm, value)) bitmap = std::move(bm);
    } else if (fileType == kEmf) {
        auto meta = std::make_unique<plat::Metafile>();
        if (meta->loadFromFile(value)) metafile = std::move(meta);
    } else if (fileType == kRtf) {
        TRtfRender render;
        render.onTokens = onTokens;
        plat::Metafile meta = render.RTFtoEMF(value);
        // Asked after RTFtoEMF, because the renderer has gone through the document by then.
        hasTokens = render.hasTokens();
        if (!meta.isEmpty()) metafile = std::make_unique<plat::Metafile>(std::move(meta));
    }
    // Word documents (32, 160) load nothing: there is no OLE to draw them with.
}

void TimageData::readPicture(const std::vector<std::uint8_t>& bytes) {
    freePicture();
    if (isBitmapType(fileType)) {
        TBitmapRead reader;
        reader.loadFromStream(&bytes);
        auto bm = std::make_unique<plat::Bitmap>();
        if (reader.getAsBMP(*bm)) bitmap = std::move(bm);
    } else if (isMetafileType(fileType)) {
        auto meta = std::make_unique<plat::Metafile>();
        if (meta->load(bytes)) metafile = std::move(meta);
    }
}

void TimageData::loadfromList(const TStringList& list) {
    fname.clear();
    itemtype = 11;
    std::vector<std::uint8_t> data;
    bool fileFound = false;
    for (int i = 0; i < list.count(); ++i) {
        const std::string& line = list[i];
        if (line.rfind("data=", 0) == 0) {
            if (fileFound) continue;
            // 5 is the length of "data=", where the digits begin.
            Tos::memFromHex(data, line, 5);
            if (fileType != 0) fname = "x." + Tos::getEXT(fileType);
            continue;
        }
        std::string key, value;
        if (!furnKeys::splitLine(line, key, value)) continue;
        if (key == "filename") {
            fname = os->detoken(dir, value);
            if (os->FileExists(fname)) {
                // The argument is a reference to fname itself, so setname must not clear fname
                // before it has finished with value.
                setname(fname);
                fileFound = true;
            }
        } else if (key == "embed") {
            embed = value == "yes";
        }
    }
    // The name is needed even for embedded data, since its type decides the reader when fileType
    // is still 0.
    if (fileFound || fname.empty() || data.empty()) return;
    if (fileType != 0)
        embed = true;
    else
        fileType = os->getFileType(fname);
    readPicture(data);
}

std::vector<std::uint8_t> TimageData::pictureBytes() const {
    std::vector<std::uint8_t> bytes;
    if (bitmap)
        TBitmapRead().saveAs(*bitmap, kBmp, bytes);
    else if (metafile)
        bytes = metafile->bytes();
    return bytes;
}

void TimageData::SaveToList(TStringList& list) const {
    if (fname.empty() && !embed) return;
    if (!fname.empty()) list.add("filename=" + os->enToken(dir, fname));
    if (!embed) return;
    list.add("data=" + Tos::hexFromMem(pictureBytes()));
    list.add("embed=yes");
}

void TimageData::Draw(plat::Canvas& canvas, const plat::Rect& box) {
    if (box.width() < kSmallest || box.height() < kSmallest) return;
    if (bitmap) {
        Tos::BitmapToBox(canvas, *bitmap, box);
    } else if (metafile) {
        // The metafile's box ends one pixel earlier at the right and bottom than the bitmap's: a
        // right edge of 100 is passed as 99.
        Tos::MetafileToBox(canvas, *metafile, {box.left, box.top, box.right - 1, box.bottom - 1}, true);
    }
}
