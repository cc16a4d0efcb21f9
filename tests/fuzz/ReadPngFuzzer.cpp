// Arbitrary bytes into the PNG reader: it must refuse or read them without fault, and a
// picture it reads must come back unchanged through the writer.
#include "tools/png/PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// A header may promise any size; a small limit keeps each input cheap to decode.
constexpr std::uint64_t kMaxFuzzPixels = std::uint64_t{1} << 16;

std::optional<Picture> TryReadPng(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file)
        std::abort();
    std::optional<Picture> image;
    try {
        image = ReadPng(file, kMaxFuzzPixels);
    } catch (const PictureError&) {
    }
    std::fclose(file);
    return image;
}

// libpng is not instrumented, so the fuzzer cannot learn CRCs: nearly every mutation of a
// header or of pixel data would stop at a CRC error. A copy with every whole chunk's CRC
// made right lets those mutations reach the decoding.
std::vector<std::uint8_t> WithCrcsMadeRight(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> png(data, data + size);
    std::size_t offset = 8;  // the signature
    while (offset + 12 <= png.size()) {
        const std::uint32_t length = std::uint32_t{png[offset]} << 24 | std::uint32_t{png[offset + 1]} << 16 |
                                     std::uint32_t{png[offset + 2]} << 8 | png[offset + 3];
        if (length > png.size() - offset - 12)
            break;
        const auto crc = static_cast<std::uint32_t>(crc32(0, &png[offset + 4], length + 4));
        for (int i = 0; i < 4; ++i)
            png[offset + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        offset += 12 + length;
    }
    return png;
}

void CheckRoundTrip(const std::uint8_t* data, std::size_t size)
{
    std::optional<Picture> image = TryReadPng(data, size);
    if (!image)
        return;

    char* written = nullptr;
    std::size_t writtenSize = 0;
    std::FILE* memory = open_memstream(&written, &writtenSize);
    WritePng(memory, image->Pixels());
    std::fclose(memory);

    const std::optional<Picture> again =
        TryReadPng(reinterpret_cast<const std::uint8_t*>(written), writtenSize);
    const std::size_t bytes = std::size_t(image->width) * image->height * sizeof(std::uint32_t);
    if (!again || again->width != image->width || again->height != image->height ||
        std::memcmp(again->words.get(), image->words.get(), bytes) != 0)
        std::abort();
    std::free(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckRoundTrip(data, size);
    const std::vector<std::uint8_t> mended = WithCrcsMadeRight(data, size);
    if (!std::equal(mended.begin(), mended.end(), data))
        CheckRoundTrip(mended.data(), mended.size());
    return 0;
}
