// WKT texts as the program takes them: read into key lines and a parameter record in
// memory, and imported as a .prj file named after its code, whose system is then made by
// its EPSG definition and takes a point both ways. Each input imports into a fresh user
// folder, beside a program folder with a datum shift for the code.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "geometry/fuzz/latlong_support.h"
#include "geometry/i_LL_epsg.h"
#include "geometry/i_LL_projman.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
constexpr std::int32_t kCode = 9001;

// The program folder: no "epsg.txt", so that nothing is regenerated, and the shift of the code.
const std::string& programFolder() {
    static const std::string folder = [] {
        const fs::path path = fuzzRoot() / "program";
        fs::create_directories(path);
        writeFuzzFile(path / "epsg towgs84.txt", std::to_string(kCode) + "=10,-20,30,0.1,-0.2,0.3,1.5\n");
        return path.string() + "/";
    }();
    return folder;
}

// The EPSG support of the projection manager, on a fresh user folder.
Tepsg& freshEpsg(const fs::path& user) {
    if (!projMan) projMan = new TprojMan();
    fs::create_directories(user);
    projMan->epsg = std::make_unique<Tepsg>(programFolder(), user.string() + "/");
    return *projMan->epsg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string wkt;
    if (!fuzzInput(data, size, kMaxInput, wkt)) return 0;
    startLatLongServices();
    const fs::path folder = freshFuzzFolder();
    Tepsg& epsg = freshEpsg(folder / "user");
    TStringList keys;
    Tepsg::WKTtoList(wkt, keys);
    TProjParams inMemory;
    epsg.getPP(inMemory, kCode, wkt);

    const fs::path prj = folder / (std::to_string(kCode) + ".prj");
    writeFuzzFile(prj, wkt);
    fuzzCheck(epsg.ImportPRJ(prj.string()), "a .prj file named after its code is not imported");
    epsg.getWKT(std::to_string(kCode));
    TlatLong ll;
    ll.setdef("epsg," + std::to_string(kCode));
    convertBothWays(ll);
    ll.getdef();
    return 0;
}
