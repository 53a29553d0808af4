#include "project/p_map.h"

#include "foundation/i_base_view.h"
#include "furniture/i_Collar_draw.h"
#include "geometry/i_LL.h"
#include "project/p_livelayer.h"
#include "project/p_project.h"
#include "style/i_styleset.h"

Tmap::Tmap(Tproject* owner)
    : project(owner), view(std::make_unique<Tview>()), ssr(std::make_unique<Tstylesetrec>()),
      LL(std::make_unique<TlatLong>()), liveLayer(std::make_unique<Tlivelayer>()) {
    view->neatScale = true;
    collar = std::make_unique<Tcollar>();
    collar->LL = LL.get();
    collar->onToken = [this](TObject*) {
        if (project) collar->pendingstring = project->ProcessTokens(collar->pendingstring, 0, 0);
    };
    if (!project) return;
    project->fmap = this;
    project->mapView = view.get();
    project->mapLL = LL.get();
    liveLayer->prefer = &project->prefer;
}

Tmap::~Tmap() {
    if (!project || project->fmap != this) return;
    project->fmap = nullptr;
    project->mapView = nullptr;
    project->mapLL = nullptr;
}
