#pragma once
// Drawings made from the exchange files that layers and the live layer read through a twin:
// shapefiles (6), MapInfo .mif (8) and .tab (187), PostScript (114) and encapsulated
// PostScript (115). The file's own reader reads it once into a drawing, its twin, which
// later loads read while it is not older than the file and the files that come with it
// (.shx, .dbf, .prj, .cpg; .mid; .dat, .map, .id), and while the files it needs are there.
//
// Rules:
// - The twin is "<file>.dra" beside the file; where that folder cannot be written (or the
//   name is held by something else than a drawing), the entry
//   "<file name>.<hash of its folder>.dra" of the per-user cache folder
//   ("Quorvale/drawing cache/" in the XDG cache home). A drawing of the file's own name
//   beside it ("roads.dra" beside "roads.shp") is never used nor written over.
// - A file its reader refuses gives no twin, and the reason; a stale twin is then not used.
// - The twin is written through the drawing writer's temporary file and rename: a failed or
//   killed conversion leaves the old twin or none.
// - The program sets the one reading of exchange files its vector utilities share
//   (setTwinImport); without it each type's own reader below reads the file.
#include <functional>
#include <string>

class TgobArray;
class TqvObject;

// Reads the file into the layer in map units; false, with the reason in error, when the file
// cannot be read.
using TtwinImport = std::function<bool(TgobArray& g, const std::string& file, std::string& error)>;
// Sets the reading of twin files and returns the one it replaces.
TtwinImport setTwinImport(TtwinImport import);

// The types read through a twin.
bool isTwinType(int fileType);
// The twin to read for the file, made first when none is up to date; empty, with the reason
// in error, when the file cannot be read or no twin can be written.
std::string drawingTwin(const std::string& file, std::string& error);
// The folder of twins of files in folders that cannot be written, ending in "/".
std::string twinCacheFolder();
// The object's error text without the class name before it.
std::string bareError(const TqvObject& object);
