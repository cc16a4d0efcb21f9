#include "tools/picture/Picture.h"

#include <string>

void CheckPixelCount(std::uint32_t width, std::uint32_t height, std::uint64_t maxPixels)
{
    // Both sides fit in 32 bits, so the product cannot overflow 64.
    if (std::uint64_t{width} * height > maxPixels)
        throw PictureError("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is larger than the limit of " + std::to_string(maxPixels) + " pixels");
}

Picture AllocatePicture(std::uint32_t width, std::uint32_t height)
{
    Picture picture;
    picture.words = std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t{width} * height);
    picture.width = static_cast<std::int32_t>(width);
    picture.height = static_cast<std::int32_t>(height);
    return picture;
}
