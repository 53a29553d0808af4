// The program QV4explorer: the path of its arguments shown in the desktop's file manager.
#include <string>
#include <vector>

#include "companions/explorer_launcher/p_explorerLauncher.h"

int main(int argc, char** argv) { return runExplorerLauncher(std::vector<std::string>(argv + 1, argv + argc)); }
