#pragma once
// The page of "Generate a style set for a DRA" (TDraStylesPage), shown modally: the source
// of the style names, the optional source style set with "Include unused styles", and the
// dialog's OK (a style-set file chosen in the save picker) and "Save styles to DRA" (into
// the drawing). The work is TDraStyles'; the page reports whether a set was written and
// where (styles.fname), for the caller to open the style editor on it.
#include <functional>
#include <string>

#include "foundation/i_base_control.h"
#include "vector_tools/p_draStyles.h"

class TcheckBox;
class TlistBox;
class TQVdlg;
class TvecOpenFileButton;

class TDraStylesPage : public TqvControl {
public:
    explicit TDraStylesPage(const std::string& drawing);
    ~TDraStylesPage() override;

    // Shows the page modally; true when a style set was written.
    bool execute();
    // The choice after OK, in the save picker by default; false when cancelled.
    std::function<bool(std::string& target)> chooseTarget;
    // The dialogue's end as a modal result: 1 OK, 6 "Save styles to DRA", else cancel.
    bool finish(int result);
    void doClick(TObject* sender);

    TDraStyles styles;
    TlistBox* lb;
    TvecOpenFileButton* openBut;
    TcheckBox* unusedBox;
    TQVdlg* dlg;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void layout();
};

// Opens the page on the drawing and, when it wrote a style set, the editor on it.
void runDraStyles(const std::string& drawing, const std::function<void(const std::string& file)>& editStyleSet);
