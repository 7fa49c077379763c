// The parameter block a creator fills for a new object; each object class
// reads the fields it needs in its Init.
#pragma once

#include <cstdint>

namespace torivela {

struct SpawnParams {
    int32_t kind = 0;
    int32_t x = 0, y = 0, z = 0;
    int32_t speed = 0;
    int32_t angle = 0;
    int32_t value = 0;
    int32_t style = 0;
    int32_t extra[6] = {};
    int32_t colour = 0; // 16-bit pixel in the low half
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    const void* source = nullptr; // a pack, or a text
    const void* name = nullptr;   // usually a file name
    void* owner = nullptr;        // owning object or flag
};

} // namespace torivela
