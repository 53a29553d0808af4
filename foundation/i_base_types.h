#pragma once
// Names the foundation uses for the platform's root types.
#include <cstdint>

#include "platform/object.h"
#include "platform/string_list.h"

using TObject = plat::Object;
using TNotifyEvent = plat::NotifyEvent;
using TStringList = plat::StringList;

// A Windows colour value: red in the low byte, then green, then blue; negative is no colour.
using TColor = std::int32_t;

// A moment as days since 30 December 1899, the fraction being the time of day.
using TDateTime = double;
