#pragma once

#include "tools/picture/Picture.h"

#include <cstdio>

// Reads a PNG or a JPEG from `file`, told apart by the file's first byte (the start of its
// signature), never by a name; `file` may be a pipe. Throws PictureError as ReadPng and
// ReadJpeg do, and when the file is neither.
Picture ReadPicture(std::FILE* file, std::uint64_t maxPixels = kMaxPixels);
