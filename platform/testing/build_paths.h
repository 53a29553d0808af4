#pragma once
// Tests and fuzz targets: where this build keeps what they read. Each program's values are
// written by CMake into one small source of its own (qv_add_build_paths in
// cmake/QvTargets.cmake) rather than passed as compile definitions, so that no other object
// depends on the checkout's folder.

namespace plat::testing {

// The tests/ folder beside the program's sources, ending in "/".
const char* testDir();
// The build's copy of the data files, ending in "/".
const char* dataDir();
// The stand-in SQLite library that the database tests load (database tests only).
const char* sqliteStubFile();
// The add-on folder holding the stand-ins of the ECW and MrSID libraries (ecw/, MrSid/), and
// the folder of those stand-ins lacking an entry point, in the same layout (raster tests only).
const char* standinAddonDir();
const char* standinLackingDir();
// The program that returns without the final clean-up (foundation_gui tests only).
const char* returnsWithoutCleanUpFile();
// The stand-in for the desktop's file manager on a session bus (app_gui tests only).
const char* fileManagerStubFile();
// The stand-in for the sibling program, a window titled "Quorvale UK" (app_gui tests only).
const char* siblingWindowStubFile();
// The program that shows a page and ends the application object at once (platform_web
// tests only).
const char* webEngineEndFile();

}  // namespace plat::testing
