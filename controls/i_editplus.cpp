/*
 * Joins a text edit and a narrow picker button into one control that passes the edit's events on
 * as its own. The font size decides the height: setSize measures the font, sizes the edit and
 * calls Resize, which fits the control and the button to it.
 */
#include "controls/i_editplus.h"

#include "controls/i_button.h"
#include "controls/i_charpick.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kRed = 0x0000FF, kWhite = 0xFFFFFF;
constexpr int kReturn = 13;

}  // namespace

TeditPlus::TeditPlus(TObject* aowner) : TownedControl(aowner), edit(new Tedit(this)), button(new TQVbutton(this)) {
    edit->onChange = [this](TObject*) { change(); };
    edit->onEnter = [this](TObject*) { change(); };
    edit->onKeyUp = [this](TObject*, int& key, plat::ShiftState) {
        change();
        // Giving the focus to the parent makes the edit lose it, and onExit then calls onFinish.
        if (key == kReturn && onFinish && parent()) parent()->setFocus();
    };
    edit->onExit = [this](TObject*) {
        if (onFinish) onFinish(this);
    };
    edit->onClick = [this](TObject*) {
        if (onClick) onClick(this);
    };
    button->ch = u'A';
    button->widthLimit = 0.6;
    button->colour = Tos::FadeColour(kRed, kWhite, 85);
    button->setHint(os->wd("styles", "Pick characters"));
    button->setCursor(plat::Cursor::HandPoint);
    button->onClick = [this](TObject*) { pickCharacter(); };
    plat::Font font = edit->font();
    font.name = os->fontname();
    edit->setFont(font);
    setSize(os->fontsize());
}

std::string TeditPlus::getText() const { return edit->gettext(); }

void TeditPlus::setText(const std::string& value) { edit->settext(value); }

void TeditPlus::setSize(int points) {
    ffontsize = points;
    edit->setFontSize(points);
    // The height is ascent plus descent of the font actually in use, with a scaled margin of 6.
    const plat::TextMetrics m = fontman->refCanvas(edit->font().name, points).textMetrics();
    edit->setBounds(0, 0, edit->width(), m.ascent + m.descent + os->gp(6));
    Resize();
}

void TeditPlus::setenabled(bool value) {
    fenabled = value;
    edit->setenabled(value);
    button->setEnabled(value);
    setEnabled(value);
}

void TeditPlus::Resize() {
    TownedControl::Resize();
    const int k = os->gp(10), editHeight = edit->height();
    // Corrects the control's own height first and leaves the children to the Resize that this
    // setBounds brings; that pass finds equal heights and goes on, which ends the recursion.
    if (height() != editHeight) return setBounds(boundsRect().left, boundsRect().top, width(), editHeight);
    // Held at 0 for a control narrower than the button.
    edit->setBounds(0, 0, std::max(width() - k, 0), editHeight);
    button->setBounds(width() - k, 0, k, editHeight - 1);
}

void TeditPlus::change() {
    if (!onChange || onFinish) return;
    onChange(this);
}

void TeditPlus::pickCharacter() {
    const std::unique_ptr<TcharPickLt> picker = std::make_unique<TcharPickLt>(this);
    picker->fontsize = os->gp(30);
    picker->setFont(edit->font().name);
    if (!picker->execute(*button)) return;
    // The picked code point becomes a string of one character, then UTF-8; a cancelled picker has
    // already returned, leaving text and focus alone.
    edit->insertText(codePointsToUtf8(std::u32string(1, picker->result)));
    edit->setFocus();
}
