/*
 * Keeps the temporary name only if its file exists, so otherwise the destructor has nothing to
 * unlink.
 */
#include "project/p_tempFile.h"

#include <unistd.h>


#include "foundation/i_base_os.h"

TtempFile::TtempFile(const std::string& ext) {
    if (!os) return;
    const std::string name = os->tempfilename(ext);  // claimed by its making
    if (os->FileExists(name)) path_ = name;
}

TtempFile::~TtempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
}
