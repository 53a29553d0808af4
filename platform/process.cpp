/*
 * Starts other programs through QProcess, always from a program path and an argument list, and
 * finds the desktop's default program for a file name or MIME type. The start functions that have
 * a matching ShellRequest kind first offer the request to one process-wide hook, and its answer
 * then replaces the real start; runProgramForOutput starts its program regardless of the hook.
 * Finding a default program is a chain: file name to MIME type, MIME type to desktop file by
 * running xdg-mime, desktop file to the program of its Exec line. An empty string from a step ends
 * the chain with an empty result. Sounds are played by running an installed command-line player
 * and waiting for it.
 */
#include "platform/process.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/event_loop.h"
#include "platform/qt_strings.h"

namespace plat {

namespace {

// The hook lives in a function-local static, so it is constructed on first use and is ready even
// for callers that run during static initialisation.
ShellHook& hook() {
    static ShellHook current;
    return current;
}

// A program started and waited for that still runs when the application ends runs on; its
// process object is freed when it finishes.
void letRunOn(QProcess* process) {
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

}  // namespace

ShellHook setShellHook(ShellHook next) {
    ShellHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

// The reference is to the stored hook itself, so one that is kept shows later replacements too.
const ShellHook& shellHook() { return hook(); }

std::string programFile() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDir, bool hidden) {
    if (hook()) return hook()({ShellRequest::Kind::Start, program, arguments, workingDir, hidden});
    // A detached program is independent of this process, and no QProcess object is left to free.
    return QProcess::startDetached(QString::fromStdString(program), toQStringList(arguments), QString::fromStdString(workingDir));
}

bool startProgramThen(const std::string& program, const std::vector<std::string>& arguments,
                      std::function<void()> ended) {
    if (hook()) {
        // With a hook set, ended runs before this function returns, not later from the event loop.
        if (!hook()({ShellRequest::Kind::Start, program, arguments, {}, true})) return false;
        if (ended) ended();
        return true;
    }
    // The object must outlive this call to report the end, so it is on the heap with the
    // application object as its parent.
    auto* process = new QProcess(QCoreApplication::instance());
    // Output goes to the null device because nobody reads it here; QProcess would otherwise
    // collect it in memory.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, ended = std::move(ended)] {
        if (ended) ended();
        // The object is still emitting its own signal here, so it is freed later from the event
        // loop and not deleted on the spot.
        process->deleteLater();
    });
    process->start(QString::fromStdString(program), toQStringList(arguments));
    if (process->waitForStarted()) return true;
    // A program that failed to start emits no finished signal, so the handler above would never
    // free the object.
    delete process;
    return false;
}

bool runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments) {
    if (hook()) return hook()({ShellRequest::Kind::StartAndWait, program, arguments, {}, true});
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QString::fromStdString(program), toQStringList(arguments));
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    // Each turn handles events and then gives the process up to 10 ms to end, so the wait notices
    // termination soon.
    while (process->state() != QProcess::NotRunning && !terminating()) {
        handleWaitingEvents(10);
        process->waitForFinished(10);
    }
    // Destroying a QProcess kills a program that is still running, so it is deleted directly only
    // once the program has ended.
    if (process->state() == QProcess::NotRunning)
        delete process;
    else
        letRunOn(process);
    // True tells that the program was started; its exit code is not looked at.
    return true;
}

bool runProgramForOutput(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                         int limitMs) {
    QProcess process;
    process.start(QString::fromStdString(program), toQStringList(arguments));
    // On a timeout the local QProcess is destroyed on return, which kills the program; output is
    // then untouched. A program that ends with a failure code has already replaced output when
    // false is returned.
    if (!process.waitForStarted() || !process.waitForFinished(limitMs)) return false;
    output = process.readAllStandardOutput().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::vector<std::string> splitCommandLine(const std::string& line) {
    return fromQStringList(QProcess::splitCommand(QString::fromStdString(line)));
}

std::string findExecutable(const std::string& name) {
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

std::string mimeTypeOfFileName(const std::string& name) {
    // MatchExtension goes by the name alone, so the file need not exist and is not opened.
    return QMimeDatabase().mimeTypeForFile(QString::fromStdString(name), QMimeDatabase::MatchExtension).name().toStdString();
}

namespace {

std::vector<std::string> xdgDirs(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, and empty parts are dropped: "/a::/b" gives two
    // directories.
    const QString text = value && *value ? QString(value) : QString(fallback);
    return fromQStringList(text.split(':', Qt::SkipEmptyParts));
}

std::string homeDir(const char* variable, const char* below) {
    const char* value = std::getenv(variable);
    // Only an absolute path is taken from the variable; otherwise the result lies below HOME, such
    // as "/home/u/.local/share" for a HOME of "/home/u".
    if (value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + below;
}

// The desktop file of the MIME type's default program, as the desktop's own look-up names it;
// empty when there is none.
std::string defaultDesktopFile(const std::string& mime) {
    const std::string lookUp = findExecutable("xdg-mime");
    std::string output;
    if (mime.empty() || lookUp.empty() || !runProgramForOutput(lookUp, {"query", "default", mime}, output)) return {};
    // The look-up's answer ends in a line break, which must not become part of the file name.
    return QString::fromStdString(output).trimmed().toStdString();
}

// The program of a desktop file's Exec line, found on the search path.
std::string programOfDesktopFile(const std::string& name) {
    // The user's own directory is searched first, so a desktop file there wins over a system one
    // of the same name.
    std::vector<std::string> dirs = {homeDir("XDG_DATA_HOME", "/.local/share")};
    for (const std::string& dir : xdgDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) dirs.push_back(dir);
    for (const std::string& dir : dirs) {
        QFile file(QString::fromStdString(dir + "/applications/" + name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (!line.startsWith("Exec=")) continue;
            // The 5 characters of "Exec=" are cut off and only the first word is kept, so
            // "Exec=viewer %U" gives "viewer" without its placeholder. The first Exec line met
            // decides; a file without one leaves the search to the next directory.
            const QStringList words = QProcess::splitCommand(line.mid(5));
            if (words.isEmpty()) return {};
            const std::string program = words.first().toStdString();
            return program.front() == '/' ? program : findExecutable(program);
        }
    }
    return {};
}

}  // namespace

std::string defaultProgramFor(const std::string& fileName) { return defaultProgramForMimeType(mimeTypeOfFileName(fileName)); }

std::string defaultProgramForMimeType(const std::string& mime) {
    const std::string desktop = defaultDesktopFile(mime);
    return desktop.empty() ? std::string() : programOfDesktopFile(desktop);
}

// The players that play at a volume come first; aplay, the last resort, plays at full volume.
bool playSoundFile(const std::string& path, int percent) {
    const int clamped = std::clamp(percent, 0, 100);
    // Multiplying before dividing keeps the integer result exact enough: 50 percent gives 65536 *
    // 50 / 100 = 32768, while 50 / 100 first would give 0.
    if (const std::string pulse = findExecutable("paplay"); !pulse.empty())
        return runProgramAndWait(pulse, {"--volume=" + std::to_string(65536 * clamped / 100), path});
    // This player takes a fraction, 0.5 for 50 percent; QString::number writes it with a point
    // whatever the locale.
    if (const std::string pipewire = findExecutable("pw-play"); !pipewire.empty())
        return runProgramAndWait(pipewire, {"--volume=" + QString::number(clamped / 100.0).toStdString(), path});
    if (const std::string alsa = findExecutable("aplay"); !alsa.empty()) return runProgramAndWait(alsa, {"-q", path});
    return false;
}

}  // namespace plat
