// Files, folders, file lists, temporary names and path tokens of Tos.
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_tempfolder.h"
#include "foundation/i_base_text.h"
#include "platform/system.h"
#include "platform/text_encoding.h"

namespace fs = std::filesystem;

namespace {

// The temporaries of saves of one file that may run at once.
constexpr int kBesideSlots = 8;

// Stored paths may use either separator, so both are accepted wherever a path is cut.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// A stored path's remainder after a token, with backslashes turned into slashes.
std::string slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A text shorter than the start simply compares as different. An empty start matches everything,
// which callers with optional folders must rule out.
bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The parent of a folder: one trailing separator skipped, then back to the previous one.
std::string parentFolder(const std::string& dir) {
    std::string text = dir;
    // "/a/b/" loses its last slash and is cut back to "/a/". Where no earlier separator is left,
    // the answer is "/".
    if (!text.empty() && isSeparator(text.back())) text.pop_back();
    const std::size_t cut = lastSeparator(text);
    return cut == std::string::npos ? "/" : text.substr(0, cut + 1);
}

// Seconds since 1970 as a date-time, cut to the two-second steps of file times.
TDateTime dateTimeOfFileTime(std::int64_t seconds) {
    // Adding 2 before the second remainder makes times before 1970 round down too: 5 becomes 4 and
    // -3 becomes -4.
    seconds -= ((seconds % 2) + 2) % 2;
    // 25569 is the day number of 1 January 1970 when days are counted from 30 December 1899.
    return 25569.0 + static_cast<double>(seconds) / 86400.0;
}

bool matches(const std::string& pattern, const std::string& name) {
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

bool isListedFile(const fs::directory_entry& entry) {
    std::error_code error;
    // Files whose names start with a dot stay out of the lists. The error argument keeps an
    // unreadable entry from throwing.
    return entry.is_regular_file(error) && entry.path().filename().string().front() != '.';
}

}  // namespace

// Keeps the trailing separator. A name without one is returned whole, not as an empty text, and
// MakeDirectory relies on this to recognise a bare word.
std::string Tos::ExtractFilePath(const std::string& FileName) {
    const std::size_t cut = lastSeparator(FileName);
    return cut == std::string::npos ? FileName : FileName.substr(0, cut + 1);
}

std::string Tos::ExtractFileName(const std::string& FileName) {
    const std::size_t cut = lastSeparator(FileName);
    return cut == std::string::npos ? FileName : FileName.substr(cut + 1);
}

std::string Tos::ExtractFilePrefix(const std::string& FileName) {
    const std::string name = ExtractFileName(FileName);
    // Only the last dot counts, so "a.b.txt" gives "a.b".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Tos::ExtractFileExt(const std::string& FileName) {
    const std::size_t dot = FileName.rfind('.');
    return dot == std::string::npos ? std::string() : lowerAscii(FileName.substr(dot + 1));
}

void Tos::appendBackslash(std::string& dir) {
    // An empty text stays empty, since a slash added to it would turn it into the root folder.
    if (!dir.empty() && !isSeparator(dir.back())) dir += '/';
}

bool Tos::FileExists(const std::string& FileName) const {
    std::error_code error;
    return !FileName.empty() && fs::exists(FileName, error) && !fs::is_directory(FileName, error);
}

bool Tos::DirectoryExists(const std::string& Dir) const {
    std::string dir = Dir;
    // The trailing separator is dropped, but a lone "/" is kept because it names the root.
    if (dir.size() > 1 && isSeparator(dir.back())) dir.pop_back();
    std::error_code error;
    return !dir.empty() && fs::is_directory(dir, error);
}

// Works upwards until it meets a folder that exists, then makes the missing ones on the way back.
// For "/a/b/c" with only "/a" present it makes "/a/b" first.
bool Tos::MakeDirectory(const std::string& Dir) const {
    if (Dir.empty()) return true;
    std::string dir = Dir;
    if (dir.size() > 1 && isSeparator(dir.back())) dir.pop_back();
    if (DirectoryExists(dir)) return true;
    const std::string parent = ExtractFilePath(dir);
    if (parent == dir) return false;  // a bare word names no folder we can make
    if (!MakeDirectory(parent)) return false;
    std::error_code error;
    fs::create_directory(dir, error);
    // Success is judged by the folder being there, so one that another process made in the
    // meantime counts too.
    if (DirectoryExists(dir)) return true;
    log("?? make directory failed: " + dir);
    return false;
}

bool Tos::ValidFilename(const std::string& Filename, bool NewDirAllowed) const {
    if (Filename.empty() || Filename.find_first_of(LongForbiddenChars) != std::string::npos) return false;
    const std::string folder = ExtractFilePath(Filename);
    if (DirectoryExists(folder)) return true;
    // With NewDirAllowed this is more than a test: the missing folder is really made.
    return NewDirAllowed && MakeDirectory(folder);
}

bool Tos::fileOpen(int& f, const std::string& filename) const {
    f = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
    return f != -1;
}

bool Tos::fileamend(int& f, const std::string& filename) const {
    // The permission bits are tested separately because opening alone would let a privileged user
    // write to a read-only file.
    if (readOnlyFile(filename)) {
        f = -1;
        return false;
    }
    f = ::open(filename.c_str(), O_RDWR | O_CLOEXEC);
    // fileCreate empties what it opens, so it is called only when there is no file; one that
    // merely could not be opened keeps its content.
    if (f == -1 && !FileExists(filename)) fileCreate(f, filename);
    if (f != -1) FileSeek(f, 0);
    return f != -1;
}

bool Tos::fileCreate(int& f, const std::string& filename) const {
    f = ::open(filename.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return f != -1;
}

bool Tos::FileClose(int f) const { return ::close(f) == 0; }

std::uint32_t Tos::FileRead(int f, void* v, std::uint32_t size) const {
    std::uint32_t done = 0;
    // One read may bring less than was asked for, so it is repeated until the block is full. The
    // count falls short at the end of the file or on an error, and callers have to compare it with
    // size.
    while (done < size) {
        const ssize_t n = ::read(f, static_cast<char*>(v) + done, size - done);
        if (n <= 0) break;
        done += static_cast<std::uint32_t>(n);
    }
    return done;
}

bool Tos::FileWrite(int f, const void* v, std::uint32_t size) const {
    std::uint32_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(f, static_cast<const char*>(v) + done, size - done);
        // On failure some of the bytes may already be in the file.
        if (n <= 0) return false;
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

std::int64_t Tos::filePosition(int f) const { return ::lseek(f, 0, SEEK_CUR); }

std::int64_t Tos::filesize(int f) const {
    struct stat status;
    // A regular file tells its size without moving the position. Anything else is measured by
    // seeking to the end, after which the old position is restored.
    if (::fstat(f, &status) == 0 && S_ISREG(status.st_mode)) return status.st_size;
    const off_t here = ::lseek(f, 0, SEEK_CUR);
    const off_t end = ::lseek(f, 0, SEEK_END);
    ::lseek(f, here, SEEK_SET);
    return end;
}

bool Tos::FileSeek(int f, std::int64_t position) const {
    return position >= 0 && ::lseek(f, position, SEEK_SET) >= 0;
}

bool Tos::fileEnd(int f) const { return filePosition(f) >= filesize(f); }

std::uint32_t Tos::FileReadAt(int f, std::int64_t position, void* v, std::uint32_t size) const {
    std::uint32_t done = 0;
    while (position >= 0 && done < size) {
        // Reading at a given position leaves the handle's own position alone, so this can be mixed
        // with FileRead. A negative position reads nothing.
        const ssize_t n = ::pread(f, static_cast<char*>(v) + done, size - done, position + done);
        if (n <= 0) break;
        done += static_cast<std::uint32_t>(n);
    }
    return done;
}

bool Tos::FileWriteAt(int f, std::int64_t position, const void* v, std::uint32_t size) const {
    if (position < 0) return false;
    std::uint32_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(f, static_cast<const char*>(v) + done, size - done, position + done);
        if (n <= 0) return false;
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

bool Tos::FileTruncate(int f, std::int64_t size) const { return size >= 0 && ::ftruncate(f, size) == 0; }

bool Tos::fileCreateBeside(int& f, const std::string& target, std::string& tempname) const {
    f = -1;
    tempname.clear();
    if (readOnlyFile(target)) return false;
    // The first free of a few names, each locked while its save runs; what killed saves left
    // at the others is removed too, so that none stays behind.
    for (int slot = 0; slot < kBesideSlots; ++slot) {
        const std::string name = target + ".~" + std::to_string(slot);
        // Once a slot is claimed, the loop goes on only to clear the remaining names. If all eight
        // are busy, f stays -1, tempname stays empty and the answer is false.
        if (f != -1) {
            removeStaleTemporary(name);
        } else if ((f = claimTemporary(name)) != -1) {
            tempname = name;
        }
    }
    return f != -1;
}

// Ends what fileCreateBeside began; each handle from there goes either here or to fileDiscard.
bool Tos::fileCommit(int f, const std::string& tempname, const std::string& target) const {
    return commitTemporary(f, tempname, target, true);
}

void Tos::fileDiscard(int f, const std::string& tempname) const {
    ::unlink(tempname.c_str());
    ::close(f);
}

bool Tos::FileFacts(const std::string& filename, TfileFacts& facts) const {
    struct statx info {};
    if (::statx(AT_FDCWD, filename.c_str(), 0, STATX_SIZE | STATX_BTIME | STATX_MTIME, &info) != 0) return false;
    // Not every file system reports a time of birth; the time of the last change then stands in
    // for it.
    const bool born = info.stx_mask & STATX_BTIME;
    facts.size = info.stx_size;
    facts.modified = dateTimeOfFileTime(info.stx_mtime.tv_sec);
    facts.created = dateTimeOfFileTime(born ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec);
    return true;
}

TDateTime Tos::FileDateTime(const std::string& filename) const {
    TfileFacts facts;
    return FileFacts(filename, facts) ? facts.created : 0;
}

TDateTime Tos::FileLastModified(const std::string& filename) const {
    TfileFacts facts;
    // A file that cannot be examined has the time 0, which is earlier than any stamp of recent
    // years.
    return FileFacts(filename, facts) ? facts.modified : 0;
}

std::uint32_t Tos::getfilesize(const std::string& filename) const {
    int f = -1;
    if (!fileOpen(f, filename)) return 0;
    const std::int64_t size = filesize(f);
    FileClose(f);
    // Sizes beyond 32 bits stop at 4294967295 instead of wrapping round to a small number.
    return static_cast<std::uint32_t>(std::min<std::int64_t>(size, UINT32_MAX));
}

std::string Tos::getfilesizeStr(std::uint64_t size) const {
    // 1023 is still given in bytes, 1536 as 1.5 Kb, and from 1048576 on the unit is Mb.
    if (size < 1024) return std::to_string(size) + " bytes";
    if (size > 1048575) return DoubleToStr(size / 1048576.0, 2) + " Mb";
    return DoubleToStr(size / 1024.0, 2) + " Kb";
}

std::string Tos::getfilesizeStr(const std::string& filename) const { return getfilesizeStr(getfilesize(filename)); }

bool Tos::FileInUse(const std::string& fName) const {
    if (!FileExists(fName)) return false;
    const int fd = ::open(fName.c_str(), O_RDWR | O_CLOEXEC);
    // A file that cannot be opened for writing counts as in use, whatever the reason.
    if (fd == -1) return true;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // This only asks whether a write lock on the whole file would be refused, and sets none. A
    // length of 0 means up to the end, and locks held by this same process are not reported.
    const bool locked = ::fcntl(fd, F_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

std::string Tos::ReadTextFile(const std::string& filename) const {
    std::string bytes;
    // An unreadable file and an empty one both give an empty text.
    if (!plat::readFileBytes(filename, bytes)) return {};
    return plat::decodeText(std::move(bytes));
}

bool Tos::WriteTextFile(const std::string& filename, const std::string& s) const {
    // Replacing a file does not depend on its own permission bits, so a read-only one has to be
    // refused here.
    if (readOnlyFile(filename)) return false;
    return saveFileAtomically(filename, s);
}

bool Tos::AppendToTextFile(const std::string& filename, const std::string& s) const {
    if (FileInUse(filename)) return false;
    const int fd = ::open(filename.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd == -1) return false;
    struct flock range {};
    range.l_type = F_WRLCK;
    // The lock covers the stretch just past the present end, as long as the text to be added, and
    // the call waits until others have released it.
    range.l_whence = SEEK_END;
    range.l_len = static_cast<off_t>(s.size());
    ::fcntl(fd, F_SETLKW, &range);
    const bool ok = FileWrite(fd, s.data(), static_cast<std::uint32_t>(s.size()));
    range.l_type = F_UNLCK;
    ::fcntl(fd, F_SETLK, &range);
    // The close comes first in the condition so that it also runs after a failed write.
    return FileClose(fd) && ok;
}

bool Tos::readOnlyFile(const std::string& filename) const {
    struct stat info {};
    // Read-only means that nobody has a write bit, whoever is asking. A missing file is not
    // read-only.
    return ::stat(filename.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
}

void Tos::clearReadOnly(const std::string& filename) const {
    struct stat info {};
    // The mask drops the file type and keeps the permission bits; only the owner gains the right
    // to write.
    if (::stat(filename.c_str(), &info) == 0) ::chmod(filename.c_str(), (info.st_mode & 07777) | S_IWUSR);
}

bool Tos::deletefile(const std::string& filename) const {
    std::error_code error;
    // A file that was not there also gives false, but without an error and so without a log line.
    if (fs::remove(filename, error)) return true;
    if (error) log("** delete file failed: " + filename);
    return false;
}

namespace {

// The bytes of the open file from to the end of f.
bool copyBytes(int from, int f) {
    char block[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, block, sizeof block);
        if (n == 0) return true;
        if (n < 0) {
            // A read broken off by a signal has lost nothing and is simply tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the block, so the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(f, block + done, static_cast<std::size_t>(n - done));
            if (w <= 0) return false;
            done += w;
        }
    }
}

// The source's bytes into a temporary committed over the target: the target holds its old
// bytes or the whole copy, never a part. A new target takes the source's permission bits,
// an existing one keeps its own.
bool copyWhole(const std::string& source, const std::string& target) {
    std::error_code error;
    // A file is not copied onto itself, even under another name or through a link. A target that
    // does not exist yet makes this comparison fail with an error and gives false, so the copy
    // goes on.
    if (fs::equivalent(source, target, error)) return false;
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    struct stat info {};
    bool ok = ::fstat(from, &info) == 0 && S_ISREG(info.st_mode);
    TsaveTemporary temp(target);
    // The chain stops at the first failure, and the commit below is then never reached. The
    // permission bits are set before any byte is written.
    ok = ok && temp.claimed() && ::fchmod(temp.handle(), info.st_mode & 07777) == 0 && copyBytes(from, temp.handle());
    ::close(from);
    return ok && temp.commit();
}

}  // namespace

bool Tos::copyfile(const std::string& source, const std::string& target) const {
    if (!readOnlyFile(target) && copyWhole(source, target)) return true;
    log("** copy file failed: " + source + " -> " + target);
    return false;
}

void Tos::copyDirectory(const std::string& source, const std::string& target) const {
    std::string from = source, to = target;
    appendBackslash(from);
    appendBackslash(to);
    MakeDirectory(to);
    std::error_code error;
    // Files come first, then the folders, each by a call of its own. A file that fails is logged
    // by copyfile and the others are still copied.
    for (const auto& entry : fs::directory_iterator(from, error))
        if (entry.is_regular_file(error)) copyfile(entry.path().string(), to + entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(from, error))
        if (entry.is_directory(error))
            copyDirectory(entry.path().string(), to + entry.path().filename().string());
}

bool Tos::isTemporary(const std::string& path) {
    const auto inside = [&path](const std::string& root) {
        std::error_code error;
        // Links and ".." are resolved first, and the added slash makes whole folder names count:
        // "/tmp/ab" is not inside "/tmp/a", while a folder is inside itself.
        const std::string a = fs::weakly_canonical(path, error).string() + "/";
        const std::string b = fs::weakly_canonical(root, error).string() + "/";
        return startsWith(a, b);
    };
    // The session's folder counts only when it is neither the base nor the configuration folder,
    // so that clearing can never empty those.
    const bool sessionTemp = ftempdir != fbasedir && ftempdir != fconfig && !ftempdir.empty();
    return !path.empty() && (inside(getTempDir()) || (sessionTemp && inside(ftempdir)));
}

bool Tos::clearDirectory(const std::string& path, bool removeit) {
    // The test is repeated for each subfolder, so a link that leads out of the temporary folders
    // is refused too.
    if (!isTemporary(path)) {
        log("** clear directory refused: " + path);
        return false;
    }
    bool ok = true;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path, error)) {
        if (entry.is_directory(error))
            ok = clearDirectory(entry.path().string(), true) && ok;
        else
            ok = fs::remove(entry.path(), error) && ok;
    }
    if (removeit) return fs::remove(path, error);
    return ok;
}

bool Tos::FileListEx(std::string dir, const std::string& prefix, const std::string& ext, TStringList& items,
                     bool shortformat) const {
    items.clear();
    appendBackslash(dir);
    std::string extensions = ext;
    // Each extension gets its own pass, so "map,txt" lists all map files before the txt files. An
    // empty list of extensions finds nothing.
    while (!extensions.empty()) {
        const std::string one = GetnextEx(extensions, ',');
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir, error)) {
            const std::string name = entry.path().filename().string();
            // A "*" must also find names without a dot, which the pattern with "." before the
            // extension would miss.
            const bool any = one == "*" && matches(prefix, name);
            if (isListedFile(entry) && (any || matches(prefix + "." + one, name)))
                items.add(shortformat ? name : dir + name);
        }
    }
    return !items.empty();
}

bool Tos::FileList(const std::string& dir, const std::string& ext, TStringList& items) const {
    return FileListEx(dir, "*", ext, items, false);
}

bool Tos::ShortFileList(const std::string& dir, const std::string& ext, TStringList& items) const {
    return FileListEx(dir, "*", ext, items, true);
}

bool Tos::FileListWithSubdirs(const std::string& dir, const std::string& prefix, const std::string& ext,
                              TStringList& items) const {
    FileListEx(dir, prefix.empty() ? "*" : prefix, ext.empty() ? "*" : ext, items, false);
    TStringList folders, below;
    SubDirList(dir, folders);
    for (int i = 0; i < folders.count(); ++i) {
        // The call clears below before filling it, so one list serves all the folders. Their
        // results are appended after the files of dir itself.
        FileListWithSubdirs(folders[i], prefix, ext, below);
        for (int k = 0; k < below.count(); ++k) items.add(below[k]);
    }
    return !items.empty();
}

bool Tos::SubDirList(const std::string& dir, TStringList& items) const { return doSubDir(dir, items, true); }

bool Tos::SubDirListShort(const std::string& dir, TStringList& items) const { return doSubDir(dir, items, false); }

bool Tos::doSubDir(std::string dir, TStringList& items, bool longname) const {
    items.clear();
    appendBackslash(dir);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // Folders whose names start with a dot are left out, and with them all that
        // FileListWithSubdirs would find below.
        if (entry.is_directory(error) && name.front() != '.') items.add(longname ? dir + name : name);
    }
    return !items.empty();
}

std::string Tos::getTempDir() {
    if (ftempfiledir.empty()) ftempfiledir = privateTempFolder(fapp);
    // Done on every call, so that a folder removed during the run is made again.
    MakeDirectory(ftempfiledir);
    return ftempfiledir;
}

// The name is claimed: made as an empty file of this user's alone, never over another file
// or through a link, so that no other process or instance takes it meanwhile.
std::string Tos::tempfilename(const std::string& ext) {
    const std::string dir = getTempDir();
    const std::string ending = ext.empty() ? "tmp" : ext;
    for (int n = 1;; ++n) {
        const std::string name = dir + std::to_string(sessionID) + "-" + std::to_string(n) + "." + ending;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        // Only a name already taken leads to the next number. Any other error returns the name
        // unclaimed, since trying further numbers would never end.
        if (fd >= 0 || errno != EEXIST) return name;
    }
}

std::string Tos::autofilename(const std::string& dir, const std::string& prefix, const std::string& ext) const {
    MakeDirectory(dir);
    const std::string ending = ext.empty() ? "tmp" : ext;
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        // The folder is joined as it stands, so dir must end in a separator. The file is not made
        // here: until the caller does so, the next call gives the same name.
        const std::string name = dir + (prefix.empty() ? number : prefix + "-" + number) + "." + ending;
        if (!FileExists(name)) return name;
    }
}

