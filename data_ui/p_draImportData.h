#pragma once
// The page "Import data table into a DRA" (TdraImportData): the drawing and data buttons, the
// table list, "Import in sequence", the two link lists and the check list of the fields to
// import, shown modally in the dialog host; on OK it runs the import. What the controls
// offer and do is p_draImportState's.
#include <string>

#include "data_ui/p_draImportState.h"
#include "foundation/i_base_control.h"

class TcheckBox;
class TcomboBox;
class TlistBox;
class TopenFileButton;
class TQVbutton;
class TQVdlg;

class TdraImportData : public TqvControl {
public:
    // ftype: the data source kind's file-type code, as the Utilities menu offers it.
    TdraImportData(plat::Control* owner, int ftype);
    ~TdraImportData() override;
    // Centred, titled "Import data table into a DRA", OK disabled at first; on OK the import.
    bool showModal();

    TdraImportState state;
    TopenFileButton* draBut;
    TopenFileButton* dataBut = nullptr;  // not for server databases
    TQVbutton* dataBut2 = nullptr;       // the database picker, for MySQL and SQL Server
    TcomboBox* tableBox;
    TcheckBox* seqBox;
    TcomboBox* draLinkBox;
    TcomboBox* linkbox;
    TlistBox* listBox;
    TQVbutton* allBut;
    TQVbutton* clearBut;
    TQVdlg* dlg = nullptr;

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void drawingChosen(const std::string& file);
    void dataChosen(const std::string& file);
    void showData();
    void showFields();
    void showEnabled();
    bool syncing = false;
};
