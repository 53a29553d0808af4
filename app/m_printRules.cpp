/*
 * Turns file names, preference texts, paper sizes and pixel counts into the numbers used for
 * saving and printing. The functions share no state and can be called in any order. The two
 * preference readers trim the text first and then demand that the number parser consumes all of
 * it, so "300 dpi" counts as unreadable. quickSheet settles one resolution and derives every other
 * measure of the page from it.
 */
#include "app/m_printRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "layout/p_printPanes.h"

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

int rounded(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

TimageFile imageFileOf(const std::string& name) {
    const auto dot = name.find_last_of('.');
    const auto slash = name.find_last_of('/');
    // A dot before the last slash belongs to a folder: "maps.tif/plan" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return TimageFile::none;
    const std::string ext = lower(name.substr(dot + 1));
    if (ext == "bmp") return TimageFile::bmp;
    if (ext == "tif" || ext == "tiff") return TimageFile::tif;
    if (ext == "jpg" || ext == "jpeg") return TimageFile::jpg;
    if (ext == "pdf") return TimageFile::pdf;
    return TimageFile::none;
}

std::string defaultImageDpi(double printerDpmm) { return std::to_string(rounded(25.4 * printerDpmm)); }

double imageDpmm(const std::string& preference, double printerDpmm) {
    const std::string text = trimmed(preference);
    long dpi = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    // A number too large for long also ends here, as a parse error, and is not held at the cap.
    if (error != std::errc{} || end != text.data() + text.size() || dpi <= 0) return printerDpmm;
    return static_cast<double>(std::min<long>(dpi, kMaxImageDpi)) / 25.4;
}

double pageOverlap(const std::string& preference, double sheetWidth, double sheetHeight) {
    const std::string text = trimmed(preference);
    double mm = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mm);
    // The parser accepts "inf" and "nan" as numbers, hence the test for a finite value.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(mm) || mm < 0) mm = 0;
    // Below half the side by a hundredth of a millimetre, the precision it is kept in.
    return heldOverlap(mm, sheetWidth, sheetHeight);
}

std::string overlapText(double mm) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", mm);
    return text;
}

// Example: 2770 × 1000 pixels on 210 × 297 paper is landscape; d is the larger of 2770/277 and
// 1000/190, so 10, and the image runs from (100, 550) to (2870, 1550) on a sheet of 2970 × 2100.
TquickSheet quickSheet(int w, int h, double portraitWidth, double portraitHeight) {
    TquickSheet s;
    s.landscape = w > h;
    const double paperW = s.landscape ? portraitHeight : portraitWidth;
    const double paperH = s.landscape ? portraitWidth : portraitHeight;
    // The negated comparisons refuse a NaN paper size too.
    if (w < 1 || h < 1 || !(paperW > 20) || !(paperH > 20)) return s;
    s.d = std::max(w / (paperW - 20), h / (paperH - 20));
    const double d = s.d;
    const int left = rounded(d * (paperW - w / d) / 2), top = rounded(d * (paperH - h / d) / 2);
    s.sheet = {0, 0, rounded(d * paperW), rounded(d * paperH)};
    s.image = {left, top, s.sheet.right - left, s.sheet.bottom - top};
    s.penWidth = std::max(rounded(0.2 * d), 1);
    s.fontHeight = rounded(2.5 * d);
    s.scaleAt = {s.image.left, s.image.bottom + rounded(d)};
    s.dateAt = {s.image.left, s.image.bottom + rounded(4 * d)};
    s.ok = true;
    return s;
}

std::string quickScaleNumber(double d, double mp) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", d * mp * 1000);
    return text;
}

double resizedImageMp(double viewMp, int targetWidth, int sourceWidth) {
    if (targetWidth <= 0 || sourceWidth <= 0) return viewMp;
    // 2 metres per pixel shrunk from 1000 to 500 pixels gives 4.
    return viewMp / (static_cast<double>(targetWidth) / sourceWidth);
}
