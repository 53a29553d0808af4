#pragma once
// The page "Import Quorvale 3 styles" (Tstl3import): four boxes choose the kinds of style
// taken from an older style file (polygons ticked at first). With a target the styles
// replace the target's on OK; without one OK reads "Save as" and a file picker names the
// new style-set file, proposed after the source (roads.stl gives roads.QVstyles). The rules
// are Tstl3importState's.
#include <string>

#include "foundation/i_base_control.h"
#include "style_ui/p_stl3importState.h"

class TcheckBox;
class TQVdlg;

class Tstl3import : public TqvControl {
public:
    explicit Tstl3import(plat::Control* aowner);
    ~Tstl3import() override;

    // Runs the import of the file; true when styles were converted (into the target or a
    // file, whose name is then written).
    bool display(const std::string& source);
    const std::string& written() const { return fwritten; }

    Tstl3importState state;
    TQVdlg* dlg = nullptr;  // while shown
    TcheckBox *polyBox, *lineBox, *ptBox, *textBox;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    std::string fwritten;
};
