/*
 * Provides the page-size table, the dimensions of a print bitmap under a memory limit, and the
 * byte form of saved printer settings. The three parts share no state. In the table, positions
 * carry meaning: indexfromsize relies on the printer's paper being entries 0 and 1 and "Custom"
 * being last, so the constructor's order of additions must hold. In the record, write and read
 * must handle the fields in the same order and widths.
 */
#include "furniture/i_papers.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"

namespace {

constexpr double kLetterWidth = 215.9, kLetterHeight = 279.4;
constexpr std::uint64_t kMiB = 1048576;
// The largest whole number of mebibytes whose byte count fits 32 bits: 4095 gives 4293918720, and
// 4096 would wrap to 0.
constexpr std::int64_t kLargestBudgetMiB = 4095;

std::string orientationWord(double width, double height) {
    return os->wd("printing", width > height ? "landscape" : "portrait");
}

}  // namespace

Tpapers::Tpapers(TcurrentPaper current) : current_(std::move(current)) {
    const std::string printerPaper = "Current printer paper";
    // No size yet: entry 0 reads as portrait, entry 1 as landscape.
    add(printerPaper, -1, 0, true);
    add(printerPaper, 0, -1, true);

    // A0 to A5 unrounded, then listed from A5 up, each size rounded.
    double w = 1000 * std::sqrt(1 / std::sqrt(2.0)), h = w * std::sqrt(2.0);
    std::vector<std::pair<double, double>> sizes;
    for (int n = 0; n <= 5; ++n) {
        // Only the stored copy is rounded; w and h go on unrounded, so errors do not build up from
        // size to size. A0 is stored as 841 by 1189 and A4 as 210 by 297.
        sizes.push_back({double(roundEven(w)), double(roundEven(h))});
        const double half = h / 2;
        h = w;
        w = half;
    }
    for (int n = 5; n >= 0; --n) {
        const std::string name = "A" + std::to_string(n);
        add(name, sizes[n].first, sizes[n].second, true);
        add(name, sizes[n].second, sizes[n].first, true);
    }

    const std::string names[] = {"ANS1 A (US " + os->wd("printing", "Letter") + ")",
                                 "ANS1 B (US " + os->wd("printing", "Tabloid") + ")", "ANS1 C", "ANS1 D",
                                 "ANS1 E"};
    double width = kLetterWidth, height = kLetterHeight;
    for (const std::string& name : names) {
        add(name, width, height, true);
        add(name, height, width, true);
        // The doubled short side becomes the next long side: 215.9 by 279.4 is followed by 279.4
        // by 431.8.
        const double doubled = width * 2;
        width = height;
        height = doubled;
    }
    // Starts with the A4 portrait size until indexfromsize overwrites it.
    add(os->wd("printing", "Custom"), sizes[4].first, sizes[4].second, false);
}

Tpapers::~Tpapers() = default;

// Takes millimetres and stores metres. The list holds the bare address while owned_ keeps the
// object alive; moving the unique_ptr or growing the vector does not change that address.
void Tpapers::add(const std::string& name, double widthmm, double heightmm, bool withOrientation) {
    auto paper = std::make_unique<Tpaper>();
    paper->width = widthmm / 1000;
    paper->Height = heightmm / 1000;
    names.add(withOrientation ? name + " " + orientationWord(widthmm, heightmm) : name,
              reinterpret_cast<std::intptr_t>(paper.get()));
    owned_.push_back(std::move(paper));
}

int Tpapers::indexfromsize(double widthmm, double heightmm, bool excludecurrent) {
    // Asked on every call, so entries 0 and 1 follow a changed printer even when excludecurrent
    // skips them. An empty function would throw here.
    const auto [currentWidth, currentHeight] = current_();
    getPaper(0)->width = getPaper(1)->Height = currentWidth / 1000;
    getPaper(0)->Height = getPaper(1)->width = currentHeight / 1000;
    const int last = names.count() - 1;
    // Stops short of "Custom", so a size left there by an earlier call cannot match.
    for (int i = excludecurrent ? 2 : 0; i < last; ++i) {
        const Tpaper* p = getPaper(i);
        // The first match wins: 211 by 296 mm gives 4, A4 portrait, unless the printer's own paper
        // is within reach and included.
        if (std::fabs(p->width * 1000 - widthmm) <= 2 && std::fabs(p->Height * 1000 - heightmm) <= 2) return i;
    }
    getPaper(last)->width = widthmm / 1000;
    getPaper(last)->Height = heightmm / 1000;
    return last;
}

