#pragma once

#include "imaging/PixelBuffer.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

// The most pixels a picture may have: their words then take 1 GiB, and every byte count
// stays far from overflowing.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

// Why a picture could not be read or written, in one line.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture read from a file, one word 0x00RRGGBB per pixel; it owns its words.
struct Picture {
    std::unique_ptr<std::uint32_t[]> words;
    std::int32_t width = 0;
    std::int32_t height = 0;

    PixelBuffer Pixels() { return {words.get(), width, height}; }
};

// Throws PictureError, naming the size and the limit, when width × height is over `maxPixels`.
void CheckPixelCount(std::uint32_t width, std::uint32_t height, std::uint64_t maxPixels);

// Words for a picture whose size CheckPixelCount has let through, not yet filled.
Picture AllocatePicture(std::uint32_t width, std::uint32_t height);
