/*
 * Passes null to cupsSetServer, which puts the default server lookup back.
 */
#include "platform/testing/cups_client.h"

#include <cups/cups.h>

namespace plat::testing {

void rereadCupsServer() { cupsSetServer(nullptr); }

}  // namespace plat::testing
