#pragma once
// The drives the folder tree offers: the root and the mounted volumes, network file systems
// among them. Searching the network for computers and shares is not available, so those two
// lists stay empty.
#include <string>
#include <vector>

struct TnetDrive {
    std::string root;  // with a trailing "/"
    bool readOnly = false;
};

class TnetMan {
public:
    // Reads the mounted volumes again.
    void refresh();

    std::vector<std::string> computers;
    std::vector<TnetDrive> drives;
    std::vector<std::string> shares;
};

// The service of the run, made on first use.
TnetMan& netman();
