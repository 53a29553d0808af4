// The reader of colour files: whatever the file holds, the colour read has channels of one
// byte and an intensity of 0..100, and writing it gives a file that reads back the same.
#include <cstdint>
#include <string>

#include "controls/i_colourchoice.h"
#include "foundation/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 4096, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("read.QVcolour", bytes);
    TColor colour = -2;
    int intensity = -2;
    TcolourChoice::readColourFile(file, colour, intensity);
    fuzzCheck(colour >= 0 && colour <= 0xFFFFFF, "a colour file gave a colour outside three bytes");
    fuzzCheck(intensity >= 0 && intensity <= 100, "a colour file gave an intensity outside 0..100");
    const std::string written = (freshFuzzFolder() / "written.QVcolour").string();
    fuzzCheck(TcolourChoice::writeColourFile(written, colour, intensity), "a colour file could not be written");
    TColor colourBack = -2;
    int intensityBack = -2;
    TcolourChoice::readColourFile(written, colourBack, intensityBack);
    fuzzCheck(colourBack == colour && intensityBack == intensity, "a colour file written reads back otherwise");
    return 0;
}
