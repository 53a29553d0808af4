#pragma once
// The collar of a map box of an older (version 3) project, from the frame lines of its
// section: the frame type picks a plain, a framed or a tinted collar; the corner texts and
// the two grids come from lines of their own.
#include <functional>
#include <string>

class TcollarData;

// A section's value of key, or def when the section lacks it.
using TsectionValue = std::function<std::string(const std::string& key, const std::string& def)>;

// Resets the collar and applies the rules of frame type frameType:
// - 0 to 10: collar type 1;
// - others: with a "frame-border width" (default 2) of 8 or more, collar type 4 in the colour
//   "frame-border colour" (default 65535) tinted "frame-tint" (default 15), fully opaque;
//   otherwise collar type 3;
// - the corner texts from "frame-top left", "frame-top right", "frame-bottom left" and
//   "frame-bottom right";
// - the grid when "frame-grid" is above 0, the latitude/longitude grid when "frame-LL grid"
//   is; with the latter a collar of type 4 becomes type 5.
void applyVersion3Frame(int frameType, const TsectionValue& value, TcollarData& collar);
