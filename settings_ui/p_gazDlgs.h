#pragma once
// The gazetteer dialogs over a map's store (Tgaz): TgazSave ("Save location to gazetteer")
// stores a point and scale under a name in a chosen gazetteer, TgazGoto ("Go to gazetteer
// location") picks a saved location, with a filter, optionally to zoom to its scale and to
// mark it, and Tgaznew ("Name new gazetteer") makes an empty gazetteer. The rules are
// p_gazState's.
//
// "Delete entry" (the host's third button) removes the chosen location at once: cancelling
// afterwards does not bring it back.
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"

class TQVdlg;
class TcheckBox;
class TcomboBox;
class Tedit;
class Tgaz;
class TlistBox;
class Tbutton;

class TgazSave : public TqvControl {
public:
    explicit TgazSave(plat::Control* aowner);
    ~TgazSave() override;
    // With the corner at the screen point; false at once without a store.
    bool execute(int x, int y);
    void doPreShow(TObject* sender);

    Tgaz* gaz = nullptr;  // not owned
    double x = 0, y = 0, scale = 0;
    std::string gazname, locName;

    TQVdlg* dlg = nullptr;
    TcomboBox* gazBox = nullptr;
    Tbutton* newBut = nullptr;
    Tedit* nameEdit = nullptr;
    TlistBox* list = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void fillList();
    void updateButtons();
    void deleteEntry();
    TStringList* group() const;
};

class TgazGoto : public TqvControl {
public:
    explicit TgazGoto(plat::Control* aowner);
    ~TgazGoto() override;
    // With the corner at the screen point; false without a store or when the chosen name is
    // no longer in the gazetteer.
    bool execute(int x, int y);
    void doPreShow(TObject* sender);
    void refreshList();

    Tgaz* gaz = nullptr;  // not owned
    double x = 0, y = 0, scale = 0;
    bool showmarker = false, zoomTo = false;
    std::string location, gazname, locName;

    TQVdlg* dlg = nullptr;
    TcomboBox* gazBox = nullptr;
    TlistBox* list = nullptr;
    Tedit* filterEdit = nullptr;
    TcheckBox *markbox = nullptr, *zoomBox = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void chooseGroup();
    void enableChoice(bool on);
    void deleteEntry();

    TStringList* b = nullptr;  // the chosen gazetteer's entries, the store's
    std::vector<int> rows_;    // each row's entry position in b
};

class Tgaznew : public TqvControl {
public:
    explicit Tgaznew(plat::Control* aowner);
    ~Tgaznew() override;
    // Just below the control; on OK the empty gazetteer gazname exists and is the last used.
    bool execute(plat::Control& but);

    Tgaz* gaz = nullptr;  // not owned
    std::string gazname;

    TQVdlg* dlg = nullptr;
    Tedit* nameEdit = nullptr;
    TlistBox* list = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void nameChanged();
};
