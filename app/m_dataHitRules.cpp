/*
 * Turns stored texts and mouse positions into the box's size and parts, and keeps the list of
 * objects hit. Preference texts pass through storedLength and then heldSize, while a drag goes
 * through partAt and resized, which sets no limits itself. TdataHits records the arrays and their
 * counts with the first hit, and stale compares that record with the present.
 */
#include "app/m_dataHitRules.h"

#include <algorithm>
#include <charconv>

#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace dataBox {

int storedLength(const std::string& text, int scaledDefault) {
    std::size_t start = 0, end = text.size();
    while (start < end && text[start] == ' ') ++start;
    while (end > start && text[end - 1] == ' ') --end;
    long long value = 0;
    const auto [at, error] = std::from_chars(text.data() + start, text.data() + end, value);
    // The digits must fill the trimmed text: "450px" and "450.5" stop early and an empty text
    // never starts, so each gives the default.
    if (at != text.data() + end || at == text.data() + start) return scaledDefault;
    if (error == std::errc::result_out_of_range) return text[start] == '-' ? scaledDefault : maxLength;
    if (error != std::errc() || value < 1) return scaledDefault;
    return static_cast<int>(std::min<long long>(value, maxLength));
}

Tsize storedSize(const std::string& width, const std::string& height, const std::function<int(double)>& gp) {
    const int fallback = gp(defaultLength);
    return heldSize({storedLength(width, fallback), storedLength(height, fallback)}, 0, gp);
}

Tsize heldSize(Tsize size, int maxHeight, const std::function<int(double)>& gp) {
    const int leastWidth = gp(minWidth), leastHeight = gp(minHeight);
    size.width = std::clamp(size.width, leastWidth, std::max(leastWidth, maxLength));
    // The least height wins over a lower maxHeight: unscaled, a maxHeight of 80 gives max(100, 80)
    // = 100, which also keeps clamp's bounds in order.
    const int most = maxHeight > 0 ? std::max(leastHeight, std::min(maxHeight, maxLength)) : maxLength;
    size.height = std::clamp(size.height, leastHeight, most);
    return size;
}

Part partAt(int x, int y, int width, int height, int h0) {
    if (x < 0 || y < 0 || x >= width || y >= height) return none;
    // Tested before the grips, so the bar's right end closes rather than resizes: at width 450 and
    // h0 18, x from 432 is the close box.
    if (y < h0) return x >= width - h0 ? closeBox : title;
    const bool right = x >= width - grip, bottom = y >= height - grip;
    if (right && bottom) return corner;
    if (right) return rightEdge;
    if (bottom) return bottomEdge;
    return none;
}

Tsize resized(Part part, Tsize start, int dx, int dy) {
    if (part == corner || part == rightEdge) start.width += dx;
    if (part == corner || part == bottomEdge) start.height += dy;
    return start;
}

bool cutButtonShown(int hitCount, int obType, bool clickLayer, int liveCount) {
    return hitCount == 1 && (obType == 2 || obType == 6) && (!clickLayer || liveCount > 0);
}

}  // namespace dataBox

void TdataHits::clear() {
    hits_.clear();
    arrays_.clear();
    counts_.clear();
    current = 0;
}

void TdataHits::add(const Tarrays& arrays, int file, int index) {
    if (file < 0 || file >= static_cast<int>(arrays.size()) || !arrays[static_cast<std::size_t>(file)]) return;
    TgobArray* array = arrays[static_cast<std::size_t>(file)];
    if (index < 0 || index >= array->getcount()) return;
    // The first accepted hit fixes the arrays and counts for those after it, so clear must come
    // before adding from other arrays.
    if (arrays_.empty()) take(arrays);
    hits_.push_back({array, array->getItem(index), index});
}

std::vector<int> TdataHits::countsOf(const Tarrays& arrays) {
    std::vector<int> counts;
    for (TgobArray* array : arrays) counts.push_back(array ? array->getcount() : -1);
    return counts;
}

bool TdataHits::stale(const Tarrays& now) const {
    if (hits_.empty()) return false;
    // Comes before the lookup below, since it shows that the stored array pointers are still
    // current and the indexes still in range.
    if (now != arrays_ || countsOf(now) != counts_) return true;
    return std::any_of(hits_.begin(), hits_.end(), [](const Thit& h) { return h.array->getItem(h.index) != h.ob; });
}
