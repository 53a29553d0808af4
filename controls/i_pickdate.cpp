/*
 * Lets the user pick a date and, if wanted, a time of day. All setters of TpickDate lead through
 * setLongTime() into ftime, and all getters read it back through longTime(). In between, execute()
 * sizes the calendar and runs it in a dialog, build() creates the controls, and their events all
 * arrive in changed(), which edits ftime and refreshes the picture or the controls. The picture
 * lives in a bitmap, and the grid computed while drawing it also serves the mouse. TdateBox holds
 * a plain date and runs a temporary calendar on each click.
 */
#include "controls/i_pickdate.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/pen.h"

namespace {

constexpr TColor kBlack = 0, kGrey = 0x808080, kLightGrey = 0xA0A0A0, kCream = 0xF0FBFF, kWeekend = 0xDCDCDC,
                 kChosen = 0xDCDCFF;
constexpr int kBack = 3, kForward = 4;

std::vector<std::string> twoDigitNumbers(int count) {
    std::vector<std::string> items;
    // The position of an item equals its number, which lets changed() store itemIndex() directly
    // as hour, minute or second.
    for (int n = 0; n < count; ++n) items.push_back((n < 10 ? "0" : "") + std::to_string(n));
    return items;
}

// The first character of a UTF-8 text.
std::string initial(const std::string& s) {
    // Bytes of the form 10xxxxxx continue a character, so a two-byte letter such as C3 A9 moves n
    // from 1 to 2 and stays whole. An empty text gives an empty result.
    std::size_t n = s.empty() ? 0 : 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, n);
}

void clearTime(TlongTime& t) { t.hour = t.minute = t.second = t.millisecond = 0; }

}  // namespace

TpickDate::TpickDate()
    : TownedControl(nullptr, Unparented{}),
      ftime(std::make_unique<TlongTime>()),
      bm(std::make_unique<plat::Bitmap>()) {}

TpickDate::~TpickDate() = default;

const TlongTime& TpickDate::longTime() {
    // Reading the value changes it: the time of day is lost for good here, not just left out of
    // the result.
    if (!wantTime && !alwaysWantTime) clearTime(*ftime);
    return *ftime;
}

void TpickDate::setLongTime(const TlongTime& v) {
    ftime->assign(&v);
    // Depends on withAlways, so that flag has to be set before the value.
    if (!withAlways && (v.always() || v.forever())) {
        const TlongTime now;
        ftime->assign(&now);
        clearTime(*ftime);
    }
    // Overwrites any earlier choice of wantTime; a caller with its own wish must set it after the
    // value. 06:00 turns it on, midnight turns it off.
    wantTime = ftime->timeInHours() > 0;
}

double TpickDate::JulianDate() { return longTime().julian(); }

void TpickDate::setJulianDate(double jd) {
    TlongTime t;
    t.setJulian(jd);
    setLongTime(t);
}

TDateTime TpickDate::dateTime() { return longTime().dateTime(); }

void TpickDate::setDateTime(TDateTime dt) {
    TlongTime t;
    t.setDateTime(dt);
    setLongTime(t);
}

std::string TpickDate::dateStamp() { return longTime().timestamp(); }

void TpickDate::setDateStamp(const std::string& stamp) {
    TlongTime t;
    t.setTimestamp(stamp);
    setLongTime(t);
}

bool TpickDate::execute(plat::Control& ownerCtl) {
    const plat::Point p = ownerCtl.clientToScreen({0, 0});
    return execute(plat::Rect{p.x, p.y, p.x + ownerCtl.width(), p.y + ownerCtl.height()});
}

bool TpickDate::execute(const plat::Rect& ownerBox) {
    // The size has to be settled before the dialog shows, because build() places controls by
    // width() and height(). A calendar with time is gp(252) high instead of gp(184), and the row
    // for "always" adds gp(16).
    setBounds(0, 0, os->gp(170), os->gp(asDate ? 184 : 252) + (withAlways ? os->gp(16) : 0));
    const auto host = std::make_unique<TQVdlg>(this);
    host->setCaption(os->wd("general", "Pick date"));
    host->onPreShow = [this](TObject*) {
        // yrBox doubles as the sign that the controls exist, so they are not created twice.
        if (!yrBox) build();
    };
    return host->showModal(ownerBox, this) == 1;
}

TQVbutton* TpickDate::stepButton(int option, const char* hint, const plat::Rect& at) {
    auto* b = new TQVbutton(this);
    // Switched off before the bounds are set, so that the button keeps the size it is given.
    b->autoSize = false;
    b->option = option;
    b->setBounds(at.left, at.top, at.width(), at.height());
    b->setHint(os->wd("data", hint));
    b->onClick = [this](TObject* sender) { changed(sender); };
    return b;
}

TcomboBox* TpickDate::timeBox(int count, int left) {
    auto* c = new TcomboBox(this);
    c->setItems(twoDigitNumbers(count));
    c->setBounds(left, height() - os->gp(20), os->gp(50), c->height());
    c->onClick = [this](TObject* sender) { changed(sender); };
    return c;
}

