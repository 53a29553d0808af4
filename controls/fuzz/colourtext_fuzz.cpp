// The colour chooser's text readers: an RGB or hexadecimal text read is one the chooser
// could show, and a colour text read writes back as the same colour and intensity ("none"
// as "none").
#include <cstdint>
#include <string>

#include "controls/i_colourchoice.h"
#include "foundation/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, 256, text)) return 0;
    startFuzzServices();
    TcolourChoice shown;
    TColor colour = -2;
    if (TcolourChoice::readRGB(text, colour)) {
        shown.setColour(colour);
        fuzzCheck(TcolourChoice::readRGB(shown.rgbText(), colour) && colour == shown.fcolour,
                  "an RGB text read shows otherwise");
    }
    if (TcolourChoice::readHex(text, colour)) {
        shown.setColour(colour);
        fuzzCheck(TcolourChoice::readHex(shown.hexText(), colour) && colour == shown.fcolour,
                  "a hexadecimal text read shows otherwise");
    }
    TcolourChoice typed;
    typed.setColourStr(text);
    fuzzCheck(typed.fintensity >= 0 && typed.fintensity <= 100, "a colour text gave an intensity outside 0..100");
    TcolourChoice again;
    again.setColourStr(typed.colourStr());
    // "none" carries no intensity.
    fuzzCheck(again.fNoColour == typed.fNoColour &&
                  (typed.fNoColour || (again.fcolour == typed.fcolour && again.fintensity == typed.fintensity)),
              "a colour text read writes back otherwise");
    return 0;
}
