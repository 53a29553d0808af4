/*
 * Names each editing sound, joins the name and volume into one text and passes it to report.
 */
#include "editing/e_sounds.h"

#include "foundation/i_base_report.h"

namespace {

const char* soundName(TeditSound sound) {
    switch (sound) {
        case TeditSound::snap: return "sound_snap";
        case TeditSound::del: return "sound_delete";
        case TeditSound::minibeep: return "sound_minibeep";
    }
    // Reached only by values cast from outside the three enumerators, such as 3.
    return "sound_beep";
}

}  // namespace

std::string editSoundText(TeditSound sound, int percent) {
    return std::string(soundName(sound)) + " " + std::to_string(percent);
}

void editSound(TeditSound sound, int percent) { report(TreportKind::sound, editSoundText(sound, percent)); }

void editBeep() { reportSound(); }
