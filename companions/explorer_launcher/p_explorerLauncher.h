#pragma once
// QV4explorer's work: its first two arguments joined straight into one path (a folder ending
// in "/" and a file name in it, say; later ones are not read), shown selected in the desktop's
// file manager (org.freedesktop.FileManager1.ShowItems), else its folder opened with the
// desktop's opener. It does not wait and reports nothing; the exit code is always 0.
#include <string>
#include <vector>

// The path the arguments name, absolute; empty without arguments.
std::string launcherPath(const std::vector<std::string>& args);
int runExplorerLauncher(const std::vector<std::string>& args);
