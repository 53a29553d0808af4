/*
 * Moves images between raster files and bitmaps and keeps their place in the world with them. A
 * save of a bitmap builds a Tplacement, which says where the image lies and what is written with
 * it, and passes through saveBitmap either to the ECW compressor or to commitImage, which fills a
 * temporary, adds tags, trailer and world file and commits the set. A load picks the reader by
 * file type and, when asked, magnifies the result. Conversion first tries to pass the rows through
 * in bands and falls back on a load and a save of the whole bitmap.
 */
#include "raster/i_BitSave.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_saveset.h"
#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "platform/tiff_writer.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitCalibrate_trailer.h"
#include "raster/i_BitCalibrate_worldfile.h"
#include "raster/i_ecw.h"
#include "raster/i_geotiff.h"
#include "raster/i_sid.h"
#include "raster/i_wic.h"

namespace {

using plat::PixelFormat;

// Pixels of one band of a conversion: few, so that its buffers stay in the processor's cache
// and little fresh memory is touched.
constexpr int kBandPixels = 1 << 18;

bool isWicType(int type) { return type == rasterType::tiff || type == rasterType::jpeg || type == rasterType::png; }
bool isEcwType(int type) { return type == rasterType::ecw || type == rasterType::jpeg2000; }
bool hasWorldFile(int type) { return type == rasterType::bmp || isWicType(type); }

// Why a bitmap of that size may not be made; empty when it may.
std::string bitmapRefusal(double width, double height) {
    // Written as a negation so that NaN, which fails the comparisons, is refused as well as zero
    // and negative sizes.
    if (!(width >= 1 && height >= 1)) return "no pixels in an image of " + std::to_string(width) + " x " +
                                             std::to_string(height);
    // Sizes past 32 bits are refused while still doubles, since converting a double that does not
    // fit the integer type is undefined.
    if (width > 4294967295.0 || height > 4294967295.0) return plat::sizeRefusal(~0ull, ~0ull);
    return plat::sizeRefusal(std::uint64_t(width), std::uint64_t(height));
}

int channel(int colour, int shift) { return colour >> shift & 255; }

}  // namespace

int TrasterSaving::depthFromFormat(plat::PixelFormat format) {
    switch (format) {
        case PixelFormat::pf1bit: return 1;
        case PixelFormat::pf4bit: return 4;
        case PixelFormat::pf8bit: return 8;
        case PixelFormat::pf16bit: return 16;
        case PixelFormat::pf24bit: return 24;
        case PixelFormat::pf32bit: return 32;
        default: return 0;
    }
}

plat::PixelFormat TrasterSaving::PixelFormat(int depth) {
    switch (depth) {
        case 1: return PixelFormat::pf1bit;
        case 4: return PixelFormat::pf4bit;
        case 8: return PixelFormat::pf8bit;
        case 16: return PixelFormat::pf16bit;
        case 24: return PixelFormat::pf24bit;
        default: return PixelFormat::pf32bit;
    }
}

// Returns false in every case, so that callers can put it after an or and set the reason in the
// same expression.
bool TrasterSaving::refuse(const std::string& why) {
    setErr(why);
    return false;
}

// ---------------------------------------------------------------- saving

TrasterSaving::Tplacement TrasterSaving::placementOf(int type, int width, int height, double centrex,
                                                     double centrey, double mp, double rotation,
                                                     bool UseQVcalibration, bool withTrailer) {
    Tplacement p{width, height, centrex, centrey, mp, rotation};
    // Without a positive mp there is no scale to georeference by, NaN included: the three flags
    // stay false and the image is saved alone.
    if (!(mp > 0)) return p;
    const bool byTrailer = UseQVcalibration && hasWorldFile(type) && type != rasterType::png;
    // World file and trailer exclude each other here unless withTrailer asks for both. A TIFF with
    // UseQVcalibration therefore gets the trailer and neither world file nor tags, while a PNG
    // keeps its world file because byTrailer is false for it.
    p.worldFile = hasWorldFile(type) && !byTrailer;
    p.tags = p.worldFile && type == rasterType::tiff;
    p.trailer = type != rasterType::png && (byTrailer || withTrailer);
    return p;
}

