#pragma once
// The built-in rows of the datum table.
#include <span>

// The rows in table order, each "name=definition", those with a MapInfo datum number
// prefixed "(number)".
std::span<const char* const> builtinDatumRows();
