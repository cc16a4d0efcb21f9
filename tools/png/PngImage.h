#pragma once

#include "imaging/PixelBuffer.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

// The most pixels a picture may have: their words then take 1 GiB, and every byte count
// stays far from overflowing.
constexpr std::uint64_t kMaxPngPixels = std::uint64_t{1} << 28;

// Why a PNG could not be read or written, in one line.
class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture read from a PNG file, one word 0x00RRGGBB per pixel; it owns its words.
struct PngImage {
    std::unique_ptr<std::uint32_t[]> words;
    std::int32_t width = 0;
    std::int32_t height = 0;

    PixelBuffer Pixels() { return {words.get(), width, height}; }
};

// Reads a whole PNG from `file`: any colour type and bit depth, interlaced or not. Gray is
// spread to red, green and blue, 16-bit samples are scaled to 8, alpha and transparency are
// dropped. Throws PngError when the file is not a PNG, is cut short or corrupt, cannot be
// read, or holds more than `maxPixels` pixels (checked before any pixel memory is taken).
PngImage ReadPng(std::FILE* file, std::uint64_t maxPixels = kMaxPngPixels);

// Writes the picture as an 8-bit RGB PNG, non-interlaced; the fourth byte of each word is
// left out. Throws PngError when the file cannot be written.
void WritePng(std::FILE* file, const PixelBuffer& pixels);
