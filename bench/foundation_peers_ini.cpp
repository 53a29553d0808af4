// Settings written key by key beside Python's configparser writing the same keys: 15,000
// keys in 150 sections of 100, each value a short text, into a file of the program's
// settings. Ours is an auto-saving store on the file, every key visible to the next reader
// of the file (in any process) once written and the file whole under a kill at any moment;
// configparser sets the keys in memory and writes the file once. Each side is one whole
// process, timed from outside with farm-bench, from the tree's top:
//   farm-bench -n 5 --vs "python3 bench/foundation_peers_ini.py /tmp/peer.ini" -- build/release/bench/foundation_peers_ini /tmp/ours.ini
// and the two files then read back by configparser and compared key for key:
//   python3 bench/foundation_peers_ini.py --check /tmp/ours.ini /tmp/peer.ini
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/i_base_ini.h"
#include "services_support.h"

namespace {

constexpr int kSections = 150;
constexpr int kKeys = 100;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: foundation_peers_ini FILE\n");
        return 2;
    }
    const std::string file = argv[1];
    std::filesystem::remove(file);
    const WidgetFreeScope scope;
    {
        TQVini ini(file);
        for (int s = 0; s < kSections; ++s)
            for (int k = 0; k < kKeys; ++k)
                ini.writestring("section " + std::to_string(s), "key " + std::to_string(k),
                                "value " + std::to_string(s * kKeys + k));
    }
    return std::filesystem::exists(file) ? 0 : 1;
}
