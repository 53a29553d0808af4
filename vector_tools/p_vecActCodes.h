#pragma once
// The utility codes of the vector actions: one row per code with the dialog it opens, the
// argument handed to it and the dialog caption, or the small file action the dispatcher runs
// itself; and the makers of the dialogs, which the dialogs' units register by class name.
//
// Rules:
// - A row's caption is a term of the interface-text group "actions"; empty leaves the
//   dialog's own caption.
// - A code without a row, and a row whose dialog has no maker registered yet, shows its
//   number in the program's message box and does nothing else.
// - The dialog rows use no state of the dispatcher, so codes that reach display without
//   the utilities manager (3006, 3008, 3009) open like the others.
#include <functional>
#include <string>

// What the dispatcher does for a code itself.
enum class TvecFileAction { none, makeIndex, toggleReadOnly, resetLabels };

struct TvecActionRow {
    int code;
    const char* dialog;   // the class of the dialog opened; empty for a file action
    int argument;         // handed to the dialog's maker (option, object type or the code)
    const char* caption;  // the dialog caption's term; empty: none set
    TvecFileAction action;
};

// The row of the code; none for a code without one.
const TvecActionRow* vecActionRow(int code);

// A dialog's maker: creates the dialog with the argument, sets the caption when not empty
// and shows it.
using TvecDialogMaker = std::function<void(int argument, const std::string& caption)>;
// Registers (or, with an empty maker, removes) the maker of a dialog class.
void registerVecDialog(const std::string& dialog, TvecDialogMaker maker);
// Whether a maker of the dialog class is registered.
bool vecDialogRegistered(const std::string& dialog);
// Whether display opens something for the code: a file action, or a dialog whose maker is
// registered.
bool vecActionOpens(int code);
// Runs the maker of the dialog class with the argument; false when none is registered.
bool makeVecDialog(const std::string& dialog, int argument);
