#pragma once

#include "tools/picture/Picture.h"

#include <cstdio>

// Reads a whole PNG from `file`: any colour type and bit depth, interlaced or not. Gray is
// spread to red, green and blue, 16-bit samples are scaled to 8, alpha and transparency are
// dropped. Throws PictureError when the file is not a PNG, is cut short or corrupt, cannot be
// read, or holds more than `maxPixels` pixels (checked before any pixel memory is taken).
Picture ReadPng(std::FILE* file, std::uint64_t maxPixels = kMaxPixels);

// Writes the picture as an 8-bit RGB PNG, non-interlaced; the fourth byte of each word is
// left out. Throws PictureError when the file cannot be written.
void WritePng(std::FILE* file, const PixelBuffer& pixels);
