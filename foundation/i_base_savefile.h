#pragma once
// Whole files saved so that a reader sees the old content or the new, never a part: the
// bytes go to the temporary <file>.saving beside the target, are flushed, and the
// temporary is renamed over the target, keeping its permission bits.
//
// The temporary is made exclusively (never through a link, never over another file) and
// is locked while its save runs. One that a killed save left behind (a regular file of
// this user, unlocked) is removed by the next save of that file; anything else at that
// name is not ours and is left alone, and so is a running save's temporary: the save then
// fails.
#include <string>

// False when the file could not be written; the target is then unchanged.
bool saveFileAtomically(const std::string& filename, const std::string& bytes);
