#include "project/p_map.h"

#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "project/p_livelayer.h"
#include "project/p_project.h"
#include "style/i_styleset.h"

Tmap::Tmap(Tproject* owner)
    : project(owner), view(std::make_unique<Tview>()), ssr(std::make_unique<Tstylesetrec>()),
      LL(std::make_unique<TlatLong>()), liveLayer(std::make_unique<Tlivelayer>()) {
    view->neatScale = true;
    if (!project) return;
    project->fmap = this;
    liveLayer->prefer = &project->prefer;
}

Tmap::~Tmap() {
    if (project && project->fmap == this) project->fmap = nullptr;
}
