#pragma once
// The project's one map (Tmap): so far the members the live layer, the labels and the style
// links call: the map's view (neat scales on), the project style set (empty at creation),
// the map's coordinate system, its measurement units and the live layer it owns (reading
// the project's preferences). Made for a
// project, it is that project's map (Tproject::fmap) until it goes.
#include <memory>

#include "foundation/i_base_object.h"
#include "foundation/i_base_units.h"

class Tcollar;
class TlatLong;
class Tlivelayer;
class Tproject;
class Tstylesetrec;
class Tview;

class Tmap : public TqvObject {
public:
    explicit Tmap(Tproject* owner = nullptr);
    ~Tmap() override;
    Tmap(const Tmap&) = delete;
    Tmap& operator=(const Tmap&) = delete;

    Tproject* project = nullptr;  // the owner, not owned
    TunitsRec units;
    // The map's collar, on the map's coordinate system; its border texts' tokens expand
    // through the project.
    std::unique_ptr<Tcollar> collar;
    std::unique_ptr<Tview> view;
    std::unique_ptr<Tstylesetrec> ssr;
    std::unique_ptr<TlatLong> LL;
    std::unique_ptr<Tlivelayer> liveLayer;
};
