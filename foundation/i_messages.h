#pragma once
// Names of window messages, for error reports.
#include <string>

// The name the message number has; "unknown message" for any other number.
std::string messageName(int c);
