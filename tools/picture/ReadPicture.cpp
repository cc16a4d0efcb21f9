#include "tools/picture/ReadPicture.h"

#include "tools/jpeg/JpegImage.h"
#include "tools/png/PngImage.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr int kPngFirstByte = 0x89;
constexpr int kJpegFirstByte = 0xFF;

}  // namespace

Picture ReadPicture(std::FILE* file, std::uint64_t maxPixels)
{
    // One byte tells them apart, and one byte is what a stream can always take back.
    const int first = std::getc(file);
    if (first == EOF && std::ferror(file))
        throw PictureError(std::string("cannot read: ") + std::strerror(errno));
    if (first == kPngFirstByte || first == kJpegFirstByte)
        std::ungetc(first, file);
    if (first == kPngFirstByte)
        return ReadPng(file, maxPixels);
    if (first == kJpegFirstByte)
        return ReadJpeg(file, maxPixels);
    throw PictureError("not a PNG or JPEG file");
}
