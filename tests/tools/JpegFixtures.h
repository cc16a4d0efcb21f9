#pragma once

// Test pictures as JPEG files, and a reader to check them against.

#include "tests/tools/PngFixtures.h"

#include <cstdint>
#include <ostream>
#include <vector>

// How a test picture is stored as a JPEG.
enum class JpegColours { YCbCr, Gray, Rgb, Cmyk };

struct JpegLayout {
    JpegColours colours = JpegColours::YCbCr;
    bool progressive = false;
    int restartRows = 0;     // a restart marker every so many rows of blocks; 0: none
    Bytes exif;              // an APP1 segment's data when not empty
};

// A test picture in one JPEG layout, as a row of a test table.
struct JpegCase {
    const char* name;
    JpegLayout layout;
};

void PrintTo(const JpegCase& picture, std::ostream* os);

// The picture as a JPEG file at quality 90, made by libjpeg. Gray takes the red samples;
// CMYK stores 255 minus each of red, green and blue, and black 0.
Bytes EncodeJpeg(const TestPicture& picture, const JpegLayout& layout);

// The picture as a gray progressive JPEG made by libjpeg, in 512 scans: each sends one bit
// of one of the 64 coefficients. Real encoders write a dozen scans or so.
Bytes EncodeGrayJpegBitByBit(const TestPicture& picture);

// Decodes a JPEG with libjpeg's plainest use, to RGB; words 0x00RRGGBB.
std::vector<std::uint32_t> DecodeJpeg(const Bytes& jpeg, int& width, int& height);

// APP1 data as a camera writes it: "Exif\0\0" and a little TIFF structure holding one text
// tag (the artist), whose value is `text`.
Bytes ExifWithArtist(std::string_view text);
