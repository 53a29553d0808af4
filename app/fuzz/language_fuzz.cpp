// Language files of any bytes: every lookup answers, a missing term is written into the file
// at once with the term as its text, and a second lookup gives the same text.
#include <cstdint>
#include <string>

#include "foundation/i_base_ini.h"
#include "session_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 64 * 1024, bytes)) return 0;
    TfuzzLink link;
    std::unique_ptr<Tsession> session = startFuzzSession(link);
    writeFuzzFile(os->configdir() + "English.txt", bytes);
    session->startexe();
    fuzzCheck(session->languageFile() == os->configdir() + "English.txt", "another language file");
    for (const char* term : {"Loading", "My Maps", "Open", "Say \"when\""}) {
        const std::string first = os->wd("general", term);
        fuzzCheck(os->wd("general", term) == first, "a second lookup gave another text");
    }
    const std::string missing = "a term no seed holds";
    fuzzCheck(os->wd("general", missing) == missing, "a missing term not given as itself");
    fuzzCheck(TQVini(session->languageFile(), true).readString("general", missing, "") == missing,
              "a missing term not written at once");
    session->closeexe();
    return 0;
}
