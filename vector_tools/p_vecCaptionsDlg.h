#pragma once
// "Modify captions" (TvecCaptions) on the utility frame: mode 0 (code 242) sets every
// object's caption to one text or to a value computed per object (a caption source, a
// column, or several items joined); mode 1 (code 241) sets every object's label offset. The
// preview shows the new captions, centred on their label positions (several lines as one
// block), or each seed with a line to its moved label. The values are TcaptionsRules'.
#include <string>
#include <vector>

#include "foundation/i_base_records.h"
#include "vector_tools/p_vecCaptions.h"
#include "vector_tools/p_vecDlg.h"

class TcheckBox;
class Tedit;
class TlistBox;
class TmultiLabelsPage;
class TQVbutton;

class TvecCaptions : public TvecDlg {
public:
    explicit TvecCaptions(int mode);

    // The source chosen in the list; the first when none is.
    TcaptionSource chosen() const;
    // The caption the settings give an object.
    std::string captionOf(Tgob& ob) const;

    int option;  // 0 captions, 1 offsets
    Tedit *xEdit = nullptr, *yEdit = nullptr, *allEdit = nullptr;
    TcheckBox *allBox = nullptr, *dataBox = nullptr;
    TlistBox* dataList = nullptr;
    TQVbutton* multiBut = nullptr;
    std::vector<TcaptionSource> sources;     // dataList's items
    std::vector<TcaptionSource> namefields;  // the items of a multiple caption
    std::vector<plat::Point> pt;             // queued label positions of the preview draw
    std::vector<std::string> list;           // their captions
    // Made for each multi-item editor; tests answer its dialog through it.
    std::function<void(TmultiLabelsPage& page)> onEditor;

private:
    void doResize2();
    void doClick2(TObject* sender);
    void opened();
    void object(Tgob& ob);
    void drawQueued(plat::Canvas& canvas);
    void radios(bool all);
    bool drawing = false;
};

// Registers the page as the maker of "TvecCaptions" (codes 241 and 242).
void registerVecCaptionsDialog();