TcheckBox* TpickDate::box(const char* caption, const plat::Rect& at, bool ticked) {
    auto* b = new TcheckBox(this);
    b->setCaption(os->wd("data", caption));
    // Only the left, top and height of the rectangle count; the width stays the box's own, which
    // is why callers pass 0 as the right edge.
    b->setBounds(at.left, at.top, b->width(), at.height());
    // Ticked before the handler is attached, so setting the initial state cannot reach changed().
    b->setchecked(ticked);
    b->onClick = [this](TObject* sender) { changed(sender); };
    return b;
}

void TpickDate::build() {
    setColour(dlgColour);
    yrBox = new Tedit(this);
    const int h = yrBox->height();
    int p = os->gp(4);
    // alwaysBox stays null without this option, and p moves the year row down by the same gp(16)
    // that execute() added to the height.
    if (withAlways) {
        alwaysBox = box("Always or undefined", {os->gp(4), os->gp(2), 0, os->gp(2) + os->gp(14)},
                        ftime->always() || ftime->forever());
        p += os->gp(16);
    }
    yrBox->setBounds(os->gp(61), p, os->gp(48), h);
    yrBox->onChange = [this](TObject* sender) { changed(sender); };
    yrminus = stepButton(kBack, "One year earlier", {os->gp(61) - h, p, os->gp(61), p + h});
    yrplus = stepButton(kForward, "One year later", {os->gp(109), p, os->gp(109) + h, p + h});
    const int m = p + os->gp(18);
    monMinus = stepButton(kBack, "One month earlier", {os->gp(2), m, os->gp(2) + h, m + h});
    monPlus = stepButton(kForward, "One month later", {width() - os->gp(2) - h, m, width() - os->gp(2), m + h});
    // For a plain date these controls stay null; draw() and updateControls() test hrcombo to find
    // out.
    if (!asDate) {
        const int top = height() - os->gp(52);
        withTimeBox = box("Want time", {os->gp(4), top, 0, top + os->gp(14)}, wantTime);
        // There is nothing to choose when a time is always wanted.
        withTimeBox->setVisible(!alwaysWantTime);
        hrcombo = timeBox(24, os->gp(4));
        mincombo = timeBox(60, os->gp(58));
        seccombo = timeBox(60, os->gp(112));
    }
    // Comes after the time boxes exist, since their captions are placed by the bounds of the
    // boxes.
    draw();
    updateControls();
}

void TpickDate::draw() {
    bm->setSize(std::max(width(), 1), std::max(height(), 1));
    plat::Canvas canvas(*bm);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect({0, 0, bm->width(), bm->height()});
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    if (hrcombo) drawTimeCaptions(canvas);
    const int y0 = withAlways ? os->gp(16) : 0;
    canvas.setFontColour(kBlack);
    canvas.setTextAlign(plat::taCenter);
    // Months count from 1 in ftime but from 0 in MonthName(), so March, 3, asks for name 2.
    canvas.textOut(width() / 2, os->gp(24) + y0, dateman->MonthName(ftime->month - 1));
    drawDays(canvas);
    canvas.setTextAlign(plat::taLeft);
    invalidate();
}

void TpickDate::drawTimeCaptions(plat::Canvas& canvas) {
    canvas.setFontColour(wantTime || alwaysWantTime ? kBlack : kGrey);
    const std::pair<TcomboBox*, const char*> captions[] = {
        {hrcombo, "Hours"}, {mincombo, "Minutes"}, {seccombo, "Seconds"}};
    for (const auto& [combo, term] : captions)
        canvas.textOut(combo->boundsRect().left, combo->boundsRect().top - os->gp(16), os->wd("data", term));
}

void TpickDate::drawDays(plat::Canvas& canvas) {
    const int top = os->gp(48) + (withAlways ? os->gp(16) : 0);
    // Kept in a member because the mouse methods look up days in it; what is clicked therefore
    // matches what was last drawn. The last measure is larger when the time controls need room at
    // the bottom.
    days = TcalendarGrid::of(ftime->year, ftime->month, ftime->day, width(), height(), top, os->gp(asDate ? 4 : 58));
    canvas.setFontColour(kLightGrey);
    for (int col = 0; col < 7; ++col) {
        const std::string letter = initial(dateman->DayName(col));
        const int x = col * days.dx + days.dx / 2;
        canvas.textOut(x, days.top + os->gp(4), letter);
        // The letters are drawn in the first and the sixth row before the cells, so a day cell at
        // the same place covers its letter and the letters remain where the month leaves gaps.
        canvas.textOut(x, days.top + 5 * days.dy + os->gp(4), letter);
    }
    canvas.setFontColour(kBlack);
    canvas.setPen(plat::solidPen(kBlack));
    for (int d = 1; d <= static_cast<int>(days.days.size()); ++d) {
        const plat::Rect& cell = days.days[d - 1];
        // The chosen day's colour takes precedence over the weekend's, which belongs to columns 5
        // and 6.
        canvas.setBrushColour(d == days.chosen ? kChosen : days.column(d) >= 5 ? kWeekend : kCream);
        canvas.rectangle(cell);
        canvas.textOut((cell.left + cell.right) / 2, cell.top + os->gp(4), std::to_string(d));
    }
}

