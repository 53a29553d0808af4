#pragma once
// A layer for each test, with shapes to fill it.
#include <initializer_list>

#include "vector/i_Dra_layer.h"
#include "vector_fixture.h"

class LayerTest : public VectorTest {
protected:
    TgobArray layer;
    Tgob& item(int index) { return *layer.getItem(index); }
    // The objects' uid fields, then their index fields, in array order.
    std::vector<std::uint32_t> uids() const {
        std::vector<std::uint32_t> result;
        for (int i = 0; i < layer.getcount(); ++i) result.push_back(layer.getItem(i)->uid);
        return result;
    }
    std::vector<std::uint32_t> indexes() const {
        std::vector<std::uint32_t> result;
        for (int i = 0; i < layer.getcount(); ++i) result.push_back(layer.getItem(i)->index);
        return result;
    }
};

// A closed clockwise square (y up).
inline Txyvalues square(double x, double y, double size) {
    return {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}};
}
