#pragma once
// For GUI test programs: the application object up (offscreen), and any message box or
// folder picker that a test did not answer itself failing the test; the pointer placed.
namespace plat::testing {

void startTestApplication();
// Puts the mouse pointer at the screen point, offscreen too (no events are sent).
void placePointer(int screenX, int screenY);

}  // namespace plat::testing
