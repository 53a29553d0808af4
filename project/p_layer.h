#pragma once
// One layer of the map (Tlayer): so far the members the style link and the labels call: its
// name, its files (full names, each with its Tfile, owned), its file class (1 vector, 2
// raster, ...), its style link (made with the layer, pointing back to it) and its external
// table (the data link, none until one is set).
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"

class TdataLink;
class Tfile;
class TstyleLink;

class Tlayer : public TqvObject {
public:
    Tlayer();
    ~Tlayer() override;
    Tlayer(const Tlayer&) = delete;
    Tlayer& operator=(const Tlayer&) = delete;

    int getcount() const { return static_cast<int>(files.size()); }
    Tfile* getitem(int index) const { return files[static_cast<std::size_t>(index)].get(); }
    // Makes the file's Tfile (the first flagged isFirst), loads it and appends it; the step
    // of loading files that every file goes through.
    Tfile& attachFile(const std::string& filename);

    std::string name;
    std::vector<std::string> fileNames;        // the files' full names
    std::vector<std::unique_ptr<Tfile>> files;  // in step with fileNames
    int fileclass = 0;
    std::unique_ptr<TstyleLink> styleLink;
    TdataLink* externalData = nullptr;  // the data link, owned by the layer once it exists
};
