#pragma once
// What a layer's click value asks for, read without running anything: the program and
// arguments of a launch (click option 5), whether an address may go to the desktop's opener
// (option 6) and what a linked file names (option 7); and the user's consent to the
// programs a project's click values start (TlaunchConsent).
//
// Rules:
// - A launch value that begins with a double quote names the program up to the next double
//   quote and its arguments after it, cut as a command line; any other value is the program
//   alone. Path tokens ("<root>", "<root parent>", "<mydocs>") are resolved against the
//   project folder; nothing else, "~" and "$" included, is expanded: no shell reads the value.
// - Only http, https and mailto addresses are opened.
// - A linked file loses its quotes and has its tokens resolved; a value ending in a separator
//   names a folder; an existing project file loads, an existing executable file starts, any
//   other existing file opens; a missing one is reported.
// - A program runs only once the user agreed for this project and this program; the answer
//   holds until the program ends.
#include <set>
#include <string>
#include <utility>
#include <vector>

struct TlaunchCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// The program and arguments of a launch value; an empty program when there is none.
TlaunchCommand parseLaunchValue(const std::string& value, const std::string& projectDir);

// True for an http, https or mailto address (the scheme in any case, with something after it).
bool isOpenableAddress(const std::string& value);

enum class TlinkedKind { none, folder, project, program, document, missing };
struct TlinkedFile {
    TlinkedKind kind = TlinkedKind::none;
    std::string path;  // quotes removed, tokens resolved
};
// What the linked-file value names on this machine (none for an empty value).
TlinkedFile linkedFileOf(const std::string& value, const std::string& projectDir);

class TlaunchConsent {
public:
    // True when the program may start for the project: agreed before, or the user agrees now
    // (a question through the reporting seam naming the program).
    bool ask(const std::string& project, const std::string& program);
    bool agreed(const std::string& project, const std::string& program) const;

private:
    std::set<std::pair<std::string, std::string>> agreed_;
};
