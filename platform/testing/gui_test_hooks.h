#pragma once
// For GUI test programs: the application object up (offscreen), and any message box or
// folder picker that a test did not answer itself failing the test.
namespace plat::testing {

void startTestApplication();

}  // namespace plat::testing
