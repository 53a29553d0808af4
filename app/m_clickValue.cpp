/*
 * Turns the text of a click value into something the caller can act on, without starting or
 * opening it here. Each parser takes the value and, where paths matter, the project folder, and
 * answers with a plain struct or a bool, so the caller decides what follows. Paths get their
 * tokens resolved before the disk is asked about them. The consent object is the one piece with
 * state: a set of project and program pairs, held in memory, that grows by one for each new yes.
 */
#include "app/m_clickValue.h"

#include <algorithm>
#include <filesystem>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "platform/process.h"

namespace {

constexpr int kProjectFileType = 17;

std::string resolved(const std::string& path, const std::string& projectDir) {
    return os ? os->detoken(projectDir, path) : path;
}

bool endsInSeparator(const std::string& path) { return !path.empty() && (path.back() == '/' || path.back() == '\\'); }

bool isExecutableFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    using std::filesystem::perms;
    return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string word(const char* group, const char* term) { return os ? os->wd(group, term) : std::string(term); }

}  // namespace

TlaunchCommand parseLaunchValue(const std::string& value, const std::string& projectDir) {
    TlaunchCommand command;
    // In the value "ab" -v the second quote is at 3: the program is the 2 characters from 1, and
    // the rest from 4 goes to the splitter. Without a second quote the whole rest of the value is
    // the program.
    if (!value.empty() && value.front() == '"') {
        const std::size_t close = value.find('"', 1);
        command.program = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (close != std::string::npos) command.arguments = plat::splitCommandLine(value.substr(close + 1));
    } else {
        command.program = value;
    }
    if (!command.program.empty()) command.program = resolved(command.program, projectDir);
    return command;
}

bool isOpenableAddress(const std::string& value) {
    const std::string lower = lowerAscii(value);
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        const std::string start(scheme);
        // Strictly longer, so a bare "mailto:" is refused.
        if (lower.size() > start.size() && lower.compare(0, start.size(), start) == 0) return true;
    }
    return false;
}

TlinkedFile linkedFileOf(const std::string& value, const std::string& projectDir) {
    std::string bare = value;
    bare.erase(std::remove_if(bare.begin(), bare.end(), [](char c) { return c == '"' || c == '\''; }), bare.end());
    TlinkedFile linked;
    if (bare.empty()) return linked;
    linked.path = resolved(bare, projectDir);
    // The ending decides before the disk is asked, so a folder is answered even when it does not
    // exist.
    if (endsInSeparator(linked.path)) {
        std::replace(linked.path.begin(), linked.path.end(), '\\', '/');
        linked.kind = TlinkedKind::folder;
    } else if (!exists(linked.path)) {
        linked.kind = TlinkedKind::missing;
    } else if (os && os->getFileType(linked.path) == kProjectFileType) {
        linked.kind = TlinkedKind::project;
    } else if (isExecutableFile(linked.path)) {
        linked.kind = TlinkedKind::program;
    } else {
        linked.kind = TlinkedKind::document;
    }
    return linked;
}

bool TlaunchConsent::agreed(const std::string& project, const std::string& program) const {
    return agreed_.count({project, program}) > 0;
}

bool TlaunchConsent::ask(const std::string& project, const std::string& program) {
    if (agreed(project, program)) return true;
    const std::string question = word("data", "This map's click action starts a program. Run it?") + "\r" + program;
    // A refusal is not kept, so the next click asks again.
    if (!reportQuestion(question)) return false;
    agreed_.insert({project, program});
    return true;
}
