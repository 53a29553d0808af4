#pragma once
// The live layer's drawing as the project file embeds it (the "data" key of "[live]"): the
// drawing-file image of the layer, objects no longer selected or edited and its own style
// set in its settings, as two upper-case hexadecimal digits a byte. Read back strictly: odd
// or non-hexadecimal text, or bytes that are no drawing, leave the layer empty. The rest
// of "[live]", its link sections and its rules are Tproject's (p_projectLive.cpp).
#include <string>

class Tlivelayer;

// "data=" and the hexadecimal image; empty for an image of 32 bytes or less, and for a
// layer without objects whose styles are not its own (an image of nothing but settings).
std::string liveImageLine(Tlivelayer& live);
// Replaces the layer's objects by those of the image. False, with why, when the text is no
// image of a drawing (the layer then empty) or a damaged one (the part read stays); the
// drawing reader's own reports go into why, to be told once.
bool loadLiveImage(Tlivelayer& live, const std::string& hex, std::string& why);
