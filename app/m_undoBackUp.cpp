/*
 * Keeps undo as a stack of numbered drawing files with cnt as its top: an edit pushes copy cnt +
 * 1, and undo reads the top copy back, deletes it and lowers cnt. Files and counter must move
 * together, or undo would look for the wrong number. The views form a separate stack in memory,
 * last in, first out.
 */
#include "app/m_undoBackUp.h"

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/date_time.h"
#include "platform/time_zone.h"
#include "vector/i_Dra_layer.h"

namespace {

// The local time to the millisecond: the date manager's clock keeps whole seconds, which
// would let one copy stand for every edit of a second.
TDateTime localTimeToTheMillisecond() {
    const plat::SystemTime utc = plat::systemTimeNow();
    plat::SystemTime local;
    if (!plat::utcToLocalTime(utc, local)) local = utc;
    TDateTime now = 0;
    plat::tryEncodeDateTime(local.year, local.month, local.day, local.hour, local.minute, local.second,
                            local.milliseconds, now);
    return now;
}

}  // namespace

TundoBackUp::TundoBackUp() : dir(os->getTempDir() + "backup/") {
    os->MakeDirectory(dir);
    rdra.withPercent = false;
    wdra.withPercent = false;
}

std::string TundoBackUp::copyName(int number) const { return dir + std::to_string(number) + ".g"; }

bool TundoBackUp::tooSoon(TDateTime now) const {
    // TDateTime counts days, so 1440 turns the difference into minutes: 15 seconds give 0.25,
    // which is too soon for an interval of 0.5.
    const double minutes = (now - dt) * 1440;
    return cnt > 0 && minutes >= 0 && minutes <= interval;
}

void TundoBackUp::doMakeBackup(TObject* sender) {
    auto* layer = dynamic_cast<TgobArray*>(sender);
    if (!layer) return;
    const TDateTime now = localTimeToTheMillisecond();
    if (tooSoon(now)) return;
    TscopedValue<bool> quiet(os->supressPercent, true);
    const std::string name = copyName(cnt + 1);
    if (!wdra.write(*layer, name)) {
        setErr("doMakeBackup " + name);
        reportError("The undo copy could not be written: " + name);
        return;
    }
    ++cnt;
    dt = now;
    // With a limit of 100, copy 101 removes 1.g and keeps 2 to 101. After an undo and a new edit
    // the count reaches 101 again with 1.g already gone, hence the existence test.
    if (cnt > undoLimit) {
        const std::string oldest = copyName(cnt - undoLimit);
        if (os->FileExists(oldest)) os->deletefile(oldest);
    }
}

bool TundoBackUp::retreive() {
    if (!g) return false;
    bool read = false;
    const std::string name = copyName(cnt);
    if (cnt > 0 && os->FileExists(name)) {
        TscopedValue<bool> quiet(os->supressPercent, true);
        read = readDraWhole(rdra, *g, name);
        if (read && onRedrawLiveLayer) onRedrawLiveLayer(this);
        if (!read) setErr("retreive " + name);
        os->deletefile(name);
    }
    // Lowered even when the file is missing or damaged, so the next undo reaches the copy before
    // it.
    if (cnt > 0) --cnt;
    return read;
}

void TundoBackUp::addView(const Tview& view) { v.push_back({view.centrex, view.centrey, view.rotation, view.scale()}); }

bool TundoBackUp::restoreView(Tview& view) {
    if (v.empty()) return false;
    const ViewRecLite last = v.back();
    v.pop_back();
    view.centrex = last.centrex;
    view.centrey = last.centrey;
    view.setscale(last.scale);
    view.rotation = last.rotation;
    return true;
}
