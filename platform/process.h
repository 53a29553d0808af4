#pragma once
// Programs: the running one's file, starting others (always with an argument list, never
// through a command shell), waiting for them, and finding the desktop's program for a file.
#include <functional>
#include <string>
#include <vector>

namespace plat {

// What the program asks the shell to do; tests see every request through the hook.
struct ShellRequest {
    enum class Kind { Open, Start, StartAndWait } kind = Kind::Open;
    std::string target;  // the file or address to open, or the program to start
    std::vector<std::string> arguments;
    std::string workingDir;
    bool hidden = false;
};

using ShellHook = std::function<bool(const ShellRequest&)>;
// Sets the hook (an empty one restores the real shell) and returns the previous hook.
ShellHook setShellHook(ShellHook hook);
// The hook in force; empty for the real shell.
const ShellHook& shellHook();

// Full path of the running program file.
std::string programFile();
// Starts a program without waiting; false when it cannot be started.
bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDir, bool hidden);
// Starts a program without waiting; `ended` is called from the event loop once it has ended
// (at once after the hook, when one is set). False, and no call, when it cannot be started.
bool startProgramThen(const std::string& program, const std::vector<std::string>& arguments,
                      std::function<void()> ended);
// Starts a program and waits for it, handling events meanwhile, until it ends or the
// application is terminating (then it runs on); false when it cannot be started.
bool runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments);
// Runs a program to its end and gives what it wrote; false when it could not run, failed or
// ran past the limit.
bool runProgramForOutput(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                         int limitMs = 10000);
// Cuts a command line into arguments, honouring double quotes.
std::vector<std::string> splitCommandLine(const std::string& line);
// The full path of a program found on the search path; empty when none.
std::string findExecutable(const std::string& name);
// The MIME type the desktop gives a file name, such as "image/png".
std::string mimeTypeOfFileName(const std::string& name);
// The full path of the program the desktop opens the file name with; empty when none.
std::string defaultProgramFor(const std::string& fileName);
// The same for a MIME type, such as "application/vnd.google-earth.kml+xml".
std::string defaultProgramForMimeType(const std::string& mime);

// Plays a sound file to its end at percent of the full volume (the system volume is not
// changed; a player without volume control, the last resort, plays at full volume); false
// when no player could play it.
bool playSoundFile(const std::string& path, int percent);

}  // namespace plat