bool TrasterSaving::commitImage(const std::string& filename, int type, const Tplacement& p,
                                const std::function<bool(TsaveTemporary&)>& fill) {
    std::vector<std::string> members = {filename};
    if (p.worldFile) members.push_back(worldFileName(filename, writtenWorldFileExtension(type)));
    TsaveSet set(members);
    if (!set.claimed()) return refuse("cannot write " + filename);
    if (!fill(set.member(0))) return false;
    // The outer upper-left corner, as the world file has it.
    const double x1 = p.centrex - p.mp * p.width / 2, y2 = p.centrey + p.mp * p.height / 2;
    // The tags go into the filled image first and the trailer after them, both on the temporary,
    // so a failure in either stops before the commit. A 10 x 4 image centred on (100, 50) with mp
    // 2 has x1 = 100 - 2 x 10 / 2 = 90 and y2 = 50 + 2 x 4 / 2 = 54.
    if (TgeoTiff tags; p.tags && !tags.tagTemporary(set.member(0), p.mp, x1, y2)) return refuse(tags.err());
    if (std::string why; p.trailer && !writeTrailer(set.member(0).path(), p.height, x1, y2, p.mp, why))
        return refuse(why);
    if (p.worldFile) {
        // The world file is the one place where the rotation is recorded; the tags and the trailer
        // get the corner and mp alone.
        const std::string text =
            worldFileText(worldFileFromCentre(p.width, p.height, p.centrex, p.centrey, p.mp, p.rotation));
        if (!os->FileWrite(set.member(1).handle(), text.data(), std::uint32_t(text.size())))
            return refuse("cannot write " + members[1]);
    }
    return set.commit() || refuse("cannot write " + filename);
}

bool TrasterSaving::saveBitmap(const plat::Bitmap& bm, const std::string& filename,
                               const std::function<Tplacement(int type, int width, int height)>& place) {
    const int type = os->getFileType(filename);
    if (fileMan) fileMan->changed(filename);
    const bool writable = hasWorldFile(type) || type == rasterType::gif || (isEcwType(type) && fIsECW);
    if (!writable) return refuse("no writer for the type of " + filename);
    const Tplacement p = place(type, bm.width(), bm.height());
    if (isEcwType(type)) {
        Tecw ecw;
        // The compressor takes the lower-left corner, where commitImage works from the upper-left,
        // hence the minus for y1. The flags, rotation and dpi of the placement are not used on
        // this path.
        const double x1 = p.centrex - p.mp * p.width / 2, y1 = p.centrey - p.mp * p.height / 2;
        const bool written = p.mp > 0 ? ecw.NewCalibratedFile(filename, bm, x1, y1, p.mp) : ecw.NewFile(filename, bm);
        return written || refuse(ecw.err());
    }
    return commitImage(filename, type, p, [&](TsaveTemporary& temporary) {
        Twic wic;
        std::vector<std::uint8_t> bytes;
        // The whole file is encoded in memory before anything goes to the temporary.
        if (!wic.encode(bm, filename, bytes, p.dpi)) return refuse(wic.err());
        return temporary.write(bytes.data(), bytes.size()) || refuse("cannot write " + filename);
    });
}

bool TrasterSaving::savetofile(const plat::Bitmap& bm, const std::string& filename, double centrex, double centrey,
                               double mp, double rotation, bool UseQVcalibration) {
    return saveBitmap(bm, filename, [&](int type, int width, int height) {
        return placementOf(type, width, height, centrex, centrey, mp, rotation, UseQVcalibration, false);
    });
}

bool TrasterSaving::saveCalibratedAllWays(const plat::Bitmap& bm, const std::string& filename, double centrex,
                                          double centrey, double mp, double rotation) {
    return saveBitmap(bm, filename, [&](int type, int width, int height) {
        Tplacement p{width, height, centrex, centrey, mp, rotation};
        const bool placed = mp > 0 && width > 0 && height > 0;
        p.worldFile = placed && hasWorldFile(type);
        // Tags and trailer are given a corner and a scale but no angle, so a turned image relies
        // on its world file alone.
        p.tags = placed && rotation == 0 && type == rasterType::tiff;
        p.trailer = placed && rotation == 0;
        return p;
    });
}

