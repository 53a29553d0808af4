#pragma once
// The program's text entry: the single-line edit Tedit and the multi-line memo Tmemo, both
// in the interface font.
//
// Tedit fires onChange `delay` milliseconds after the last change (at once for a delay below
// 1), showing pale green while it waits; settext never fires it. Return is never typed: with
// onReturn set it moves the focus to the parent and fires onReturn, and leaving the field
// after a change fires onReturn too. The invalid look (light pink), the "various" look
// (maroon on varColour) and the disabled colour are independent of the wait.
#include <memory>
#include <string>

#include "foundation/i_base_types.h"
#include "platform/text_field.h"

class TDelayedEvent;

class Tedit : public plat::Edit {
public:
    static constexpr unsigned rescaleMessage = 0x8001;
    static constexpr TColor waitingColour = 16121845, invalidColour = 15461375;

    explicit Tedit(plat::Control* owner);
    ~Tedit() override;

    std::string gettext() const { return text(); }
    void settext(const std::string& value);
    bool getenabled() const { return enabled(); }
    void setenabled(bool value);
    bool valid() const { return fvalid; }
    void setvalid(bool value);
    bool various() const { return fvarious; }
    void setVarious(bool value);
    double magnify() const { return fmagnify; }
    void setMag(double value);

    bool changed = false;
    TNotifyEvent onReturn, onChange;
    int delay = 0;
    std::string leftCaption, rightCaption;
    TColor disabledColour = 14474460;

protected:
    void WndProc(plat::Message& message) override;
    void KeyDown(int& key, plat::ShiftState shift) override;
    void CharTyped(char32_t& ch) override;
    void Changed() override;
    void Exit() override;

private:
    void pendingFired();

    bool fvalid = true;
    bool fvarious = false;
    TColor fcolour = 0xFFFFFF, ffontcolour = 0;
    double fmagnify;
    TDelayedEvent* pending = nullptr;  // frees itself when it fires
    // The pending event holds this weakly: it does nothing once the edit is gone.
    std::shared_ptr<Tedit*> alive;
};

class Tmemo : public plat::Memo {
public:
    static constexpr unsigned rescaleMessage = 0x8001;

    explicit Tmemo(plat::Control* owner);

    int lineHeight = 0;
    bool various() const { return fvarious; }
    void setVarious(bool value);
    bool verticalScroll() const { return fvertical; }
    void setVert(bool value);
    void setenabled(bool value);
    // The text with each line break (CR LF, LF or CR) as "|".
    std::string getBar() const;
    // Each "|" becomes a line break.
    void setBar(const std::string& value);
    int TopLine() const { return firstVisibleLine(); }
    void ScrollToTop();
    int VisibleLines() const;
    int LastLine() const;

    TNotifyEvent onPostDraw, onPostPaste;

protected:
    void WndProc(plat::Message& message) override;
    void PaintedOver(plat::Canvas& canvas) override;
    void Pasted() override;

private:
    TColor fcolour = 0xFFFFFF;
    bool fvarious = false;
    bool fvertical = false;
};
