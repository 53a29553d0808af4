/*
 * Keeps a font combo whose item list and fcodes run in parallel: each index has a name and a code
 * telling whether it belongs to the recent block at the top. fill loads the installed fonts with
 * code 0, showRecent swaps the block at each drop-down, and drawItem reads the codes to tint and
 * close it. A pick passes through fontPicked, which stores the name and updates the recent fonts
 * before telling the owner.
 */
#include "controls/i_fontpick.h"

#include <exception>

#include "controls/i_Edit.h"
#include "foundation/i_File.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/font.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kLime = 0x00FF00, kGrey = 0x808080, kDisabled = 0xDCDCDC;
constexpr const char* kSample = "Abc";

}  // namespace

TfontPick::TfontPick(plat::Control* owner) : TcomboBox(owner) {
    setItemHeight(os->gp(24));
    setBounds(boundsRect().left, boundsRect().top, width(), os->gp(24) + 6);
    onPopulate = [this](TObject*) { showRecent(); };
    // The class declares its own onClick, which hides the base's; the qualified name hooks the
    // combo itself and leaves the owner's event free.
    TcomboBox::onClick = [this](TObject*) { fontPicked(); };
}

void TfontPick::fill() {
    std::vector<std::string> names;
    const TStringList& fonts = fontman->fonts();
    for (int i = 0; i < fonts.count(); ++i) names.push_back(fonts[i]);
    setItems(names);
    fcodes.assign(names.size(), 0);
    setFontSize(os->fontsize(11));
}

bool TfontPick::select(const std::string& name) {
    const std::vector<std::string> names = items();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            ffontname = name;
            settext(name);
            return true;
        }
    return false;
}

void TfontPick::setfontname(const std::string& name) {
    try {
        if (count() == 0) fill();
        // The tests run left to right and stop at the first font found. Only when all fail, and
        // the list isn't empty, is the first item taken.
        if (select(name) || (name != "Arial" && (select("Arial") || select(plat::substituteFamily("Arial")))) ||
            count() == 0)
            return;
        setItemIndex(0);
        ffontname = item(0);
    } catch (const std::exception& e) {
        errmsg(*this, std::string("setname: ") + e.what());
    }
}

void TfontPick::setbackColour(TColor value) {
    fbackColour = value < 0 ? kWhite : value;
    invalidate();
}

void TfontPick::showRecent() {
    if (count() == 0 || !recent) return;
    std::vector<std::string> names = items();
    // The recent block is the leading run of codes above 0. It is cut from both lists before the
    // new one goes in, or the fonts would pile up with each drop-down.
    std::size_t keep = 0;
    while (keep < fcodes.size() && fcodes[keep] > 0) ++keep;
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(keep));
    fcodes.erase(fcodes.begin(), fcodes.begin() + static_cast<std::ptrdiff_t>(keep));
    const TStringList& fonts = recent->fonts;
    // Inserting at the front while counting down keeps the order: for A, B, C the list starts A,
    // B, C with codes 1, 1, 2. A single recent font gets code 2.
    for (int i = fonts.count() - 1; i >= 0; --i) {
        names.insert(names.begin(), fonts[i]);
        fcodes.insert(fcodes.begin(), i == fonts.count() - 1 ? lastRecentCode : recentCode);
    }
    setItems(names);
    // The search starts at the top, so a font that is also recent is selected in the recent block.
    if (!select(ffontname)) setItemIndex(0);
    setFocus();
}

void TfontPick::fontPicked() {
    if (itemIndex() < 0) return;
    ffontname = item(itemIndex());
    if (recent) recent->addfont(ffontname);
    if (onClick)
        onClick(this);
    else if (onChange)
        onChange(this);
}

// Returns true even when drawing failed, so the item counts as handled.
bool TfontPick::DrawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) {
    if (index < 0) return TcomboBox::DrawItem(canvas, index, rect, isSelected);
    try {
        drawItem(canvas, index, rect, isSelected);
    } catch (const std::exception&) {
        // an item that cannot be drawn stays blank; the list draws the others
    }
    return true;
}

void TfontPick::drawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) {
    const bool inRecent = index < static_cast<int>(fcodes.size()) && fcodes[index] > 0;
    // Disabled wins over selected, and selected over the recent tint.
    TColor back = fbackColour, fore = kBlack;
    if (!getEnabled()) {
        back = kDisabled;
        fore = kGrey;
    } else if (isSelected) {
        back = os->selColour;
        fore = kWhite;
    } else if (inRecent && droppedDown()) {
        back = Tos::FadeColour(kLime, fbackColour, 95);
    }
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(back);
    canvas.fillRect(rect);
    canvas.setOpaqueText(false);
    canvas.setFontColour(fore);
    const std::string name = item(index);
    // The sample's clip, face and size are undone before the label, so a wide sample can't run
    // into the name and the name appears in the interface font.
    const int sample = canvas.saveState();
    canvas.intersectClipRect({rect.left, rect.top, rect.left + os->gp(48), rect.bottom});
    canvas.setFontName(name);
    canvas.setFontSize(os->fontsize(16, fontman->fontfactor(name)));
    canvas.textOut(rect.left + 2, centredTop(canvas, rect.top, rect.bottom), kSample);
    canvas.restoreState(sample);
    const int label = canvas.saveState();
    canvas.intersectClipRect(rect);
    useInterfaceFont(canvas);
    canvas.textOut(rect.left + os->gp(50), rect.top + 2, "  " + name);
    canvas.restoreState(label);
    if (index < static_cast<int>(fcodes.size()) && fcodes[index] == lastRecentCode) {
        canvas.setPen(plat::solidPen(kBlack));
        canvas.polyline({{rect.left, rect.bottom - 1}, {rect.right, rect.bottom - 1}});
    }
}
