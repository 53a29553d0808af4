// The images of a style set: the [bitmaps] section of its store, one line per image, its
// name, "=" and the bytes of its BMP file as hexadecimal text. The set keeps the bytes as
// they were read, so images go back to the file unchanged.
#include <string_view>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "platform/image_limits.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {

constexpr const char* kBitmaps = "bitmaps";

}  // namespace

// Names compare as the store compares keys.
int Tstylesetrec::imageIndex(const std::string& name) const {
    for (std::size_t i = 0; i < fBitmaps.size(); ++i)
        if (lowerAscii(fBitmaps[i].name) == lowerAscii(name)) return static_cast<int>(i);
    return -1;
}

void Tstylesetrec::readImages(const TStringList& lines) {
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Written back, a name beginning with "[" would read as a section.
        const std::string name = Tos::Trim(line.substr(0, eq));
        if (name.empty() || name.front() == '[' || imageIndex(name) >= 0) continue;
        TstyleImage image{name, {}};
        Tos::memFromHex(image.bytes, line, static_cast<int>(eq + 1));
        if (image.bytes.empty()) continue;
        const std::string_view bytes(reinterpret_cast<const char*>(image.bytes.data()), image.bytes.size());
        if (const std::string why = plat::bmpRefusal(bytes, bytes.size()); !why.empty()) {
            reportWarning("Style image not read: " + name + " (" + why + ")");
            continue;
        }
        fBitmaps.push_back(std::move(image));
    }
}

void Tstylesetrec::loadImages(const TQVini& ini) {
    if (const TStringList* lines = ini.getSection(kBitmaps)) readImages(*lines);
}

void Tstylesetrec::writeImages(TQVini& ini) {
    for (std::size_t i = 0; i < fBitmaps.size(); ++i) {
        styleman->setProgress(0.8 + 0.2 * static_cast<double>(i) / static_cast<double>(fBitmaps.size()));
        ini.writestring(kBitmaps, fBitmaps[i].name, Tos::hexFromMem(fBitmaps[i].bytes));
    }
}

void Tstylesetrec::writeImageLines(TStringList& lines) const {
    if (fBitmaps.empty()) return;
    lines.add("[bitmaps]");
    for (const TstyleImage& image : fBitmaps) lines.add(image.name + "=" + Tos::hexFromMem(image.bytes));
    lines.add("");
}
