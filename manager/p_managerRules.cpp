/*
 * Maps a page code, a tab id or a pair of colours to a result by calculation alone, with no window
 * and no state.
 */
#include "manager/p_managerRules.h"

#include <algorithm>

TmanagerPage TmanagerRules::pageOf(int code) {
    switch (code) {
    case 2: return TmanagerPage::layers;
    case 3: return TmanagerPage::styleSet;
    case 5: return TmanagerPage::units;
    case 6: return TmanagerPage::gazetteers;
    case 1:
    case 13: return TmanagerPage::liveLayer;
    case 15: return TmanagerPage::liveActions;
    default: return TmanagerPage::keep;
    }
}

// With left 300, limit 180 and a screen of 1920, the attribute tab gives left 180 and width 1720.
TwindowPlace TmanagerRules::placeFor(int tabId, int left, int screenWidth, int scaledWidth, int scaledLeftLimit) {
    if (tabId != attributeTab) return {left, scaledWidth};
    return {std::min(left, scaledLeftLimit), screenWidth - 200};
}

int TmanagerRules::faded(int colour, int toward, int percent) {
    int result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = (colour >> shift) & 0xFF, b = (toward >> shift) & 0xFF;
        // Adding 50 rounds to nearest: 0 toward 255 at 50 percent is 12800 / 100 = 128.
        result |= ((a * (100 - percent) + b * percent + 50) / 100) << shift;
    }
    return result;
}