bool TrasterSaving::savetofile(const plat::Bitmap& bm, const std::string& filename, double x1, double y1, double mp,
                               bool UseQVcalibration) {
    // Turns the lower-left corner into the centre that the other form wants: x1 = 100, mp = 2 and
    // a width of 50 give 100 + 2 x 50 / 2 = 150.
    return savetofile(bm, filename, x1 + mp * bm.width() / 2, y1 + mp * bm.height() / 2, mp, 0, UseQVcalibration);
}

bool TrasterSaving::saveWithResolution(const plat::Bitmap& bm, const std::string& filename, double x1, double y1,
                                      double mp, double dpi) {
    return saveBitmap(bm, filename, [&](int type, int width, int height) {
        Tplacement p = placementOf(type, width, height, x1 + mp * width / 2, y1 + mp * height / 2, mp, 0, false, false);
        p.dpi = dpi > 0 && std::isfinite(dpi) ? dpi : 0;
        return p;
    });
}

bool TrasterSaving::saveTiffInBands(const std::string& filename, int width, int height, plat::PixelFormat format,
                                    const std::vector<int>& colours, double x1, double y1, double mp,
                                    const std::function<bool(plat::TiffStripWriter&)>& write) {
    if (os->getFileType(filename) != rasterType::tiff) return refuse("no banded writer for the type of " + filename);
    if (!plat::TiffStripWriter::writes(format)) return refuse("no banded writer for the pixels of " + filename);
    if (fileMan) fileMan->changed(filename);
    const Tplacement p = placementOf(rasterType::tiff, width, height, x1 + mp * width / 2, y1 + mp * height / 2, mp, 0,
                                     false, false);
    return commitImage(filename, rasterType::tiff, p, [&](TsaveTemporary& temporary) {
        plat::TiffStripWriter writer;
        if (!writer.open(temporary.path(), width, height, format, colours))
            return refuse("cannot write " + temporary.path());
        // close runs only after write has succeeded, and its result counts: commitImage goes on to
        // tag the temporary as soon as this returns, so the file must be complete by then.
        return write(writer) && (writer.close() || refuse("cannot write " + temporary.path()));
    });
}

bool TrasterSaving::savetofile(const plat::Bitmap& bm, const std::string& filename) {
    // The bool as last argument selects the corner form over the centre form, whose matching
    // parameter is the rotation. With mp 0 placementOf sets no flags and just the image is
    // written.
    return savetofile(bm, filename, 0.0, 0.0, 0.0, false);
}

// ---------------------------------------------------------------- loading

bool TrasterSaving::loadByWic(plat::Bitmap& target, const std::string& filename,
                              const std::vector<std::uint8_t>* mem, const plat::Rect* box) {
    Twic wic;
    if (!(mem ? wic.loadFromStream(mem) : wic.loadFromFile(filename)))
        return refuse(wic.err().empty() ? "cannot open " + filename : wic.err());
    const plat::Rect whole{0, 0, int(wic.fwid), int(wic.fhei)};
    if (!wic.extract(box ? *box : whole)) return refuse(wic.err().empty() ? "no pixels of the box" : wic.err());
    // Assigned after the last step that can fail, which keeps target unchanged on refusal; the
    // image is copied because wic holds its bitmap and goes out of scope here.
    target = *wic.fbm;
    return true;
}

bool TrasterSaving::loadEcw(plat::Bitmap& target, const std::string& filename, const plat::Rect* box) {
    Tecw ecw;
    ecw.setname(filename);
    // setname reports through fname: left empty, the file could not be opened.
    if (ecw.fname.empty()) return refuse(ecw.err().empty() ? "cannot open " + filename : ecw.err());
    const plat::Rect source = box ? *box : plat::Rect{0, 0, ecw.fwidth, ecw.fheight};
    if (std::string why = bitmapRefusal(source.width(), source.height()); !why.empty()) return refuse(why);
    plat::Bitmap drawn;
    drawn.setPixelFormat(PixelFormat::pf24bit);
    drawn.setSize(source.width(), source.height());
    // The bitmap has the size of the source box, so this decodes one pixel to one pixel. A failed
    // decode may leave drawn half done, which is why it is not target itself.
    if (!ecw.DrawToBMP(drawn, source.width(), source.height(), source)) return refuse(ecw.err());
    target = std::move(drawn);
    return true;
}

