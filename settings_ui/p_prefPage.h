#pragma once
// The base of the Preferences pages (TprefPage): a page in the dialog colour that makes its
// controls with their handlers and draws their captions beside them. A caption of a hidden
// control is not drawn, one of a disabled control is grey.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"

class TcheckBox;
class TcomboBox;
class Tedit;

class TprefPage : public TqvControl {
public:
    explicit TprefPage(plat::Control* aowner);

    enum class Side { left, right, top };
    // Its caption drawn on the side (a check box draws its own).
    void caption(plat::Control* c, const std::string& text, Side side = Side::left);
    void setCaptionText(plat::Control* c, const std::string& text, Side side = Side::left);
    TcheckBox* box(const std::string& caption, std::function<void(bool)> onTick, bool radio = false);
    // The handler gets the text; delayMs: reported that long after the last keystroke.
    Tedit* edit(std::function<void(const std::string&)> onText, int delayMs = 0);
    TcomboBox* combo(const std::vector<std::string>& items, std::function<void(int)> onChoose);

protected:
    void Paint(plat::Canvas& canvas) override;
    // Fired by every resize: the page lays its controls out.
    virtual void layout() {}
    void Resize() override;

private:
    struct Tcaption {
        plat::Control* control;
        std::string text;
        Side side;
    };
    std::vector<Tcaption> captions_;
};