TpageBitmapSize pageBitmapSize(double widthmm, double heightmm, double dotsPermm, int maxDpi, std::uint64_t maxBytes) {
    TpageBitmapSize size;
    size.dotsPermm = std::min(dotsPermm, maxDpi / 25.4);
    auto measure = [&] {
        size.width = roundEven(widthmm * size.dotsPermm);
        size.height = roundEven(heightmm * size.dotsPermm);
    };
    measure();
    const double bytes = 3.0 * double(size.width) * double(size.height);
    if (bytes > double(maxBytes)) {
        // Solves 3 * width * height * d * d = maxBytes for d. A page of 210 by 297 mm with
        // 10000000 bytes gives about 7.31 dots per millimetre, or 1535 by 2171 pixels. A page with
        // a zero side does not get here, as its byte count is 0.
        size.dotsPermm = std::sqrt(double(maxBytes) / (3 * widthmm * heightmm));
        measure();
    }
    return size;
}

std::uint32_t printerBitmapBudget(std::int64_t mebibytes, bool& clamped) {
    const std::int64_t kept = std::clamp<std::int64_t>(mebibytes, 1, kLargestBudgetMiB);
    clamped = kept != mebibytes;
    // Multiplied in 64 bits and then narrowed; the clamp guarantees the fit. An input of 0 yields
    // 1048576 with clamped true.
    return std::uint32_t(std::uint64_t(kept) * kMiB);
}

namespace {

void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// Lowest byte first, as put writes it, and at moves on past the bytes taken. There is no bounds
// check, so the caller must know that enough bytes remain.
std::uint32_t get(const std::vector<std::uint8_t>& in, std::size_t& at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint32_t(in[at++]) << (8 * i);
    return value;
}

}  // namespace

// The field widths add up to kSize, 20 bytes. Numbers are clamped before the cast, since a
// negative one would wrap to a huge value. Sizes go to tenths of a millimetre, 210 mm as 2100, and
// stop at INT32_MAX because read takes them as signed.
std::vector<std::uint8_t> TprinterRecord::write(const plat::PrinterSettings& s) {
    std::vector<std::uint8_t> out;
    put(out, kVersion, 2);
    put(out, kSize, 2);
    put(out, std::uint32_t(std::clamp(s.paperCode, 0, 255)), 2);
    put(out, std::uint32_t(std::clamp<std::int64_t>(std::llround(s.paperWidthMm * 10), 0, INT32_MAX)), 4);
    put(out, std::uint32_t(std::clamp<std::int64_t>(std::llround(s.paperHeightMm * 10), 0, INT32_MAX)), 4);
    put(out, s.landscape ? 2 : 1, 1);
    put(out, std::uint32_t(s.duplex), 1);
    put(out, std::uint32_t(std::clamp(s.resolution, 0, 65535)), 2);
    put(out, std::uint32_t(std::clamp(s.copies, 1, 65535)), 2);
    return out;
}

std::optional<plat::PrinterSettings> TprinterRecord::read(const std::vector<std::uint8_t>& bytes) {
    // Must come before any get, which relies on all 20 bytes being there.
    if (bytes.size() != kSize) return std::nullopt;
    std::size_t at = 0;
    // The || evaluates left to right, so the version is taken before the length.
    if (get(bytes, at, 2) != kVersion || get(bytes, at, 2) != kSize) return std::nullopt;
    plat::PrinterSettings s;
    // A code beyond 255 stands for no code; a size below 0 for none.
    const int code = int(get(bytes, at, 2));
    s.paperCode = code > 255 ? 0 : code;
    s.paperWidthMm = std::max(std::int32_t(get(bytes, at, 4)), 0) / 10.0;
    s.paperHeightMm = std::max(std::int32_t(get(bytes, at, 4)), 0) / 10.0;
    // Any value other than 2 reads as portrait, just as an unknown duplex value below falls back
    // to simplex.
    s.landscape = get(bytes, at, 1) == 2;
    const std::uint32_t duplex = get(bytes, at, 1);
    s.duplex = duplex == 2 ? plat::PrinterSettings::longSide
               : duplex == 3 ? plat::PrinterSettings::shortSide
                             : plat::PrinterSettings::simplex;
    s.resolution = int(get(bytes, at, 2));
    s.copies = std::max(int(get(bytes, at, 2)), 1);
    return s;
}
