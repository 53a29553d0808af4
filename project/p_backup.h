#pragma once
// The live layer's undo copies (TbackUp): numbered drawing files "0.dra", "1.dra", ... in
// the folder "backup/" of the session's temporary folder, the newest the highest number.
//
// Rules:
// - backUp writes copy count and counts it only when the file was written whole; a failed
//   write is reported (reportError) and leaves the count.
// - restore and retrieve read a copy into a scratch layer and replace the layer's content
//   only when the copy read whole; otherwise the layer stays as it was and the result is
//   false. Neither deletes a copy.
// - The first clear deletes nothing: it adopts the copies already in the folder (from
//   before a restart) by counting them. Later clears delete every copy, except while
//   supressClear is set (until the main window has finished starting).
// - What killed copies left ("N.dra_new") is swept when a back-up is made and before each
//   copy; a copy being written (by another instance) is locked and stays.
// - The back-up sound is the main window's to play: onSound fires after each copy asked
//   with sound.
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

class TgobArray;

class TbackUp : public TqvObject {
public:
    // The folder made; no copies counted yet.
    TbackUp();

    int count() const { return cnt; }
    const std::string& dir() const { return fdir; }
    // The path of copy index.
    std::string tempName(int index) const;

    bool backUp(TgobArray& g) { return backUp(g, true); }
    bool backUp(TgobArray& g, bool withsound);
    // Copy index into g; false for an index not below count or a copy that did not read whole.
    bool restore(TgobArray& g, int index);
    // The same without the log lines.
    bool retrieve(TgobArray& g, int index);
    void clear();
    // One entry a copy that exists, newest first, at most max of them (0: all); each entry's
    // object is the copy's index, its text the age, the unit, two blanks and the time of
    // day with seconds. True when there are copies.
    bool getList(TStringList& list, int max);

    bool supressClear = true;
    std::vector<TDateTime> dates;  // by getList: entry k the file time of copy k
    TNotifyEvent onSound;          // sender: the back-up

private:
    // Reads copy index into a scratch layer and hands it to g when it read whole.
    bool readCopy(TgobArray& g, int index);

    std::string fdir;
    int cnt = 0;
    bool firstTime = true;
    TreadDra rdra;
    TwriteDra wdra;
};

// The age of a copy as listed: under a minute whole seconds, under ten minutes minutes with
// one decimal, else whole minutes; the number, a blank and the unit's word.
std::string backUpAge(double minutes, const std::string& secondsWord, const std::string& minutesWord);