bool TrasterSaving::loadSid(plat::Bitmap& target, const std::string& filename, const plat::Rect* box) {
    Tsid sid(sidFolder());
    sid.setname(filename);
    if (!sid.fvalid) return refuse(sid.err().empty() ? "cannot open " + filename : sid.err());
    const plat::Rect source = box ? *box : plat::Rect{0, 0, int(sid.fwidth), int(sid.fheight)};
    if (std::string why = bitmapRefusal(source.width(), source.height()); !why.empty()) return refuse(why);
    // The whole image about the middle of its box, a box about its middle in pixels.
    const double centrex = box ? sid.fminx + (source.left + source.right) / 2.0 * sid.fmpp : (sid.fminx + sid.fmaxx) / 2;
    // The decoder is placed by a world centre instead of a pixel box. Rows count downwards while
    // world y grows upwards, so y is taken off the top: with fmaxy = 500, fmpp = 2 and rows 0 to
    // 10, the middle row 5 lies at 500 - 5 x 2 = 490.
    const double centrey = box ? sid.fmaxy - (source.top + source.bottom) / 2.0 * sid.fmpp : (sid.fminy + sid.fmaxy) / 2;
    plat::Bitmap drawn;
    drawn.setPixelFormat(PixelFormat::pf24bit);
    drawn.setSize(source.width(), source.height());
    if (!sid.DrawToBMP(drawn, centrex, centrey, sid.fmpp)) return refuse(sid.err());
    target = std::move(drawn);
    return true;
}

bool TrasterSaving::loadByType(plat::Bitmap& target, int type, const std::string& filename, const plat::Rect* box) {
    if (box && !bitmapRefusal(box->width(), box->height()).empty())
        return refuse(bitmapRefusal(box->width(), box->height()));
    if (type == rasterType::bmp && !box) {
        plat::Bitmap loaded;
        std::string refusal;
        if (!loaded.loadFromBmpFile(filename, &refusal)) return refuse(refusal.empty() ? "no BMP file" : refusal);
        target = std::move(loaded);
        return true;
    }
    if (type == rasterType::bmp || isWicType(type)) return loadByWic(target, filename, nullptr, box);
    if (isEcwType(type)) return loadEcw(target, filename, box);
    if (type == rasterType::mrsid) return loadSid(target, filename, box);
    return refuse("no reader for the type of " + filename);
}

bool TrasterSaving::magnified(plat::Bitmap& bm, const plat::Bitmap& source, double magnify, bool smoothen) {
    // Computed as doubles so that an overlarge product is refused here, before roundEven turns it
    // into an int.
    const double width = std::round(source.width() * magnify), height = std::round(source.height() * magnify);
    if (std::string why = bitmapRefusal(width, height); !why.empty()) return refuse(why);
    plat::Bitmap result;
    result.setPixelFormat(PixelFormat::pf24bit);
    result.setSize(roundEven(source.width() * magnify), roundEven(source.height() * magnify));
    if (magnify >= 1 && smoothen) {
        // Spaces the previews a twentieth of the height apart, and at least 1 so that the modulo
        // below has no zero divisor. 400 rows give step 20: previews after rows 0, 20 and so on to
        // 380, and after the last, 399.
        const int step = std::max(1, result.height() / 20);
        for (int r = 0; r < result.height(); ++r) {
            for (int c = 0; c < result.width(); ++c)
                result.setPixel(c, r, SmoothenColour(source, c / magnify, r / magnify));
            if ((r % step == 0 || r == result.height() - 1) && onPreview) onPreview(&result);
        }
    } else {
        {
            plat::Canvas canvas(result);
            canvas.stretchDraw({0, 0, result.width(), result.height()}, source,
                               {0, 0, source.width(), source.height()},
                               magnify >= 1 ? plat::Canvas::smColorOnColor : plat::Canvas::smHalftone);
        }
        if (onPreview) onPreview(&result);
    }
    // Listeners must drop the pointer now: result is moved into bm on the next line and destroyed
    // on return.
    if (onPreview) onPreview(nullptr);
    bm = std::move(result);
    return true;
}