std::string Tos::autofilename(const std::string& dir, const std::string& ext) const { return autofilename(dir, "", ext); }

void Tos::clearTempDir() {
    // If no temporary folder was used there is nothing to clear, and none is made for it. The
    // folder itself stays.
    if (!ftempfiledir.empty()) clearDirectory(getTempDir(), false);
}

std::string Tos::detoken(std::string rootdir, const std::string& path) const {
    if (rootdir.empty()) return path;
    // With the root "/maps/world", "<root>sub\a.map" becomes "/maps/world/sub/a.map", and the same
    // after "<root parent>" becomes "/maps/sub/a.map".
    if (startsWith(path, "<root>")) {
        appendBackslash(rootdir);
        return rootdir + slashes(path.substr(6));
    }
    if (startsWith(path, "<root parent>")) return parentFolder(rootdir) + slashes(path.substr(13));
    if (startsWith(path, "<mydocs>")) return plat::documentsDir() + slashes(path.substr(8));
    return path;
}

std::string Tos::enToken(std::string rootdir, const std::string& path) const {
    if (doNotEntoken) return path;
    if (entokenPath == "<other>" && !entokenDir.empty()) rootdir = entokenDir;
    // A fixed path set here replaces whatever folder the file is in. A path ending in a separator
    // has no file name to add and becomes the fixed path alone.
    if (!entokenPath.empty() && entokenPath != "<other>") {
        if (path.empty()) return {};
        return isSeparator(path.back()) ? entokenPath : entokenPath + ExtractFileName(path);
    }
    if (rootdir.empty()) return path;
    appendBackslash(rootdir);
    // The root is tried before its parent, because whatever lies under the root lies under the
    // parent too. Its closing separator keeps "/maps/world2" from passing as part of
    // "/maps/world".
    if (startsWith(path, rootdir)) return "<root>" + path.substr(rootdir.size());
    const std::string parent = parentFolder(rootdir);
    if (startsWith(path, parent)) return "<root parent>" + path.substr(parent.size());
    if (entokenPath == "<other>") return "<root>other/" + ExtractFileName(path);
    const std::string docs = plat::documentsDir();
    if (startsWith(path, docs)) return "<mydocs>" + path.substr(docs.size());
    return path;
}

