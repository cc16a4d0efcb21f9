/*
 * Makes test pictures from a formula, stores them as PNG files in many layouts, and takes such
 * files apart again. MakeTestPicture supplies the pixels, EncodePng writes them through libpng
 * into a byte vector, and Words gives the values a reader should return. The chunk helpers work on
 * the raw bytes instead: they walk from length field to length field, so they can insert chunks,
 * repair or spoil checksums, and build files that libpng would not write. They expect a complete
 * signature and take the length fields as they are.
 */
#include "tests/tools/PngFixtures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

constexpr Rgba kUniform = {0x20, 0x60, 0xA0, 0xFF};
// Entry 0 has the colour of kUniform and fills the patch, while the other eleven are chosen by the
// "% 11" in MakeTestPicture. A change in the number of entries must be made there too.
constexpr Rgba kFewColours[] = {
    {0x20, 0x60, 0xA0, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0xFF},
    {0xC0, 0x10, 0x10, 0xFF}, {0x10, 0xC0, 0x10, 0xFF}, {0x10, 0x10, 0xC0, 0xFF},
    {0xF0, 0xE0, 0x30, 0xFF}, {0x80, 0x80, 0x80, 0xFF}, {0x01, 0x02, 0x03, 0xFF},
    {0xFE, 0x7F, 0x00, 0xFF}, {0x33, 0x99, 0x66, 0xFF}, {0xAB, 0xCD, 0xEF, 0xFF},
};

// libpng failing inside a fixture is a broken test, not a case under test.
[[noreturn]] void AbortOnPngError(png_structp, png_const_charp message)
{
    // libpng requires that its error function does not return, hence the abort.
    std::fprintf(stderr, "libpng failed in a test fixture: %s\n", message);
    std::abort();
}

// libpng calls this for each piece of output. The pointer it hands back is the vector that
// EncodePng gave to png_set_write_fn.
void AppendToBytes(png_structp png, png_bytep data, std::size_t length)
{
    auto& bytes = *static_cast<Bytes*>(png_get_io_ptr(png));
    bytes.insert(bytes.end(), data, data + length);
}

void AppendBigEndian(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reading through at() makes an offset past the end throw instead of reading stray memory.
std::uint32_t BigEndianAt(const Bytes& bytes, std::size_t offset)
{
    return std::uint32_t{bytes.at(offset)} << 24 | std::uint32_t{bytes.at(offset + 1)} << 16 |
           std::uint32_t{bytes.at(offset + 2)} << 8 | bytes.at(offset + 3);
}

// A chunk is its data length, a four-letter type, the data and a CRC. The length counts the data
// alone.
void AppendChunk(Bytes& png, std::string_view type, const Bytes& data)
{
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    // Room for the CRC must exist before FixChunkCrc fills it in. `start` was taken after the
    // length field, so the chunk begins at start - 4.
    png.insert(png.end(), 4, 0);
    FixChunkCrc(png, start - 4);
}

// Colours in order of first appearance, so the picture's first pixel decides entry 0, the one
// EncodePng makes see-through. Alpha is ignored in the comparison: MakeTestPicture varies it from
// pixel to pixel, and counting it would split one colour into many entries.
std::vector<Rgba> PaletteOf(const TestPicture& picture)
{
    std::vector<Rgba> palette;
    for (const Rgba& pixel : picture.pixels) {
        const auto same = [&](const Rgba& entry) {
            return entry.r == pixel.r && entry.g == pixel.g && entry.b == pixel.b;
        };
        if (std::find_if(palette.begin(), palette.end(), same) == palette.end())
            palette.push_back(pixel);
    }
    return palette;
}

// The pixel's colour must be in the palette; otherwise the result is the palette's size, an index
// past its end.
std::uint8_t PaletteIndex(const std::vector<Rgba>& palette, const Rgba& pixel)
{
    const auto entry = std::find_if(palette.begin(), palette.end(), [&](const Rgba& colour) {
        return colour.r == pixel.r && colour.g == pixel.g && colour.b == pixel.b;
    });
    return static_cast<std::uint8_t>(entry - palette.begin());
}

}  // namespace

std::vector<std::uint32_t> TestPicture::Words() const
{
    std::vector<std::uint32_t> words;
    for (const Rgba& pixel : pixels)
        words.push_back(std::uint32_t{pixel.r} << 16 | std::uint32_t{pixel.g} << 8 | pixel.b);
    return words;
}

