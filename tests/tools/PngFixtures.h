#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A small picture with uniform patches and fine detail, so that both scramble passes act.
struct TestPicture {
    int width;
    int height;
    std::vector<Rgba> pixels;

    // The words the tool should read: 0x00RRGGBB, alpha left out.
    std::vector<std::uint32_t> Words() const;
};

enum class Tones { Colour, Grey, BlackWhite, FewColours };

TestPicture MakeTestPicture(int width, int height, Tones tones);

// How a picture is stored: a PNG colour type and bit depth, and whether it is interlaced.
// A palette of more than one colour gets a tRNS chunk that makes its first entry see-through.
struct PngLayout {
    int colorType;
    int bitDepth;
    bool interlaced = false;
};

// A test picture in one layout, as a row of a test table.
struct PictureCase {
    const char* name;
    PngLayout layout;
    Tones tones;
};

void PrintTo(const PictureCase& picture, std::ostream* os);

// The picture as a PNG file, made by libpng.
Bytes EncodePng(const TestPicture& picture, const PngLayout& layout);

// A PNG whose header announces width x height 8-bit RGB pixels, followed only by the
// first bytes of their compressed data.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height);

// Where the chunk of this type starts (its length field) in a PNG; fails the test if absent.
std::size_t FindChunk(const Bytes& png, std::string_view type);

// Every chunk type of a PNG, in file order.
std::vector<std::string> ChunkTypes(const Bytes& png);

// A copy of the PNG with a new chunk, its CRC right, just before the chunk of type `before`.
Bytes WithChunkBefore(const Bytes& png, std::string_view before, std::string_view type, const Bytes& data);

// Recomputes the CRC of the chunk starting at `offset`, after its data was changed.
void FixChunkCrc(Bytes& png, std::size_t offset);

// Makes the CRC of the chunk starting at `offset` wrong, its data left as it is.
void BreakChunkCrc(Bytes& png, std::size_t offset);

// Decodes a PNG with libpng's simplified reader, expecting 8-bit RGB; words 0x00RRGGBB.
std::vector<std::uint32_t> DecodeRgbPng(const Bytes& png, int& width, int& height);

Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);
