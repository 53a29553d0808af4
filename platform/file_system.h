#pragma once
// The file system as the desktop offers it: the mounted volumes and the trash.
#include <string>
#include <vector>

namespace plat {

struct Volume {
    std::string root;  // the mount point, with a trailing "/"
    bool readOnly = false;
};

// The root "/" first, then the other mounted volumes that are ready, in mount order.
std::vector<Volume> mountedVolumes();

// Moves a file or folder to the desktop's trash; false when it cannot.
bool moveToTrash(const std::string& path);

}  // namespace plat
