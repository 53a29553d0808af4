#pragma once
// The message boxes, the beep and the caption display used while debugging, and the
// reporter that shows the reports of model libraries in these boxes.
#include <initializer_list>
#include <string>

#include "foundation/i_base_report.h"
#include "foundation/i_base_types.h"

// Sets the main form's caption to "<tick count modulo 1000>: <s>".
void appcap(const std::string& s);
void appcap(int i);
// The system message box with one OK button, captioned with the program title.
void winYo(const std::string& s);
// The same with Yes and No; true for Yes.
bool winYesNo(const std::string& s);
// The program's own message box: white text on navy.
void yo(const std::string& s);
// The program's own error box: white text on maroon.
void errmsg(const std::string& s);
void errmsg(const TObject& ob, const std::string& s);
// Plays "sound_beep.wav" of the resource folder when present, else the system beep.
void beep();
// yo of s and the numbers, one a line.
void YoNumbers(const std::string& s, std::initializer_list<double> numbers);
void Numbers(std::initializer_list<double> numbers);

// Shows errors in errmsg's box, warnings in yo's, notices in winYo's, questions in
// winYesNo's, sounds as beep and captions through appcap.
bool showInBoxes(const Treport& report);
