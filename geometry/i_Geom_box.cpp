// The box tester.
#include "geometry/i_Geom_box.h"

Tbox::Tbox() = default;

Tbox::~Tbox() = default;
