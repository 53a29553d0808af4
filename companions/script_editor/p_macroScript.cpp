/*
 * Turns the memo's text into lines and hands them to the macro sender through a temporary file,
 * while loading and saving go straight to os. runScript rebuilds its text from scriptLines, so \r,
 * \n and \r\n all reach the sender as \n. The os object must exist before a script is read,
 * written or run.
 */
#include "companions/script_editor/p_macroScript.h"

#include <filesystem>

#include "foundation/i_base_os.h"
#include "platform/process.h"

std::vector<std::string> scriptLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // At the end of the text, compare sees an empty rest; start passes the size and the loop
        // ends.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string scriptFileName(const std::string& chosen) {
    return std::filesystem::path(chosen).extension().empty() ? chosen + ".Qvscript" : chosen;
}

std::string loadScript(const std::string& file) { return os->ReadTextFile(file); }

bool saveScript(const std::string& file, const std::string& text) { return os->WriteTextFile(file, text); }

bool runScript(const std::string& text) {
    const std::vector<std::string> lines = scriptLines(text);
    if (lines.empty()) return true;
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    const std::string file = os->tempfilename("txt");
    const bool started = os->WriteTextFile(file, body) &&
                         plat::startProgramThen(os->basedir() + "QVmacro4", {file}, [file] { os->deletefile(file); });
    if (!started) os->deletefile(file);
    return started;
}