// The pixels depend on nothing but the arguments, so two calls with the same ones give equal
// pictures.
TestPicture MakeTestPicture(int width, int height, Tones tones)
{
    TestPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The upper left quarter, rounded down: in a 23 x 13 picture, x 0 to 10 and y 0 to 5.
            const bool patch = x < width / 2 && y < height / 2;
            // The casts keep the value modulo 256: x = 9, y = 0 gives 261, stored as 5. With alpha
            // this uneven, a reader that blends it into the colours gives visibly wrong words.
            const auto alpha = static_cast<std::uint8_t>(x * 29 + y * 3);
            Rgba pixel = {static_cast<std::uint8_t>(x * 37 + y * 11),
                          static_cast<std::uint8_t>(x * x + y * 7),
                          static_cast<std::uint8_t>((x ^ (y * 5)) * 13), alpha};
            if (patch)
                pixel = kUniform;
            switch (tones) {
            case Tones::Colour:
                break;
            case Tones::Grey:
                pixel.g = pixel.b = pixel.r;
                break;
            case Tones::BlackWhite: {
                // Pure black or white survives storage in one bit: 0xFF is written as 1 and reads
                // back as 0xFF.
                const std::uint8_t level = !patch && (x * x + y) % 3 == 0 ? 0xFF : 0x00;
                pixel = {level, level, level, alpha};
                break;
            }
            case Tones::FewColours:
                // Outside the patch the index runs from 1 to 11, and x / 2 makes pairs of equal
                // neighbours. At x = 4, y = 3 it is 1 + (2 + 9) % 11 = 1.
                pixel = kFewColours[patch ? 0 : 1 + (x / 2 + y * 3) % 11];
                break;
            }
            // Replaces the alpha that came with kUniform or kFewColours.
            pixel.a = alpha;
            picture.pixels.push_back(pixel);
        }
    }
    return picture;
}

void PrintTo(const PictureCase& picture, std::ostream* os)
{
    *os << picture.name;
}

