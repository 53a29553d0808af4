// The font, outline, justification and text style editors' controls over their states.
#include "style_ui/p_textEditors.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_fontpick.h"
#include "controls/i_fontpickex.h"
#include "controls/i_slider.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_textdraw.h"

namespace {

// Holds the pages of a text style: font, outline and justification, each over its own state, plus
// the tabbed editor that contains them. All pages write through the one TpropEdit passed in, and
// each is loaded with setsd before it is used. Only the font page exists from the start; the other
// two are made when their tab is first opened. The justification page also draws a sample text
// whose measured extent serves as the area for picking a justification with the mouse.
constexpr TColor kSilver = 0xC0C0C0, kBlue = 0xFF0000, kRed = 0x0000FF;

std::vector<std::string> keywordsOf(const std::vector<TcodeItem>& items) {
    std::vector<std::string> out;
    for (const TcodeItem& i : items) out.push_back(i.keyword);
    return out;
}

void smallCaptions(plat::Canvas& canvas) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(std::max(5, os->fontsize(8)));
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
}

}  // namespace

// --- font ---

TfontDataEdit::TfontDataEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed)
    : TqvControl(aowner), state(ed, key), fp(new TFontPickEx(this)), caption(new Tedit(this)) {
    setColour(dlgColour);
    // The wishes and the size mode are set before NaturalHeight is asked for, since they decide
    // which controls the picker contains.
    fp->wantOpacity = state.isText();
    fp->wantcolour = fp->wantpreview = fp->wantUnderline = fp->wantHalo = true;
    fp->sizeMode = state.sizeMode();
    fp->setBounds(0, 0, os->gp(200), fp->NaturalHeight());
    fp->onProperty = [this](TObject* sender) { doClick(sender); };
    // Placed from the picker's lower edge, so the picker must have its bounds first. The gap of
    // gp(20) holds the caption that Paint draws above the box.
    caption->setBounds(os->gp(4), fp->boundsRect().bottom + os->gp(20), os->gp(192), os->gp(20));
    caption->setVisible(state.captionShown());
    caption->onChange = [this](TObject* sender) { doClick(sender); };
}

void TfontDataEdit::setsd(Tstyledef* sd) {
    state.setsd(sd);
    // The state has already taken the null definition; the controls keep what they showed last.
    if (!sd) return;
    fp->sizeMode = state.sizeMode();
    fp->setFontData(state.font());
    plat::Font face = caption->font();
    // The preview caption is displayed in the style's own font, both on loading and when another
    // font is picked.
    face.name = state.font().font;
    caption->setFont(face);
    caption->settext(state.captionText());
    reenterFont();
}

void TfontDataEdit::reenterFont() {
    // The picker may have no halo box, so the pointer is tested here and in doClick.
    if (fp->HaloBox) fp->HaloBox->setEnabled(state.haloEnabled());
}

// One handler for all parts of the picker and the caption box: the sender tells which property to
// store. A sender that matches none returns early, so onChange fires only after a value was passed
// to the state.
void TfontDataEdit::doClick(TObject* sender) {
    if (sender == fp->boldbox) state.setFlag(".bold", fp->bold());
    else if (sender == fp->italicbox) state.setFlag(".italic", fp->italic());
    else if (sender == fp->underBox) state.setFlag(".underline", fp->underline());
    else if (sender == fp->opacityBox) state.setOpacity(fp->opacity());
    else if (sender == fp->colBut) state.setColour(fp->fontColourStr());
    else if (sender == fp->htEdit) state.setHeight(fp->sizemm());
    else if (fp->HaloBox && sender == fp->HaloBox) state.setEffect(fp->halo());
    else if (sender == fp->fp) {
        state.setFont(fp->fontname());
        plat::Font face = caption->font();
        face.name = fp->fontname();
        caption->setFont(face);
    } else if (sender == caption) state.setCaption(caption->gettext());
    else return;
    if (onChange) onChange(this);
}

void TfontDataEdit::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    fontman->CaptionT(canvas, caption, os->wd("styles", "Preview caption"));
}

// --- outline ---

ToutlineEdit::ToutlineEdit(plat::Control* aowner, TpropEdit& ed)
    : TqvControl(aowner),
      state(ed),
      outline(new TcheckBox(this)),
      outlineColourBut(new TcolourButton(this)),
      outlinewidth(new Tslider(this)) {
    setColour(dlgColour);
    outline->setCaption(os->wd("styles", "Outline"));
    outline->setBounds(os->gp(8), os->gp(10), os->gp(200), os->gp(22));
    outlineColourBut->setCaption(os->wd("styles", "Outline colour"));
    outlineColourBut->setBounds(os->gp(8), os->gp(40), os->gp(200), os->gp(22));
    outlinewidth->min = 0;
    outlinewidth->max = 20;
    outlinewidth->units = "%";
    outlinewidth->setBounds(os->gp(8), os->gp(82), os->gp(200), os->gp(16));
    outline->onClick = [this](TObject*) {
        if (loading) return;
        state.setOutline(outline->checked());
        // The colour button and width slider are shown or hidden by the outline flag just stored,
        // so the state has to be written before this call.
        updatebuttons();
    };
    outlineColourBut->onSelect = [this](TObject*) {
        state.setColour(outlineColourBut->colourstr());
        updatebuttons();
    };
    outlinewidth->onChange = [this](TObject*) {
        if (loading) return;
        state.setWidth(outlinewidth->getpos());
        updatebuttons();
    };
}

