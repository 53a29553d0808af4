// Script files of any bytes (UTF-8 or Windows-1252), which may run themselves again: the
// redraws are held from the start to the end and one full redraw follows, however deep the
// nesting went.
#include <cstdint>
#include <string>

#include "app/p_macro.h"
#include "foundation/testing/fuzz_support.h"
#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 16 * 1024, bytes)) return 0;
    startFuzzServices();
    dropReports();
    // "SELF" in a script stands for the script's own path, so that seeds can nest.
    const std::string file = inputFile("s.txt", "");
    std::string text;
    for (std::size_t at = 0;;) {
        const std::size_t self = bytes.find("SELF", at);
        text += bytes.substr(at, self == std::string::npos ? std::string::npos : self - at);
        if (self == std::string::npos) break;
        text += file;
        at = self + 4;
    }
    writeFuzzFile(file, text);
    TfuzzHost host;
    TMapMacro macro(host);
    int held = 0, holds = 0, redraws = 0;
    macro.onHoldRedraws = [&](bool hold) {
        held += hold ? 1 : -1;
        holds += hold;
        fuzzCheck(held == 0 || held == 1, "redraws held twice");
    };
    macro.onFullRedraw = [&] {
        fuzzCheck(held == 0, "a full redraw while redraws are held");
        ++redraws;
    };
    macro.doScript(file);
    fuzzCheck(held == 0 && holds == 1 && redraws == 1, "not one hold and one full redraw for the script");
    return 0;
}
