#pragma once
// The object editor (TobjectMan, the global objectMan): a dialog "Edit object" of 500 x 350
// pixels with the tabs "Basics", "Actions", "Attributes" and "Attachments", the buttons
// "Edit vertices", "Delete" and "Close", and the basic page (TbasicPage) on its first tab.
// The main window makes it hidden at its start and frees it at its close; nothing shows it
// or hands it an object, so its pages hold no editing behaviour.
#include <string>

#include "controls/i_forms.h"

class TcomboBox;
class Tedit;
class Tgob;
class Tmemo;
class TpickStyle;
class TQVbutton;
class Tstylesetrec;
class Ttab;

class TbasicPage : public TqvControl {
public:
    explicit TbasicPage(plat::Control* aowner);

    Tgob* gob = nullptr;
    Tedit *textEdit, *heightEdit;
    TcomboBox *hJustBox, *vJustBox;
    Tmemo* captionMemo;
    TpickStyle* styleBox;
    TNotifyEvent onReturn;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
};

class TobjectMan : public TqvDialogue {
public:
    explicit TobjectMan(plat::Control* owner);
    ~TobjectMan() override;

    bool changed = false;
    Ttabs* tabs;
    Tgob* gob = nullptr;
    TQVbutton *closeBut, *deleteBut, *verticesBut;
    TbasicPage* basicP;
    Ttab *basicT, *actionsT, *attributesT, *attachmentsT;
    Tstylesetrec* ssr = nullptr;
    bool isNew = false;
    std::string firstPage;

protected:
    void Resize() override;
};

extern TobjectMan* objectMan;
