/*
 * Turns test pictures into JPEG files in memory with libjpeg, and decodes such files back to RGB
 * words for comparison. Both encoders end in Encode, which takes its samples from SamplesOf and
 * differs between them by the list of progressive scans it is given. ExifWithArtist builds
 * metadata bytes by hand, which a JpegLayout can carry into the encoded file. An error inside
 * libjpeg ends the whole test program.
 */
#include "tests/tools/JpegFixtures.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg failing inside a fixture is a broken test, not a case under test.
[[noreturn]] void AbortOnJpegError(j_common_ptr info)
{
    // libjpeg requires that error_exit does not return to it, hence the abort after printing.
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    std::fprintf(stderr, "libjpeg failed in a test fixture: %s\n", text);
    std::abort();
}

// Interleaved samples, row by row, with alpha left out. The number pushed per pixel must agree
// with `components` in Encode's table, which computes row starts from it.
Bytes SamplesOf(const TestPicture& picture, JpegColours colours)
{
    Bytes samples;
    for (const Rgba& pixel : picture.pixels) {
        switch (colours) {
        case JpegColours::YCbCr:
        case JpegColours::Rgb:
            samples.insert(samples.end(), {pixel.r, pixel.g, pixel.b});
            break;
        case JpegColours::Gray:
            samples.push_back(pixel.r);
            break;
        case JpegColours::Cmyk:
            samples.insert(samples.end(), {static_cast<std::uint8_t>(255 - pixel.r),
                                           static_cast<std::uint8_t>(255 - pixel.g),
                                           static_cast<std::uint8_t>(255 - pixel.b), 0});
            break;
        }
    }
    return samples;
}

// The picture as EncodeJpeg makes it; a progressive layout follows `scans` when given.
Bytes Encode(const TestPicture& picture, const JpegLayout& layout, const std::vector<jpeg_scan_info>& scans)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it.
    info.err = jpeg_std_error(&errors);
    errors.error_exit = AbortOnJpegError;
    jpeg_create_compress(&info);
    // Starting from null and 0, jpeg_mem_dest allocates the output with malloc and enlarges it as
    // needed.
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &data, &size);

    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    // Indexed by the value of JpegColours, so the rows must stay in the order YCbCr, Gray, Rgb,
    // Cmyk.
    const struct {
        J_COLOR_SPACE in;
        int components;
        J_COLOR_SPACE stored;
    } spaces[] = {{JCS_RGB, 3, JCS_YCbCr}, {JCS_GRAYSCALE, 1, JCS_GRAYSCALE}, {JCS_RGB, 3, JCS_RGB},
                  {JCS_CMYK, 4, JCS_CMYK}};
    const auto& space = spaces[static_cast<int>(layout.colours)];
    info.in_color_space = space.in;
    info.input_components = space.components;
    // The defaults depend on the input colour space set above, and they overwrite the stored
    // colour space, quality and restart interval, so those follow.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, space.stored);
    jpeg_set_quality(&info, 90, TRUE);
    info.restart_in_rows = layout.restartRows;
    if (layout.progressive)
        jpeg_simple_progression(&info);
    // These scans replace the script that jpeg_simple_progression just set. libjpeg keeps the
    // pointer, so the vector must live until compression finishes.
    if (layout.progressive && !scans.empty()) {
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    // An extra marker has to come after jpeg_start_compress and before the first scanline.
    if (!layout.exif.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, layout.exif.data(), static_cast<unsigned>(layout.exif.size()));

    Bytes samples = SamplesOf(picture, layout.colours);
    // jpeg_write_scanlines advances next_scanline. In a picture 23 pixels wide with 3 components,
    // row 2 starts at sample 2 * 23 * 3 = 138.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = samples.data() + std::size_t{info.next_scanline} * picture.width * space.components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The pointer and size are final once jpeg_finish_compress has run. The bytes are copied out
    // because the buffer belongs to malloc.
    const Bytes jpeg(data, data + size);
    std::free(data);
    return jpeg;
}

}  // namespace

void PrintTo(const JpegCase& picture, std::ostream* os)
{
    *os << picture.name;
}

Bytes EncodeJpeg(const TestPicture& picture, const JpegLayout& layout)
{
    return Encode(picture, layout, {});
}

Bytes EncodeGrayJpegBitByBit(const TestPicture& picture)
{
    // Each scan sends one bit of one coefficient: first the top bit (Ah 0, Al 7), then each
    // lower bit as a refinement (Ah = Al + 1). Coefficient 0, the DC, leads every round, as
    // a decoder expects.
    constexpr int kTopBit = 7;
    std::vector<jpeg_scan_info> scans;
    // Coefficient 5, for instance, is sent as {1, {0}, 5, 5, 0, 7} in the first round, as {1, {0},
    // 5, 5, 7, 6} in the second, and with Ah 1, Al 0 in the last.
    for (int bit = kTopBit; bit >= 0; --bit) {
        for (int coefficient = 0; coefficient < DCTSIZE2; ++coefficient)
            scans.push_back({1, {0}, coefficient, coefficient, bit == kTopBit ? 0 : bit + 1, bit});
    }
    return Encode(picture, {JpegColours::Gray, true, 0, {}}, scans);
}

std::vector<std::uint32_t> DecodeJpeg(const Bytes& jpeg, int& width, int& height)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = AbortOnJpegError;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header chooses an output space from the file, so the override must sit between it
    // and jpeg_start_decompress. Gray files then come out with three equal samples per pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    Bytes samples(std::size_t(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = samples.data() + std::size_t{info.output_scanline} * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i + 2 < samples.size(); i += 3)
        words.push_back(std::uint32_t{samples[i]} << 16 | std::uint32_t{samples[i + 1]} << 8 | samples[i + 2]);
    return words;
}

Bytes ExifWithArtist(std::string_view text)
{
    // "Exif\0\0", then a little-endian TIFF header and one directory of one ASCII entry,
    // tag 0x013B (Artist), whose value follows the directory.
    Bytes exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x3B, 0x01, 2, 0};
    // The count includes the closing zero byte: a text of 11 characters gives 12.
    const auto count = static_cast<std::uint32_t>(text.size() + 1);
    // Offsets count from the "II" of the TIFF header, not from "Exif": 8 header bytes, 2 for the
    // entry count, 12 for the entry and 4 for the next-directory link make 26.
    const std::uint32_t valueAt = 8 + 2 + 12 + 4;
    // Low byte first, to match "II": 26 becomes 1A 00 00 00.
    for (const std::uint32_t value : {count, valueAt})
        for (int shift = 0; shift < 32; shift += 8)
            exif.push_back(static_cast<std::uint8_t>(value >> shift));
    exif.insert(exif.end(), 4, 0);  // no next directory
    exif.insert(exif.end(), text.begin(), text.end());
    exif.push_back(0);
    return exif;
}
