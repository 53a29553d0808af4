// The merge engine from any bytes: the bytes up to a line "--" are the settings section, the
// rest the one source file, written as an ESRI grid, a .ter file and a TIFF under the name of
// the section's "file 1" (a grid tile name, say). Bounds refreshed never widen the extent; an
// extract clamped to the tiles stays inside their union; contours, at a spacing of at most a
// hundred levels, and the merged grid written as .ter read back.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "raster/p_3d_files.h"
#include "raster_tools/p_extract.h"

namespace {

constexpr std::size_t kMaxInput = 8192;

// A file name of the section's "file 1" made safe: letters, digits, '_' and '-' only.
std::string safeName(const std::string& name) {
    std::string s;
    for (const char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') s += c;
    return s.empty() ? std::string("tile") : s.substr(0, 40);
}

void checkExtract(Tmerge& mg) {
    const double extentx = mg.extentx, extenty = mg.extenty;
    mg.RefreshTiles();
    fuzzCheck(!(mg.extentx > extentx) && !(mg.extenty > extenty), "the refresh widened the extent");
    if (!mg.makeExtract()) return;
    fuzzCheck(mg.left() >= mg.minx && mg.right() <= mg.maxx && mg.bottom() >= mg.miny && mg.top() <= mg.maxy,
              "the clamped rectangle left the union");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    const std::size_t cut = bytes.find("\n--\n");
    TStringList section;
    section.setText(bytes.substr(0, cut));
    const std::string content = cut == std::string::npos ? bytes : bytes.substr(cut + 4);
    const std::string name = safeName(Tos::ReadS(&section, "file 1", ""));
    const std::string folder = freshFuzzFolder().string() + "/";
    for (const char* ext : {".asc", ".ter", ".tif"}) writeFuzzFile(folder + name + ext, content);

    for (const char* ext : {"asc", "ter"}) {
        Tmerge mg;
        mg.fileclass = mergeClass::terrain;
        mg.init(section);
        mg.format = os->getFileType(std::string("x.") + ext);
        mg.filelist.add(folder + name + "." + ext);
        mg.target = folder + "merged.ter";
        checkExtract(mg);
        TTer back;
        if (os->FileExists(mg.target)) fuzzCheck(back.setFilename(mg.target), "the merged grid does not read back");
        Tmerge contours;
        contours.fileclass = mergeClass::terrain;
        contours.init(section);
        contours.format = mg.format;
        contours.filelist.add(mg.filelist[0]);
        contours.asContours = true;
        TArcGrid probe;
        TTer probeTer;
        Tgrid* read = nullptr;
        if (mg.format == 11 ? probeTer.setFilename(mg.filelist[0]) : probe.setFilename(mg.filelist[0]))
            read = mg.format == 11 ? static_cast<Tgrid*>(&probeTer) : &probe;
        if (read && std::isfinite(read->maxz() - read->minz()) && read->maxz() > read->minz())
            contours.spacing = std::max(contours.spacing, (read->maxz() - read->minz()) / 100);
        checkExtract(contours);
    }
    Tmerge tiff;
    tiff.fileclass = mergeClass::raster;
    tiff.init(section);
    tiff.format = 4;
    tiff.filelist.add(folder + name + ".tif");
    tiff.RefreshTiles();
    fuzzCheck(tiff.tileCount() == 1, "the TIFF has no tile");
    return 0;
}
