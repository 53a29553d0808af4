#pragma once
// The program's ways of telling and asking: the brief success flash (done), the information
// message (infoMsg) and the yes/no question (AreYouSure), both through the message panel
// TpopMessage in a page dialog of its own.
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "foundation/i_base_types.h"
#include "platform/form.h"

namespace plat {
class Bitmap;
}
class TQVdlg;

constexpr TColor kDoneGreen = 0x00B400;

// The success flash: a disc in the colour with a white check mark and the word "DONE", centred
// on the screen, held briefMessageTime milliseconds and faded out; nothing when that is 0.
// Other colours than the default green outline the word and the mark in black.
void done();
void done(TColor colour);
// A modal message with an OK button.
void infoMsg(const std::string& s);
// A modal yes/no question; true on Yes.
bool AreYouSure(const std::string& s);

// The flash's frameless window, masked to its disc.
class TdoneFlash : public plat::Form {
public:
    static constexpr int size = 200;
    explicit TdoneFlash(TColor colour);
    ~TdoneFlash() override;
    // Draws the disc, the word and the mark into the picture.
    void draw();
    const plat::Bitmap& picture() const { return *bm; }
    // The word's height of the last drawing, and whether it was outlined.
    int wordHeight() const { return fwordHeight; }
    bool outlined() const { return foutlined; }

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void drawWordAndMark(plat::Canvas& canvas, const std::string& word, const std::string& markFont);

    TColor fcolour;
    std::unique_ptr<plat::Bitmap> bm;
    int fwordHeight = 0;
    bool foutlined = false;
};

class TpopMessage : public TownedControl {
public:
    static constexpr int informing = 2, asking = 3;

    explicit TpopMessage(TObject* aowner);
    ~TpopMessage() override;
    void showmessage(const std::string& text);
    // True when the dialog ends with OK (Yes); any other ending answers No.
    bool AreYouSure(const std::string& text);

    TQVdlg* dlg = nullptr;  // during a show
    int mode = 0;
    std::string s;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Click() override;

private:
    int show(TQVdlg& host);
    void size();
};