bool TrasterSaving::GetAsBmp(plat::Bitmap& bm, const std::string& filename, double& x1, double& y1, double& mp,
                             double magnify, bool smoothen) {
    if (!(magnify > 0) || !std::isfinite(magnify)) return refuse("no magnification " + std::to_string(magnify));
    const int type = os->getFileType(filename);
    double x2 = 0, y2 = 0;
    double left = 0, bottom = 0, size = 1;
    if (!calibrated(filename, left, bottom, x2, y2, size)) left = 0, bottom = 0, size = 1;
    if (magnify == 1) {
        if (!loadByType(bm, type, filename, nullptr)) return false;
    } else {
        plat::Bitmap temporary;
        if (!loadByType(temporary, type, filename, nullptr) || !magnified(bm, temporary, magnify, smoothen))
            return false;
        // More pixels over the same ground make each one smaller: mp 2 magnified 4 times becomes
        // 0.5. The lower-left corner does not move.
        size /= magnify;
    }
    // Handed over after the last possible failure, so the caller's values survive a refused load.
    x1 = left, y1 = bottom, mp = size;
    return true;
}

bool TrasterSaving::GetAsBmp(plat::Bitmap& bm, const std::string& filename) {
    double x1 = 0, y1 = 0, mp = 0;
    return GetAsBmp(bm, filename, x1, y1, mp);
}

bool TrasterSaving::GetAsBmp(plat::Bitmap& bm, const std::string& filename, const plat::Rect& box) {
    return loadByType(bm, os->getFileType(filename), filename, &box);
}

bool TrasterSaving::loadFromMemory(plat::Bitmap& bm, int format, const std::vector<std::uint8_t>& mem,
                                   const plat::Rect* box) {
    if (box && !bitmapRefusal(box->width(), box->height()).empty())
        return refuse(bitmapRefusal(box->width(), box->height()));
    if (format == rasterType::bmp || isWicType(format)) return loadByWic(bm, "the image in memory", &mem, box);
    if (!isEcwType(format) && format != rasterType::mrsid)
        return refuse("no reader for file type " + std::to_string(format));
    // The decoders read files alone: a temporary file of this load's own.
    const std::string temporary = os->tempfilename(Tos::getEXT(format));
    if (!saveFileAtomically(temporary, std::string(mem.begin(), mem.end()))) return refuse("cannot write " + temporary);
    const bool loaded = loadByType(bm, format, temporary, box);
    // Removed whether or not the load succeeded, which is why the result waits in a variable.
    os->deletefile(temporary);
    return loaded;
}

bool TrasterSaving::GetAsBmp(plat::Bitmap& bm, int format, const std::vector<std::uint8_t>& mem) {
    return loadFromMemory(bm, format, mem, nullptr);
}

bool TrasterSaving::GetAsBmp(plat::Bitmap& bm, int format, const std::vector<std::uint8_t>& mem,
                             const plat::Rect& box) {
    return loadFromMemory(bm, format, mem, &box);
}

// A width of 1000 gives 262144 / 1000 = 262 rows. The outer max keeps one row for images wider
// than a band's pixels, without which the loop in writeInBands would not advance; the inner one
// guards against division by zero.
int TrasterSaving::bandRows(int width) { return std::max(1, kBandPixels / std::max(1, width)); }

bool TrasterSaving::writeInBands(Twic& wic, TsaveTemporary& temporary) {
    const int width = int(wic.fwid), height = int(wic.fhei);
    plat::TiffStripWriter writer;
    if (!writer.open(temporary.path(), width, height, wic.format(), wic.fbm->colourTable()))
        return refuse("cannot write " + temporary.path());
    const int rows = bandRows(width);
    for (int top = 0; top < height; top += rows) {
        // The last band takes what is left: 1000 rows in bands of 262 end with one of 214 from row
        // 786.
        const int count = std::min(rows, height - top);
        // Declared inside the loop, so that each band starts with a fresh lock instead of reusing
        // the one before.
        plat::ImageLock band;
        if (!wic.lockRows(top, count, band)) return refuse(wic.err().empty() ? "cannot read a band" : wic.err());
        if (!writer.writeRows(band.data, band.stride, count, band.redFirst))
            return refuse("cannot write " + temporary.path());
    }
    return writer.close() || refuse("cannot write " + temporary.path());
}

