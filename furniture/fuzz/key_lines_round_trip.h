#pragma once
// The key lines of a furniture item read and written back: what an item writes it must read
// to the same lines.
#include <string>

#include "foundation/i_base_types.h"
#include "foundation/testing/fuzz_support.h"

template <class Item>
std::string rewritten(const std::string& text) {
    TStringList in, out;
    in.setText(text);
    Item item;
    item.loadfromList(in);
    item.SaveToList(out);
    return out.text();
}

// The item's lines from text, read and written again, are the same lines.
template <class Item>
void checkRoundTrip(const std::string& text, const char* what) {
    const std::string once = rewritten<Item>(text);
    fuzzCheck(rewritten<Item>(once) == once, what);
}
