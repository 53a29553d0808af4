#pragma once
// The calendar TpickDate: a month of day cells with year and month steps, an optional time
// of day and an optional "always" (no particular date) state, shown in a "Pick date" page
// dialog; made for one use, executed once and freed. Its controls are built when its dialog
// first shows. And the date box TdateBox, which shows a date in a page and opens the
// calendar when clicked.
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "controls/i_calendargrid.h"
#include "foundation/i_base_types.h"
#include "foundation/i_date.h"

namespace plat {
class Bitmap;
}
class TcheckBox;
class TcomboBox;
class Tedit;
class TQVbutton;

class TpickDate : public TownedControl {
public:
    TpickDate();
    ~TpickDate() override;

    // At the rectangle (screen coordinates); true when closed with OK.
    bool execute(const plat::Rect& ownerBox);
    // At the control's client area.
    bool execute(plat::Control& ownerCtl);

    // The value, its time of day cleared first unless a time is wanted.
    const TlongTime& longTime();
    // Without withAlways, "always" and "forever" become today; wantTime follows whether
    // the value has a time of day.
    void setLongTime(const TlongTime& v);
    double JulianDate();
    void setJulianDate(double jd);
    TDateTime dateTime();
    void setDateTime(TDateTime dt);
    std::string dateStamp();
    void setDateStamp(const std::string& stamp);

    // The day cells of the last drawing.
    const TcalendarGrid& grid() const { return days; }

    TcheckBox* withTimeBox = nullptr;
    TcheckBox* alwaysBox = nullptr;
    TcomboBox* hrcombo = nullptr;
    TcomboBox* mincombo = nullptr;
    TcomboBox* seccombo = nullptr;
    Tedit* yrBox = nullptr;
    TQVbutton* yrplus = nullptr;
    TQVbutton* yrminus = nullptr;
    TQVbutton* monPlus = nullptr;
    TQVbutton* monMinus = nullptr;
    bool asDate = false;
    bool withAlways = false;
    bool alwaysForward = false;
    bool wantTime = false;
    bool alwaysWantTime = false;

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;

private:
    void build();
    TQVbutton* stepButton(int option, const char* hint, const plat::Rect& at);
    TcomboBox* timeBox(int count, int left);
    TcheckBox* box(const char* caption, const plat::Rect& at, bool ticked);
    void draw();
    void drawTimeCaptions(plat::Canvas& canvas);
    void drawDays(plat::Canvas& canvas);
    void updateControls();
    void changed(TObject* sender);
    void step(int months);

    TcalendarGrid days;
    std::unique_ptr<TlongTime> ftime;
    std::unique_ptr<plat::Bitmap> bm;
};

class TdateBox : public TownedControl {
public:
    explicit TdateBox(TObject* aowner);

    TDateTime date() const { return dt; }
    void setDate(TDateTime value);
    bool enabled() const { return fenabled; }
    void setEnabled(bool value);
    // "year-month-day hours:minutes:seconds", the date alone at midnight; the "no date" text for 0.
    std::string text() const;

    TNotifyEvent onChange;
    bool wantTime = false;
    bool asDate = false;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Click() override;

private:
    TDateTime dt = 0;
    bool fenabled = true;
};
