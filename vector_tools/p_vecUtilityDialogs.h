#pragma once
// The object utilities' dialogs registered with the dispatcher at once: transform and
// calibrate, resample, one style, sort, conversions, inherit and the text lists.
void registerObjectUtilityDialogs();