bool Tos::checkpath(const std::string& refname, std::string& filename) {
    const auto resolved = [&](const std::string& folder, std::size_t tokenLength) {
        // The name is rewritten whether or not the file exists, so a caller sees the resolved path
        // even when the answer is false.
        filename = folder + slashes(filename.substr(tokenLength));
        return FileExists(filename);
    };
    if (startsWith(filename, "<path>")) return resolved(refname.empty() ? "" : ExtractFilePath(refname), 6);
    if (startsWith(filename, "<my data>")) {
        // Worked out on first use and then kept. checkPathReverse reads the same field but cannot
        // fill it.
        if (defaultDataDir.empty()) defaultDataDir = plat::documentsDir() + wd("general", "My Maps") + "/";
        return resolved(defaultDataDir, 9);
    }
    if (startsWith(filename, "<root>")) return resolved(fbasedir, 6);
    if (startsWith(filename, "<root parent>")) return resolved(parentdir, 13);
    if (FileExists(filename)) return true;
    // A name without a token is tried as it stands, then below the base folder, and is changed
    // only when it is found there.
    if (!FileExists(fbasedir + filename)) return false;
    filename = fbasedir + filename;
    return true;
}

std::string Tos::checkPathReverse(const std::string& refname, const std::string& filename) const {
    const std::string lower = lowerAscii(filename);
    // Case is ignored in the comparison only; the result is cut from the name as given. Empty
    // folders are ruled out because they would match every name.
    const auto under = [&](const std::string& folder) { return !folder.empty() && startsWith(lower, lowerAscii(folder)); };
    const std::string refFolder = refname.empty() ? "" : ExtractFilePath(refname);
    // The folder of the referring file comes first, so files kept together still find each other
    // after being moved together.
    if (under(refFolder)) return "<path>" + filename.substr(refFolder.size());
    if (under(defaultDataDir)) return "<my data>" + filename.substr(defaultDataDir.size());
    if (under(fbasedir)) return "<root>" + filename.substr(fbasedir.size());
    if (under(parentdir)) return "<root parent>" + filename.substr(parentdir.size());
    return filename;
}
