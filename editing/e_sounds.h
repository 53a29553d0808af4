#pragma once
// The sounds of editing, played through the reporting seam: a sound report whose text names
// the sound and its volume in percent ("sound_snap 25"); the system beep is a sound report
// without text.
#include <string>

enum class TeditSound { snap = 1, del = 2, minibeep = 5 };

// The report's text for a sound at a volume.
std::string editSoundText(TeditSound sound, int percent);
void editSound(TeditSound sound, int percent);
void editBeep();
