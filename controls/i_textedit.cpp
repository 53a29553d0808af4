/*
 * Adds delayed change events, colour states and a "|" form of the text to the platform's edit and
 * memo. In Tedit a change goes through Changed, which fires onChange at once or starts a
 * TDelayedEvent that ends in pendingFired. Colour states share the one background colour, so the
 * last one set is the one seen.
 */
#include "controls/i_textedit.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_delay.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kMaroon = 128;
constexpr TColor kDisabledGrey = 14474460;

// The text with each CR LF, LF or CR replaced by the separator.
std::string joinLines(const std::string& text, const std::string& separator) {
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the CR of a CR LF pair makes it count once: "a", CR LF, CR LF, "b" becomes
        // "a||b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n')
            joined += separator;
        else
            joined += text[i];
    }
    return joined;
}

}  // namespace

Tedit::Tedit(plat::Control* owner) : plat::Edit(owner), fmagnify(defaultMagnify), alive(std::make_shared<Tedit*>(this)) {
    useInterfaceFont(*this, os->fontsize());
}

Tedit::~Tedit() = default;

// Changed finds no handler while the text is set, so it neither fires nor starts a wait.
void Tedit::settext(const std::string& value) {
    TNotifyEvent kept = std::move(onChange);
    onChange = nullptr;
    setText(value);
    onChange = std::move(kept);
}

void Tedit::setenabled(bool value) {
    setEnabled(value);
    setColour(value ? kWhite : disabledColour);
}

void Tedit::setvalid(bool value) {
    if (value == fvalid) return;
    fvalid = value;
    setColour(value ? kWhite : invalidColour);
    invalidate();
}

// The own colours are saved only on entering the state; a second call with true would otherwise
// save maroon as the normal colour.
void Tedit::setVarious(bool value) {
    if (!fvarious) {
        fcolour = colour();
        ffontcolour = fontColour();
    }
    fvarious = value;
    setFontColour(value ? kMaroon : ffontcolour);
    setColour(value ? varColour : fcolour);
    invalidate();
}

void Tedit::setMag(double value) {
    fmagnify = value;
    setFontSize(os->fontsize());
}

void Tedit::WndProc(plat::Message& message) {
    if (message.msg != rescaleMessage) return plat::Edit::WndProc(message);
    useInterfaceFont(*this, os->ArialFontSize(8));
}

void Tedit::KeyDown(int& key, plat::ShiftState shift) {
    plat::Edit::KeyDown(key, shift);
    changed = true;
    if (key != 13 || !onReturn) return;
    if (parent()) parent()->setFocus();
    onReturn(this);
}

void Tedit::CharTyped(char32_t& ch) {
    if (ch == U'\r') ch = 0;
}

// Further changes during the wait restart the same event, so three quick keystrokes give one
// onChange.
void Tedit::Changed() {
    plat::Edit::Changed();
    if (!onChange) return;
    if (delay < 1) return onChange(this);
    setColour(waitingColour);
    if (pending) return pending->restart();
    pending = new TDelayedEvent(delay, [edit = std::weak_ptr<Tedit*>(alive)](TObject*) {
        if (const auto self = edit.lock()) (*self)->pendingFired();
    });
}

void Tedit::pendingFired() {
    // The event frees itself after firing, so the pointer must be dropped before onChange, which
    // may change the text and start a new wait.
    pending = nullptr;
    setColour(kWhite);
    if (onChange) onChange(this);
}

// The flag is cleared before the event, so leaving again without a new key press fires nothing.
void Tedit::Exit() {
    plat::Edit::Exit();
    if (!onReturn || !changed) return;
    changed = false;
    onReturn(this);
}

Tmemo::Tmemo(plat::Control* owner) : plat::Memo(owner) {
    useInterfaceFont(*this, os->fontsize());
    // Measured on a reference canvas in the interface font; VisibleLines divides by it.
    const plat::TextMetrics m = fontman->refCanvas(os->fontname(), os->fontsize()).textMetrics();
    lineHeight = m.ascent + m.descent;
}

void Tmemo::setVarious(bool value) {
    if (value && !fvarious) fcolour = colour();
    fvarious = value;
    setColour(value ? varColour : fcolour);
}

void Tmemo::setVert(bool value) {
    fvertical = value;
    setVerticalScrollBar(value);
}

void Tmemo::setenabled(bool value) {
    setEnabled(value);
    setColour(value ? kWhite : kDisabledGrey);
}

std::string Tmemo::getBar() const { return joinLines(text(), "|"); }

void Tmemo::setBar(const std::string& value) {
    std::string text;
    for (const char c : value)
        if (c == '|')
            text += "\r\n";
        else
            text += c;
    setText(text);
}

void Tmemo::ScrollToTop() {
    if (TopLine() > 0) scrollLines(-TopLine());
}

// Counts whole lines only: a height of 100 with lines of 16 gives 6.
int Tmemo::VisibleLines() const { return lineHeight > 0 ? height() / lineHeight : 0; }

int Tmemo::LastLine() const { return std::min(TopLine() + VisibleLines() - 1, lineCount() - 1); }

void Tmemo::WndProc(plat::Message& message) {
    if (message.msg != rescaleMessage) return plat::Memo::WndProc(message);
    useInterfaceFont(*this, os->fontsize());
}

void Tmemo::PaintedOver(plat::Canvas&) {
    if (onPostDraw) onPostDraw(this);
}

void Tmemo::Pasted() {
    if (onPostPaste) onPostPaste(this);
}
