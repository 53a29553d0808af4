#pragma once
// Style sets read from the files the style editor imports from and opens: style-set files and
// other settings files, the settings embedded in drawings, and style tables (CSV).
//
// Rules:
// - A drawing's settings are read into a store in memory: nothing is written beside the
//   drawing while it is edited, and nothing is left to remove.
// - A source without a style set is refused with "This file does not contain a style set",
//   a table that does not read as a style export with "Invalid format"; reported, none given.
// - The set read keeps no file name and never writes itself.
#include <memory>
#include <string>

class TQVini;
class Tstylesetrec;

// The settings of a drawing file (.dra) in memory; an empty store when it has none.
std::unique_ptr<TQVini> drawingSettings(const std::string& filename);
// The file holds a style set: a drawing whose settings, or another file whose store, has a
// section "styles".
bool fileContainsStyles(const std::string& filename);
// The styles of a source file as a set of their own, or none (reported).
std::unique_ptr<Tstylesetrec> readStyleSource(const std::string& filename);
