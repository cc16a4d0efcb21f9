#include "imaging/ColorKey.h"

#include <cstddef>

void StepOffColorKey(PixelBuffer& buffer, std::uint32_t key)
{
    const std::size_t count = static_cast<std::size_t>(buffer.width) * static_cast<std::size_t>(buffer.height);
    for (std::size_t i = 0; i < count; ++i) {
        if (ColorOf(buffer.words[i]) == key)
            buffer.words[i] ^= 1;
    }
}
