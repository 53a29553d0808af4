// Drawing the live layer.
#include "foundation/i_base_view.h"
#include "project/p_livelayer.h"
#include "project/p_markers.h"
#include "project/p_markers_draw.h"

bool Tlivelayer::Draw(Tview& view, bool, const TiList*) {
    fview = &view;
    if (!basebm && !printCv) return false;
    if (getcount() == 0) {
        drawMarkers(*markers, view);
        return false;
    }
    onChanged = [this](TObject* sender) { doChanged(sender); };
    return true;
}
