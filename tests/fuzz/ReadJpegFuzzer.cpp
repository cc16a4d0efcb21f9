// Arbitrary bytes into the JPEG reader: it must refuse or read them without fault, and a
// picture it reads must have the size its words were made for.
#include "tools/jpeg/JpegImage.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A header may promise any size; a small limit keeps each input cheap to decode.
constexpr std::uint64_t kMaxFuzzPixels = std::uint64_t{1} << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file)
        std::abort();
    try {
        const Picture picture = ReadJpeg(file, kMaxFuzzPixels);
        if (picture.width <= 0 || picture.height <= 0 ||
            std::uint64_t(picture.width) * std::uint64_t(picture.height) > kMaxFuzzPixels)
            std::abort();
        // Reading every word lets the sanitizer see any that lie outside the allocation.
        std::uint32_t fold = 0;
        for (std::size_t i = 0; i < std::size_t(picture.width) * picture.height; ++i)
            fold ^= picture.words[i];
        volatile std::uint32_t sink = fold;
        (void)sink;
    } catch (const PictureError&) {
    }
    std::fclose(file);
    return 0;
}
