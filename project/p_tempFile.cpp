#include "project/p_tempFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/i_base_os.h"

TtempFile::TtempFile(const std::string& ext) {
    if (!os) return;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string name = os->tempfilename(ext);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            path_ = name;
            return;
        }
        if (errno != EEXIST) return;
    }
}

TtempFile::~TtempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
}
