// session.ini of any bytes: a new instance erases the dead sections, keeps the live ones,
// registers under the smallest free number and leaves no section of its own when it closes.
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "session_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 64 * 1024, bytes)) return 0;
    TfuzzLink link;
    std::unique_ptr<Tsession> session = startFuzzSession(link);
    writeFuzzFile(session->sessionIniFile(), bytes);
    session->startexe();
    fuzzCheck(session->continues, "an instance without arguments stopped");
    const std::string own = std::to_string(os->sessionID);
    {
        TQVini ini(session->sessionIniFile(), true);
        fuzzCheck(ini.readString(own, "handle", "") == "1 own", "the instance's section is not its own");
        TStringList names;
        ini.ReadSections(names);
        for (int i = 0; i < names.count(); ++i) {
            if (Tos::StrEqual(names[i], "language")) continue;
            fuzzCheck(link.live(ini.readString(names[i], "handle", "0")), "a dead section kept");
        }
        for (std::uint32_t n = 1; n < os->sessionID; ++n)
            fuzzCheck(ini.sectionExists(std::to_string(n)), "a smaller number was free");
    }
    session->closeexe();
    fuzzCheck(!TQVini(session->sessionIniFile(), true).sectionExists(own), "the section stayed after closing");
    return 0;
}
