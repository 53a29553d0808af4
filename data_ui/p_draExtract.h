#pragma once
// The page "Generate data table from a DRA" (TdraExtract): the check list of the fields to
// write with "Select all" and "De-select all", shown modally in the dialog host with OK
// captioned "Save as"; confirmed, the shared file picker names a dBase or CSV file, which
// p_draExtractState writes. In update mode ("Update data table from a DRA") an existing
// table is picked first and nothing is written.
#include <string>

#include "data_ui/p_draExtractState.h"
#include "foundation/i_base_control.h"

class TlistBox;
class TQVbutton;
class TQVdlg;

class TdraExtract : public TqvControl {
public:
    TdraExtract(plat::Control* owner, const std::string& fileName);
    ~TdraExtract() override;
    bool showModal();
    // Writes by the name's file type (15 dBase, 27 CSV); any other type writes nothing.
    bool saveAs(const std::string& fileName) { return state.saveAs(fileName); }

    TdraExtractState state;
    TlistBox* listBox;
    TQVbutton* allBut;
    TQVbutton* clearBut;
    std::string datafile;  // update mode: the table picked
    TQVdlg* dlg = nullptr;

protected:
    void Resize() override;

private:
    void showTicks();
    void showEnabled();
    bool syncing = false;
};