bool TrasterSaving::convertInBands(const std::string& source, const std::string& target, double& x1, double& y1,
                                   double& mp, int& width, int& height, bool& done) {
    // done tells the caller which route was taken. A true result with done false means that
    // nothing has been written and the whole-bitmap route must run; once done is true, the result
    // is that of the conversion.
    done = false;
    const int from = os->getFileType(source);
    if (os->getFileType(target) != rasterType::tiff || (from != rasterType::tiff && from != rasterType::bmp)) return true;
    Twic wic;
    // BMP files load whole into their own formats; in bands only those Twic keeps alike.
    if (!wic.loadFromFile(source) || !plat::TiffStripWriter::writes(wic.format()) ||
        (from == rasterType::bmp && wic.fbits != 0))
        return true;
    done = true;
    double x2 = 0, y2 = 0;
    if (!calibrated(source, x1, y1, x2, y2, mp)) x1 = 0, y1 = 0, mp = 1;
    width = int(wic.fwid), height = int(wic.fhei);
    if (fileMan) fileMan->changed(target);
    const Tplacement placement = placementOf(rasterType::tiff, width, height, x1 + mp * width / 2,
                                             y1 + mp * height / 2, mp, 0, false, true);
    return commitImage(target, rasterType::tiff, placement,
                       [&](TsaveTemporary& temporary) { return writeInBands(wic, temporary); });
}

bool TrasterSaving::convertFile(const std::string& source, const std::string& target) {
    double x1 = 0, y1 = 0, mp = 0;
    int width = 0, height = 0;
    bool done = false, ok = convertInBands(source, target, x1, y1, mp, width, height, done);
    // Reached with nothing written yet, so the whole bitmap starts afresh and replaces the corner,
    // mp, size and result of the first try.
    if (!done) {
        plat::Bitmap bm;
        if (!GetAsBmp(bm, source, x1, y1, mp)) return false;
        width = bm.width(), height = bm.height();
        ok = saveBitmap(bm, target, [&](int type, int, int) {
            return placementOf(type, width, height, x1 + mp * width / 2, y1 + mp * height / 2, mp, 0, false, true);
        });
    }
    // The compressor writes its file itself: the trailer goes after it.
    if (isEcwType(os->getFileType(target)) && os->FileExists(target))
        ok = QVcalibrate(target, width, height, x1, y1 + mp * height, mp) && ok;
    return ok;
}

// ---------------------------------------------------------------- sampling

int SmoothenColour(const plat::Bitmap& bm, double x, double y) {
    const int width = bm.width(), height = bm.height();
    if (!(x >= 0 && x < width && y >= 0 && y < height)) return 0xFFFFFF;
    // Rounds to the nearest pixel and steps back when that lies beyond the position, which amounts
    // to rounding down: 2.7 gives 3 and -0.3, corrected to 2 and 0.7.
    int xi = roundEven(x), yi = roundEven(y);
    double fx = x - xi, fy = y - yi;
    if (fx < 0) --xi, fx += 1;
    if (fy < 0) --yi, fy += 1;
    // Holds a neighbour at the edge: in the last column the right-hand tap reads that same column
    // again.
    const auto held = [](int v, int count) { return std::clamp(v, 0, count - 1); };
    // The nearer a neighbour, the larger its weight, and the four add up to 1. For fx = 0.25 and
    // fy = 0.5 they are 0.375, 0.125, 0.375 and 0.125.
    const struct {
        int dx, dy;
        double weight;
    } taps[] = {{0, 0, (1 - fx) * (1 - fy)}, {1, 0, fx * (1 - fy)}, {0, 1, (1 - fx) * fy}, {1, 1, fx * fy}};
    double sums[3] = {0, 0, 0}, weights = 0;
    for (const auto& tap : taps) {
        const int colour = bm.pixel(held(xi + tap.dx, width), held(yi + tap.dy, height));
        for (int k = 0; k < 3; ++k) sums[k] += roundEven(channel(colour, 8 * k) * tap.weight);
        weights += tap.weight;
    }
    int result = 0;
    // Each share was rounded before it was added, so a sum can exceed the range: 255 in all four
    // at weight 0.25 is 63.75, rounded to 64 each, 256 in total. Without the min the excess would
    // run into the next channel.
    for (int k = 0; k < 3; ++k) result |= std::min(255, roundEven(sums[k] / weights)) << 8 * k;
    return result;
}
