#pragma once
// The page sizes the page layout offers (Tpapers, 25 entries), the size of the page bitmap a
// print is drawn into (pageBitmapSize), and the printer settings kept between sessions in
// section "printers" of the main settings (TprinterRecord).
//
// The table, in this order: the printer's own paper portrait and landscape (no size until
// indexfromsize fills them), A5 to A0 each portrait then landscape, ANSI A to E likewise,
// and "Custom". A0 is 1000 x sqrt(1/sqrt 2) by sqrt 2 times that; each smaller A size halves
// the longer side of the next larger; all A sizes are then rounded to whole millimetres
// (A5 149, A2 and A1 595). ANSI sizes double from Letter, 215.9 x 279.4 mm, unrounded.
// Sizes are held in metres; names end in the orientation word of the size ("landscape" when
// wider than high, "portrait" when narrower), "Custom" has none.
//
// The record holds, little-endian: a version (2 bytes, 1), its length (2 bytes, 20), the paper
// code (2), the paper's portrait width and height in tenths of a millimetre (4 each), the
// orientation (1: 1 portrait, 2 landscape), the duplex mode (1: 1 simplex, 2 long side, 3
// short side), the resolution in dots per inch (2) and the copies (2). A record of another
// length or version is not read; a paper code above 255 reads as 0, a size below 0 as 0 and
// copies below 1 as 1.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "platform/printer_settings.h"

class Tpaper : public TObject {
public:
    std::uint16_t windowsCode = 0;  // the driver's paper code; 0 for custom and in Tpapers
    double width = 0, Height = 0;   // metres in Tpapers, millimetres in a driver's list
    double marginLeft = 15, marginTop = 15, marginRight = 15, marginBottom = 15;  // mm
};

class Tpapers : public TObject {
public:
    // The printer's current paper width and height in millimetres, as turned.
    using TcurrentPaper = std::function<std::pair<double, double>()>;
    static constexpr int kCount = 25;

    explicit Tpapers(TcurrentPaper current);
    ~Tpapers() override;
    Tpapers(const Tpapers&) = delete;
    Tpapers& operator=(const Tpapers&) = delete;

    // Fills entries 0 and 1 with the printer's paper, then gives the first entry (from 2 when
    // excludecurrent) whose sizes each lie within 2 mm of the given ones; else "Custom" takes
    // them and its index is the answer.
    int indexfromsize(double widthmm, double heightmm, bool excludecurrent = false);
    Tpaper* getPaper(int index) const { return reinterpret_cast<Tpaper*>(names.object(index)); }

    TStringList names;  // each line's object its Tpaper, owned

private:
    void add(const std::string& name, double widthmm, double heightmm, bool withOrientation);
    TcurrentPaper current_;
    std::vector<std::unique_ptr<Tpaper>> owned_;
};

// The page bitmap for a page in millimetres: dots a millimetre at most dotsPermm and maxDpi /
// 25.4; when the pixels at three bytes pass maxBytes, the resolution that fills maxBytes
// (rounding may pass it by a few bytes). Sums in 64 bits.
struct TpageBitmapSize {
    std::int64_t width = 0, height = 0;
    double dotsPermm = 0;
};
TpageBitmapSize pageBitmapSize(double widthmm, double heightmm, double dotsPermm, int maxDpi, std::uint64_t maxBytes);

// The "max printer bitmap size" setting in mebibytes as bytes: within 1 .. 4095 MiB, each
// value beyond them taken to the nearer end, with clamped set.
std::uint32_t printerBitmapBudget(std::int64_t mebibytes, bool& clamped);

struct TprinterRecord {
    static constexpr std::uint16_t kVersion = 1, kSize = 20;
    static std::vector<std::uint8_t> write(const plat::PrinterSettings& settings);
    // None for bytes of another length or version.
    static std::optional<plat::PrinterSettings> read(const std::vector<std::uint8_t>& bytes);
};
