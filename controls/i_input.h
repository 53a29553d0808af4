#pragma once
// The prompt panel Tinput: asks for one value of a field type in a page dialog placed at a
// screen rectangle (or centred): text, an integer, a number, yes or no (a ticked or crossed
// box that a click turns), or a date through the calendar. Values of the prohibited list
// (compared trimmed) and, unless allowed, an empty value cannot be confirmed.
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "controls/i_inputcheck.h"
#include "foundation/i_base_types.h"

namespace plat {
class Timer;
}
class TQVdlg;
class Tedit;
class TpickDate;

class Tinput : public TownedControl {
public:
    // The rectangle must stay valid for the panel's life; none centres the dialog.
    explicit Tinput(const plat::Rect* ownerBox);
    ~Tinput() override;
    // True on OK, then value is the new value (trimmed when a prohibited list is set).
    bool getstr(const std::string& caption, const std::string& prompt, std::string& value);

    std::unique_ptr<plat::Timer> timer;  // the start timer of the current show
    TQVdlg* dlg = nullptr;               // during a show
    TpickDate* pickDate = nullptr;       // during a date call
    Tedit* ed;
    std::string prompt, value, caption;
    const plat::Rect* box;
    double fmagnify;
    const TStringList* prohibited = nullptr;  // not owned
    bool emptyAllowed = false;
    int ftType = kInputText;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Click() override;

private:
    bool isDate() const { return ftType == kInputDate || ftType == kInputDateTime || ftType == kInputTimestamp; }
    bool getDate();
    int gp(int n) const;
    void showStep();
    void edited();
    void started();
};

// A prompt at a copy of the rectangle that refuses the prohibited values; true on OK, then s is
// the new value.
bool Input(const plat::Rect& ownerrect, const std::string& caption, const std::string& prompt, std::string& s,
           const TStringList* prohibited);