// Gray layouts store the red sample alone, so the result matches Words() just for pictures whose
// three colours are equal.
Bytes EncodePng(const TestPicture& picture, const PngLayout& layout)
{
    Bytes png;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, AbortOnPngError, nullptr);
    png_infop info = png_create_info_struct(writer);
    png_set_write_fn(writer, &png, AppendToBytes, nullptr);
    png_set_IHDR(writer, info, picture.width, picture.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    const std::vector<Rgba> palette =
        layout.colorType == PNG_COLOR_TYPE_PALETTE ? PaletteOf(picture) : std::vector<Rgba>{};
    if (!palette.empty()) {
        EXPECT_LE(palette.size(), 256u) << "too many colours for a palette";
        std::vector<png_color> colours;
        for (const Rgba& entry : palette)
            colours.push_back({entry.r, entry.g, entry.b});
        png_set_PLTE(writer, info, colours.data(), static_cast<int>(colours.size()));
        // A tRNS chunk shorter than the palette leaves the remaining entries opaque, so one byte
        // is enough.
        const png_byte seeThrough = 0;
        if (palette.size() > 1)
            png_set_tRNS(writer, info, &seeThrough, 1, nullptr);
    }
    // The header, palette and transparency must be set before this call writes them, and the rows
    // come after it.
    png_write_info(writer, info);
    // With packing on, libpng takes one byte per pixel and squeezes the bits together itself.
    if (layout.bitDepth < 8)
        png_set_packing(writer);

    std::vector<Bytes> rows(picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& pixel = picture.pixels[y * picture.width + x];
            Bytes samples;
            switch (layout.colorType) {
            case PNG_COLOR_TYPE_GRAY:
                samples = {pixel.r};
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                samples = {pixel.r, pixel.a};
                break;
            case PNG_COLOR_TYPE_RGB:
                samples = {pixel.r, pixel.g, pixel.b};
                break;
            case PNG_COLOR_TYPE_RGB_ALPHA:
                samples = {pixel.r, pixel.g, pixel.b, pixel.a};
                break;
            case PNG_COLOR_TYPE_PALETTE:
                samples = {PaletteIndex(palette, pixel)};
                break;
            }
            // At depth 1 a sample is shifted right by 7, so 0xFF becomes 1; at depth 8 the shift
            // is zero. Palette indices take the same path, so a palette layout goes with depth 8.
            for (const std::uint8_t sample : samples) {
                if (layout.bitDepth == 16)  // v * 257: both bytes of the 16-bit sample are v
                    rows[y].insert(rows[y].end(), {sample, sample});
                else
                    rows[y].push_back(static_cast<std::uint8_t>(sample >> (8 - layout.bitDepth)));
            }
        }
    }
    // Whole rows are handed over at once because png_write_image runs the Adam7 passes itself when
    // the layout is interlaced.
    std::vector<png_bytep> rowPointers;
    for (Bytes& row : rows)
        rowPointers.push_back(row.data());
    png_write_image(writer, rowPointers.data());
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return png;
}

Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    Bytes png(kSignature.begin(), kSignature.end());
    Bytes header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // Bit depth, colour type, compression, filter and interlace bytes, which bring the IHDR data
    // to its 13 bytes.
    header.insert(header.end(), {8, PNG_COLOR_TYPE_RGB, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", {0x78, 0x9C});  // a zlib header, and the file ends
    return png;
}

std::size_t FindChunk(const Bytes& png, std::string_view type)
{
    // A step is the data length plus 12 for the length, type and CRC fields. IHDR starts at 8 with
    // 13 data bytes, so the next chunk starts at 8 + 12 + 13 = 33. The bound keeps the length and
    // type inside the file.
    for (std::size_t offset = kSignature.size(); offset + 8 <= png.size();
         offset += 12 + BigEndianAt(png, offset)) {
        if (std::string_view(reinterpret_cast<const char*>(&png[offset + 4]), 4) == type)
            return offset;
    }
    ADD_FAILURE() << "no " << type << " chunk";
    return 0;
}

std::vector<std::string> ChunkTypes(const Bytes& png)
{
    std::vector<std::string> types;
    for (std::size_t offset = kSignature.size(); offset + 8 <= png.size(); offset += 12 + BigEndianAt(png, offset))
        types.emplace_back(reinterpret_cast<const char*>(&png[offset + 4]), 4);
    return types;
}

// Goes before the first chunk of type `before`. If there is none, FindChunk has recorded a failure
// and returned 0, and the new chunk lands ahead of the signature.
Bytes WithChunkBefore(const Bytes& png, std::string_view before, std::string_view type, const Bytes& data)
{
    const std::size_t at = FindChunk(png, before);
    Bytes chunk;
    AppendChunk(chunk, type, data);
    Bytes result(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
    result.insert(result.end(), chunk.begin(), chunk.end());
    result.insert(result.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
    return result;
}

void FixChunkCrc(Bytes& png, std::size_t offset)
{
    const std::uint32_t length = BigEndianAt(png, offset);
    // The CRC covers the type and the data but not the length field, hence the start at offset + 4
    // and the 4 extra bytes.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &png.at(offset + 4), length + 4));
    const std::size_t crcAt = offset + 8 + length;
    for (int i = 0; i < 4; ++i)
        png.at(crcAt + i) = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

void BreakChunkCrc(Bytes& png, std::size_t offset)
{
    // Starting from the right CRC ensures that flipping its first byte gives a wrong one, even if
    // it was already wrong.
    FixChunkCrc(png, offset);
    png.at(offset + 8 + BigEndianAt(png, offset)) ^= 0xFF;
}

// When libpng cannot read the file, the test is marked failed, the result is empty, and width and
// height keep their old values.
std::vector<std::uint32_t> DecodeRgbPng(const Bytes& png, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        ADD_FAILURE() << "libpng cannot read it: " << image.message;
        return {};
    }
    // The format still describes the file here. It must be checked before the next line replaces
    // it with the format wanted for the output.
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "not an 8-bit RGB PNG";
    image.format = PNG_FORMAT_RGB;
    // The size macro uses image.format, so it has to follow the assignment. The row stride of 0
    // below means rows without gaps.
    Bytes samples(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr)) {
        ADD_FAILURE() << "libpng cannot read it: " << image.message;
        return {};
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i + 2 < samples.size(); i += 3)
        words.push_back(std::uint32_t{samples[i]} << 16 | std::uint32_t{samples[i + 1]} << 8 | samples[i + 2]);
    return words;
}

// A file that cannot be opened gives an empty vector. The stream buffer iterators take bytes as
// they are, where formatted reading would skip white space.
Bytes ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Replaces what the file held before; the stream is flushed and closed when it goes out of scope.
void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