void TpickDate::updateControls() {
    // Without an "always" box the value counts as dated.
    const bool dated = !(alwaysBox && alwaysBox->checked());
    yrBox->setenabled(dated);
    for (TQVbutton* b : {yrminus, yrplus, monMinus, monPlus}) b->setEnabled(dated);
    yrBox->settext(std::to_string(ftime->year));
    if (!hrcombo) return;
    const std::pair<TcomboBox*, int> times[] = {
        {hrcombo, ftime->hour}, {mincombo, ftime->minute}, {seccombo, ftime->second}};
    for (const auto& [combo, value] : times) {
        combo->setItemIndex(value);
        // A time box needs both a real date and a wanted time.
        combo->setEnabled(dated && (wantTime || alwaysWantTime));
    }
}

void TpickDate::step(int months) {
    ftime->addMonth(months);
    draw();
}

void TpickDate::changed(TObject* sender) {
    // An event first ends the "always" or "forever" state; if it came from ticking alwaysBox, the
    // state is set again further down.
    if (ftime->always() || ftime->forever()) ftime->setAlways(false);
    if (sender == hrcombo) ftime->hour = hrcombo->itemIndex();
    if (sender == mincombo) ftime->minute = mincombo->itemIndex();
    if (sender == seccombo) ftime->second = seccombo->itemIndex();
    int year = 0;
    // Text that is not a number, or is 0, leaves the year as it was, for example while the field
    // is empty during typing.
    if (sender == yrBox && os->StrToInt(yrBox->gettext(), year) && year != 0) ftime->year = year;
    if (sender == yrminus || sender == yrplus) {
        // A year is stepped as twelve months, so both pairs of buttons share addMonth().
        step(sender == yrplus ? 12 : -12);
        yrBox->settext(std::to_string(ftime->year));
    }
    if (sender == monMinus || sender == monPlus) {
        step(sender == monPlus ? 1 : -1);
        // A step of one month can change the year only between December and January, so the field
        // is rewritten only when the step lands on one of them.
        if (ftime->month == 12 || ftime->month == 1) yrBox->settext(std::to_string(ftime->year));
    }
    if (sender == alwaysBox) {
        if (!alwaysBox->checked()) {
            // Unticking starts again from the present moment, not from the date shown before.
            const TlongTime now;
            ftime->assign(&now);
        } else if (alwaysForward) {
            ftime->setForever(true);
        } else {
            ftime->setAlways(true);
        }
        draw();
        updateControls();
    }
    if (sender == withTimeBox) {
        wantTime = withTimeBox->checked();
        updateControls();
        // Redrawn because the captions of the time boxes turn black or grey with wantTime.
        draw();
    }
}

void TpickDate::Paint(plat::Canvas& canvas) { bm->draw(canvas, 0, 0); }

void TpickDate::MouseMove(plat::ShiftState shift, int x, int y) {
    TownedControl::MouseMove(shift, x, y);
    setHandpoint(days.dayAt(x, y) > 0);
}

void TpickDate::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TownedControl::MouseDown(button, shift, x, y);
    const int day = days.dayAt(x, y);
    // 0 means that no day cell was hit; the value then stays untouched.
    if (day == 0) return;
    if (ftime->always() || ftime->forever()) ftime->setAlways(false);
    ftime->day = day;
    draw();
}

TdateBox::TdateBox(TObject* aowner) : TownedControl(aowner) {
    setColour(dlgColour);
    setHandpoint(true);
}

void TdateBox::setDate(TDateTime value) {
    dt = value;
    invalidate();
}

void TdateBox::setEnabled(bool value) {
    fenabled = value;
    TownedControl::setEnabled(value);
    invalidate();
}

std::string TdateBox::text() const {
    if (dt == 0) return os->wd("general", "no date");
    std::string s = TdateMan::SQLtimestampDT(dt);
    const std::size_t midnight = s.find("00:00:00");
    // "2024-03-05 00:00:00" loses its time here and the space left behind in the loop below,
    // giving "2024-03-05".
    if (midnight != std::string::npos) s.erase(midnight);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void TdateBox::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(colour());
    canvas.setPen(plat::alternatePen(kGrey));
    canvas.rectangle(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    canvas.setFontColour(fenabled ? kBlack : kGrey);
    canvas.textOut(os->gp(8), centredTop(canvas, 0, height()), text());
}

void TdateBox::Click() {
    TownedControl::Click();
    if (!fenabled) return;
    TpickDate calendar;
    calendar.setDateTime(dt);
    // Set after the date, because setDateTime() derives wantTime from the value. Setting both
    // flags alike leaves the user no choice about the time.
    calendar.wantTime = wantTime;
    calendar.alwaysWantTime = wantTime;
    calendar.asDate = asDate;
    // A cancelled calendar changes nothing and fires no event.
    if (!calendar.execute(*this)) return;
    dt = calendar.dateTime();
    invalidate();
    if (onChange) onChange(this);
}
