#pragma once
// How model libraries tell the user of an error, a warning or a question without showing
// anything themselves, in the system's own words. The desktop part of os connects the
// reporter to the message boxes; tests connect a recorder. Reports made on another thread
// than the interface thread wait for it in a queue (deliverReports; the worker-thread job
// calls it every round).
#include <initializer_list>
#include <functional>
#include <string>

#include "foundation/i_base_types.h"

enum class TreportKind {
    error,     // the program's error box
    warning,   // the program's own message box
    notice,    // the system's message box
    question,  // the system's yes/no box
    sound,     // the warning sound, no text
    caption    // a trace in the main window's caption
};

struct Treport {
    TreportKind kind = TreportKind::error;
    std::string text;
    bool operator==(const Treport&) const = default;
};

// Shows a report; the answer is true for yes to a question, and not used otherwise.
using Treporter = std::function<bool(const Treport& report)>;

// Sets the reporter of the run and returns the one it replaces; the thread that sets it is
// the interface thread. Without a reporter, texts go to the log and questions are answered no.
Treporter setReporter(Treporter reporter);

// Reports; true only for a question answered yes.
bool report(TreportKind kind, const std::string& text = "");
void reportError(const std::string& text);
// "<class> <text>", as the error box of an object gives it.
void reportError(const TObject& sender, const std::string& text);
void reportWarning(const std::string& text);
void reportNotice(const std::string& text);
bool reportQuestion(const std::string& text);
void reportSound();
void reportCaption(const std::string& text);
// The numbers one a line, each with the decimals it needs (at most 10), under the title
// when there is one.
std::string numbersText(const std::string& title, std::initializer_list<double> numbers);

// Hands the reports that other threads queued to the reporter; on the interface thread.
void deliverReports();
