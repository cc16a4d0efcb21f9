#pragma once

#include "tools/picture/Picture.h"

#include <cstdio>

// Reads a whole JPEG from `file` with libjpeg: baseline or progressive, gray or colour
// (YCbCr or RGB), turned into words 0x00RRGGBB. Throws PictureError when the file is not a
// JPEG, is cut short or corrupt (libjpeg's warnings count as corruption), holds CMYK
// colours, or holds more than `maxPixels` pixels (checked before any pixel memory is taken).
Picture ReadJpeg(std::FILE* file, std::uint64_t maxPixels = kMaxPixels);
