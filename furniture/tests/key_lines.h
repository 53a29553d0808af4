#pragma once
// Key lists made from and turned into plain vectors of lines, for the tests of furniture items.
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

inline TStringList lines(std::initializer_list<const char*> items) {
    TStringList list;
    for (const char* item : items) list.add(item);
    return list;
}

inline std::vector<std::string> texts(const TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list[i]);
    return out;
}
