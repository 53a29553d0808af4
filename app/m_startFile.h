#pragma once
// The start project and the files the program folder hands to the application folder.
//
// Start file, by the first command-line argument: an argument other than "blank" names the
// file when it exists; without arguments the preference "start project" decides (empty: none;
// "last": the preference "last project", or when that is empty the temporary folder's
// "temp.geo", saved first from the new empty project when it does not exist yet; any other
// value names the file). A file that does not exist gives none; none means a new blank
// project, never an error.
//
// New projects take the default style set of the application folder, "default
// styles.QVstyles", which the program folder's copy replaces at start-up when newer.
#include <string>
#include <vector>

class Tpreferences;
class Tstylesetrec;

struct TstartFile {
    std::string file;            // empty: a new blank project
    bool saveTempFirst = false;  // the new project is saved to `file` ("temp.geo") first
};

// args: the command-line arguments without the program; tempFolder with a trailing "/".
TstartFile chooseStartFile(const std::vector<std::string>& args, Tpreferences& prefs, const std::string& tempFolder);

// The temporary project of a temporary folder (with its trailing "/").
std::string tempProjectFile(const std::string& tempFolder);

// Copies source over target when target is missing or older (by last-write time); false
// when nothing was copied, a missing source among the reasons. The copy is written whole
// (a temporary renamed over the target).
bool copyWhenNewer(const std::string& source, const std::string& target);

// The default style set for new projects: the application folder's "default styles.QVstyles".
std::string newProjectStylesFile();
// The set becomes a copy of that file's styles, or an empty set when the file is missing,
// unchanged; it never takes the file's name, so it never writes into the defaults.
void takeNewProjectStyles(Tstylesetrec& set);
