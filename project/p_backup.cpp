/*
 * Keeps numbered undo copies of a drawing on disk, with cnt both the number of copies and the
 * index of the next one. backUp writes to that index and raises cnt only afterwards; reading
 * accepts indexes below cnt, and getList lists the copies with their ages. The first clear has to
 * come before the first backUp, because cnt starts at 0 and the write would otherwise go to the
 * name of a 0.dra left from an earlier run.
 */
#include "project/p_backup.h"

#include <cmath>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_date.h"
#include "vector/i_Dra_layer.h"

namespace {

// What killed copies left in the folder: their temporaries "N.dra_new". One that a running
// copy holds (of another instance of the same folder) stays.
void sweepKilledCopies(const std::string& folder) {
    TStringList files;
    os->FileList(folder, "dra_new", files);
    for (int i = 0; i < files.count(); ++i) removeStaleTemporary(files[i]);
}

}  // namespace

TbackUp::TbackUp() : fdir(os->getTempDir() + "backup/") {
    os->MakeDirectory(fdir);
    sweepKilledCopies(fdir);
    rdra.withPercent = false;
    wdra.withPercent = false;
    wdra.anystate = true;  // selected and edited objects are part of the state too
}

std::string TbackUp::tempName(int index) const { return fdir + std::to_string(index) + ".dra"; }

bool TbackUp::backUp(TgobArray& g, bool withsound) {
    const std::string name = tempName(cnt);
    // The one writer serves every copy, so an abort left set from an earlier write is cleared
    // first.
    wdra.abort = false;
    sweepKilledCopies(fdir);
    if (!wdra.write(g, name)) {
        setErr("backUp " + name);
        reportError("The undo copy could not be written: " + name);
        return false;
    }
    // Counted before the sound, so an onSound handler already sees the new copy in count().
    ++cnt;
    if (withsound && onSound) onSound(this);
    return true;
}

bool TbackUp::readCopy(TgobArray& g, int index) {
    if (index < 0 || index >= cnt) return false;
    if (readDraWhole(rdra, g, tempName(index))) return true;
    setErr("restore " + tempName(index));
    return false;
}

bool TbackUp::restore(TgobArray& g, int index) {
    if (index < 0 || index >= cnt) return false;
    log("restore " + tempName(index));
    const bool read = readCopy(g, index);
    log("restore end");
    return read;
}

bool TbackUp::retrieve(TgobArray& g, int index) { return readCopy(g, index); }

void TbackUp::clear() {
    if (firstTime) {
        TStringList files;
        os->FileList(fdir, "dra", files);
        // Taking the number of files as the next index relies on names without gaps: 0.dra, 1.dra
        // and 2.dra give 3.
        cnt = files.count();
        firstTime = false;
        return;
    }
    if (supressClear) return;
    // Deleting from the highest number down keeps the remaining names free of gaps if the run is
    // cut short.
    for (int i = cnt - 1; i >= 0; --i) os->deletefile(tempName(i));
    cnt = 0;
}

std::string backUpAge(double minutes, const std::string& secondsWord, const std::string& minutesWord) {
    // 0.5 gives 30 and the seconds word, 2.5 gives 2.5 and the minutes word, 42 gives 42 and the
    // minutes word.
    if (minutes < 1) return Tos::DoubleToStr(minutes * 60, 0, u'.') + " " + secondsWord;
    if (minutes < 10) return Tos::DoubleToStr(minutes, 1, u'.') + " " + minutesWord;
    return Tos::DoubleToStr(minutes, 0, u'.') + " " + minutesWord;
}

bool TbackUp::getList(TStringList& list, int max) {
    list.clear();
    const int lowest = max > 0 ? std::max(cnt - max, 0) : 0;
    dates.assign(static_cast<std::size_t>(cnt) + 1, 0);
    const std::string minutesWord = os->wd("time", "minutes");
    const std::string secondsWord = os->wd("time", "seconds");
    const TDateTime now = dateman->LocalTime();
    for (int i = cnt; i >= lowest; --i) {
        const std::string name = tempName(i);
        if (!os->FileExists(name)) continue;
        const TDateTime when = os->FileLastModified(name);
        dates[static_cast<std::size_t>(i)] = when;
        // File times count in days, so 1440 turns the difference into minutes.
        const std::string age = backUpAge((now - when) * 1440, secondsWord, minutesWord);
        Tos::addListID(&list, age + "  " + dateman->TimeStrDT(when, true), i);
    }
    return cnt > 0;
}
