// Launching programs, the desktop's programs for files, shortcuts, special folders and the
// help topic of Tos.
#include <filesystem>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "platform/event_loop.h"
#include "platform/process.h"
#include "platform/system.h"

namespace {

constexpr std::uint32_t kMenuGap = 200;

}  // namespace

std::string Tos::GetAssociation(const std::string& FileName) const {
    return plat::defaultProgramFor(FileName.find('.') != std::string::npos ? FileName : "file." + FileName);
}

bool Tos::ExecAndWait(const std::string& ExecuteFile, const std::string& ParamString) const {
    return plat::runProgramAndWait(ExecuteFile, plat::splitCommandLine(ParamString));
}

void Tos::Launch(const std::string& exeName, const std::string& commandLine, bool hidden) const {
    plat::startProgram(exeName, plat::splitCommandLine(commandLine), "", hidden);
}

void Tos::ReStart(const std::string& commandLine) const {
    plat::startProgram(plat::programFile(), plat::splitCommandLine(commandLine), "", false);
    plat::quitApplication();
}

bool Tos::RegisterOCX(const std::string&) const { return false; }  // no component registry on Linux

void Tos::setTopic(const std::string& value) {
    ftopic = value;
    if (onHelpTopic) onHelpTopic(this);
}

std::string Tos::LocationOf(int code) const { return plat::specialFolder(code); }

// Shortcuts are desktop entries: the target is the program of the Exec line, or a link's URL.
std::string Tos::GetShortcutTarget(const std::string& LinkFileName) const {
    std::error_code error;
    if (std::filesystem::is_symlink(LinkFileName, error))
        return std::filesystem::read_symlink(LinkFileName, error).string();
    TStringList lines;
    lines.setText(ReadTextFile(LinkFileName));
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("URL=", 0) == 0) return line.substr(4);
        if (line.rfind("Exec=", 0) == 0) {
            const std::vector<std::string> words = plat::splitCommandLine(line.substr(5));
            return words.empty() ? std::string() : words.front();
        }
    }
    return {};
}

void Tos::MakeShortcut(const std::string& LinkFileName, const std::string& target, const std::string& params) const {
    std::string exec = "\"" + target + "\"";
    if (!params.empty()) exec += " " + params;
    WriteTextFile(LinkFileName, "[Desktop Entry]\nType=Application\nName=" + ExtractFilePrefix(target) +
                                    "\nExec=" + exec + "\nPath=" + ExtractFilePath(target) + "\n");
}

bool Tos::checkmenu() {
    const std::uint32_t now = tickCount();
    const bool answer = now - menuTickcount > kMenuGap;
    menuTickcount = now;
    return answer;
}

// The services of the service manager (systemd), by their descriptions.
// There is no service manager of that kind on Linux: the list stays as it is.
bool Tos::windowsServices(TStringList&) const { return false; }

