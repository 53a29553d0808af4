#pragma once
// The macro script editor's work apart from its window. A script is the memo's text, a list of
// lines: an empty text has none, a trailing line break adds none. Scripts are read as text
// files (UTF-8 when valid, else Windows-1252) and saved whole; a name saved without an
// extension gets ".Qvscript". A run writes the lines, UTF-8, into a new file of the user's
// own temporary folder, starts the macro sender QVmacro4 from the program's folder with that
// file's path as its one argument, and removes the file once the sender has ended.
#include <string>
#include <vector>

// The lines of a memo's text.
std::vector<std::string> scriptLines(const std::string& text);
// The name a script is saved under: the chosen one, with ".Qvscript" when it has no extension.
std::string scriptFileName(const std::string& chosen);

std::string loadScript(const std::string& file);
bool saveScript(const std::string& file, const std::string& text);
// Nothing happens for a text without lines; false when the run file could not be written or
// the sender not started (the file is then removed).
bool runScript(const std::string& text);