void ToutlineEdit::setsd(Tstyledef* sd) {
    state.setsd(sd);
    if (!sd) return;
    // setchecked and setpos below could otherwise run the handlers above and write the loaded
    // values back as if the user had entered them.
    const TscopedValue<bool> quiet(loading, true);
    const TFontData& f = state.font();
    outline->setchecked(f.outline);
    outlineColourBut->setcolour(f.outlinecolour, f.outlinetint);
    outlinewidth->setpos(state.widthShown());
    updatebuttons();
}

void ToutlineEdit::updatebuttons() {
    // Without a definition the visibility can't be derived, so the controls stay as they are.
    if (!state.fsd) return;
    outlineColourBut->setVisible(state.controlsShown());
    outlinewidth->setVisible(state.controlsShown());
    invalidate();
}

void ToutlineEdit::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    smallCaptions(canvas);
    fontman->CaptionT(canvas, outlinewidth, os->wd("styles", "Outline width %"));
}

// --- justification ---

TjustifyEdit::TjustifyEdit(plat::Control* aowner, TpropEdit& ed)
    : TqvControl(aowner), state(ed), hJustifyBox(new TcomboBox(this)), vJustifyBox(new TcomboBox(this)) {
    setColour(dlgColour);
    hJustifyBox->setBounds(os->gp(8), os->gp(18), os->gp(200), os->gp(18));
    vJustifyBox->setBounds(os->gp(8), os->gp(18) + os->gp(38), os->gp(200), os->gp(18));
    hJustifyBox->onClick = [this](TObject*) {
        if (loading) return;
        state.chooseH(hJustifyBox->itemIndex());
        invalidate();
    };
    vJustifyBox->onClick = [this](TObject*) {
        if (loading) return;
        state.chooseV(vJustifyBox->itemIndex());
        invalidate();
    };
}

// The diagram's frame, hung below the vertical list. At one pixel per unit that list starts at 56,
// so the box spans 8 to 208 across and 86 to 136 down, with its centre at (108, 111).
plat::Rect TjustifyEdit::box() const {
    const int top = vJustifyBox->boundsRect().top + os->gp(30);
    return plat::Rect(os->gp(8), top, os->gp(208), top + os->gp(50));
}

void TjustifyEdit::setsd(Tstyledef* sd) {
    state.setsd(sd);
    if (!sd) return;
    const TscopedValue<bool> quiet(loading, true);
    // The keyword lists are filled at the first load only; later loads just move the indexes.
    if (!filled) {
        hJustifyBox->setItems(keywordsOf(state.hItems()));
        vJustifyBox->setItems(keywordsOf(state.vItems()));
        filled = true;
    }
    hJustifyBox->setItemIndex(state.hIndex());
    vJustifyBox->setItemIndex(state.vIndex());
    const plat::Rect b = box();
    // Gives the mouse an area to work with before the first paint. drawDiagram replaces the whole
    // box with the extent of the sample text, keeping the same anchor at the box's centre.
    state.setExtent(b, {(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    invalidate();
}

void TjustifyEdit::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    // The hand cursor appears only where the state reports a hit.
    sethand(state.hover(x, y));
}

void TjustifyEdit::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (button != plat::MouseButton::Left || !state.fsd) return;
    // click() takes no position and works from the last hover, so the release point is passed in
    // first.
    state.hover(x, y);
    if (!state.click()) return;
    // The state already holds the clicked justification; the lists merely follow it, and loading
    // keeps them from choosing it a second time.
    const TscopedValue<bool> quiet(loading, true);
    hJustifyBox->setItemIndex(state.hIndex());
    vJustifyBox->setItemIndex(state.vIndex());
    invalidate();
}

void TjustifyEdit::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    fontman->CaptionT(canvas, hJustifyBox, os->wd("style", "Horizontal justification"));
    fontman->CaptionT(canvas, vJustifyBox, os->wd("style", "Vertical justification"));
    if (!state.fsd) return;
    // A sample that fails to draw is reported in the page's error box, and the lists remain
    // usable.
    try {
        drawDiagram(canvas);
    } catch (const std::exception&) {
        reportError(*this, "paint: a");
    }
}

