#include "project/p_layer.h"

#include "project/p_layerFile.h"
#include "project/p_styleLink.h"

Tlayer::Tlayer() : styleLink(std::make_unique<TstyleLink>()) { styleLink->layer = this; }

Tlayer::~Tlayer() = default;

Tfile& Tlayer::attachFile(const std::string& filename) {
    auto file = std::make_unique<Tfile>();
    file->isFirst = files.empty();
    file->load(filename);
    fileNames.push_back(filename);
    files.push_back(std::move(file));
    return *files.back();
}
