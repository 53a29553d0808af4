/*
 * Supplies the makeTestServices that builds Tos without the widgetFree argument.
 */
#include "foundation/testing/foundation_fixture.h"

void makeTestServices(const std::string& programFile) { new Tos(programFile); }
