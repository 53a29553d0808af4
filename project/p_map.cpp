#include "project/p_map.h"

#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "project/p_project.h"
#include "style/i_styleset.h"

Tmap::Tmap(Tproject* owner)
    : project(owner), view(std::make_unique<Tview>()), ssr(std::make_unique<Tstylesetrec>()),
      LL(std::make_unique<TlatLong>()) {
    view->neatScale = true;
    if (project) project->fmap = this;
}

Tmap::~Tmap() {
    if (project && project->fmap == this) project->fmap = nullptr;
}
