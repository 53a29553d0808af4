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

// Sets a value for a scope and restores the value it found, so that guards nest.
template <class T>
class TscopedValue {
public:
    TscopedValue(T& place, T value) : place_(place), saved_(place) { place = value; }
    ~TscopedValue() { place_ = saved_; }
    TscopedValue(const TscopedValue&) = delete;
    TscopedValue& operator=(const TscopedValue&) = delete;

private:
    T& place_;
    T saved_;
};