// Works in passes: the sample is laid out at full box height, laid out again smaller if it is too
// wide, and then drawn in silver. The frame, the cross through the anchor and the ring are drawn
// over it from the final extent.
void TjustifyEdit::drawDiagram(plat::Canvas& canvas) {
    const plat::Rect b = box();
    const plat::Point anchor{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    const std::string sample = state.fsd->caption;
    TtextDraw td;
    td.load(&state.font());
    // Outline and effect are switched off in the drawing object alone, so the diagram shows plain
    // text whatever the style contains.
    td.outline = false;
    td.effect = 0;
    const Tpoints at{TPoint{anchor.x, anchor.y}};
    int h = b.height();
    td.Draw(&canvas, at, h, 0, 0, 0, sample, nullptr, nullptr, 0, {}, true);
    if (td.extent().right > b.right && td.extent().right > anchor.x) {
        // The height shrinks by the ratio of the room right of the anchor to the width used there.
        // With the box's right edge at 208, the anchor at 108 and text reaching 308, 50 becomes 50
        // * 100 / 200 = 25. The test above keeps the divisor positive.
        h = static_cast<int>(std::lround(h * double(b.right - anchor.x) / double(td.extent().right - anchor.x)));
        // Laid out again at the new height, because the extent read below must belong to the size
        // that is drawn.
        td.Draw(&canvas, at, h, 0, 0, 0, sample, nullptr, &b, 0, {}, true);
    }
    // Must come before the frame and ring, which are taken from the state, and it also moves the
    // mouse area onto the text as now drawn.
    state.setExtent(td.extent(), anchor);
    td.colour = kSilver;
    td.Draw(&canvas, at, h, 0, 0, 0, sample, nullptr, &b, 0, {}, false);
    const plat::Rect& ex = state.ex;
    // A clear brush leaves the sample visible inside the frame and the ring.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    plat::Pen dotted;
    dotted.colour = kBlue;
    dotted.style = plat::PenStyle::Alternate;
    canvas.setPen(dotted);
    canvas.rectangle(ex);
    canvas.polyline({{ex.left, anchor.y}, {ex.right, anchor.y}});
    canvas.polyline({{anchor.x, ex.top}, {anchor.x, ex.bottom}});
    plat::Pen ringPen;
    ringPen.colour = kRed;
    ringPen.width = 2;
    canvas.setPen(ringPen);
    // The ring marks the current justification within the extent, as a circle of radius gp(4)
    // around the state's point.
    const plat::Point ring = state.ringAt();
    const int r = os->gp(4);
    canvas.ellipse(plat::Rect(ring.x - r, ring.y - r, ring.x + r, ring.y + r));
    // Pen and brush go back to defaults, so later drawing on this canvas doesn't inherit the red
    // pen or the clear brush.
    canvas.setPen(plat::Pen{});
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

// --- text style ---

TtextDataEdit::TtextDataEdit(plat::Control* aowner, TpropEdit& ed) : TqvControl(aowner), tabs(new Ttabs(this)), ed(ed) {
    setColour(dlgColour);
    {
        // Silences onTab while tabs are added. The real handler is assigned after this block,
        // because leaving it restores the earlier value and would overwrite one set inside.
        const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
        fontT = tabs->add(os->wd("style", "Font"));
        justT = tabs->add(os->wd("style", "Justification"));
        outT = tabs->add(os->wd("style", "Outline"));
        fontedit = new TfontDataEdit(tabs, "text", ed);
        fontT->setPage(fontedit);
    }
    tabs->onTab = [this](TObject* sender) { doClick(sender); };
}

// Makes the justification or outline page on first opening and reloads it on each later one, so it
// picks up values changed on another page. The font tab needs no branch, as its page exists from
// the start and is loaded by setsd.
void TtextDataEdit::doClick(TObject* sender) {
    if (sender == justT) {
        if (!justEdit) {
            justEdit = new TjustifyEdit(tabs, ed);
            justT->setPage(justEdit);
        }
        justEdit->setsd(fsd);
    } else if (sender == outT) {
        if (!outEdit) {
            outEdit = new ToutlineEdit(tabs, ed);
            outT->setPage(outEdit);
        }
        outEdit->setsd(fsd);
    }
}

void TtextDataEdit::setsd(Tstyledef* sd) {
    // Kept for pages that don't exist yet: doClick loads them with this definition when their tab
    // is opened.
    fsd = sd;
    fontedit->setsd(sd);
    if (justEdit) justEdit->setsd(sd);
    if (outEdit) outEdit->setsd(sd);
    tabs->redrawtabs();
}

// The tabs fill the page and keep a size of at least 1 by 1, even when the page has no area.
void TtextDataEdit::Resize() { tabs->SetBounds(0, 0, std::max(1, width()), std::max(1, height())); }
