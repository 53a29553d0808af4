#pragma once
// The live layer's drawing as the project file embeds it (the "data" key of "[live]"): the
// drawing-file image of the layer, objects no longer selected or edited and its own style
// set in its settings, as two upper-case hexadecimal digits a byte. Read back strictly: odd
// or non-hexadecimal text, or bytes that are no drawing, leave the layer empty. The rest
// of "[live]", its link sections and its rules are Tproject's (p_projectLive.cpp).
#include <string>

class Tlivelayer;

// The hexadecimal image; empty for an image of 32 bytes or less (no objects).
std::string liveImageHex(Tlivelayer& live);
// Replaces the layer's objects by those of the image; false, the layer emptied, when the
// text is no image of a drawing.
bool loadLiveImage(Tlivelayer& live, const std::string& hex);
