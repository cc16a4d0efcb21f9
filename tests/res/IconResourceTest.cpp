#include "res/resource.h"
#include "tests/res/ByteReader.h"
#include "tests/res/CompiledResources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

struct Image {
    int size;
    int bits;
    bool png;
};

// The icon group's images, in order; resource n + 1 is image n.
constexpr std::array kImages{
    Image{48, 4, false},  Image{32, 4, false},  Image{24, 4, false},  Image{16, 4, false},
    Image{48, 8, false},  Image{32, 8, false},  Image{24, 8, false},  Image{16, 8, false},
    Image{256, 32, true}, Image{48, 32, false}, Image{32, 32, false}, Image{24, 32, false},
    Image{16, 32, false},
};

// GRPICONDIRENTRY.
struct GroupEntry {
    int width, height, colours, planes, bits;
    std::uint32_t bytes;
    std::uint16_t id;
};

std::vector<GroupEntry> ReadGroup(std::span<const std::uint8_t> data)
{
    ByteReader reader(data);
    EXPECT_EQ(reader.U16(), 0) << "reserved";
    EXPECT_EQ(reader.U16(), 1) << "icons, not cursors";
    std::vector<GroupEntry> entries(reader.U16());
    for (GroupEntry& e : entries) {
        e.width = reader.U8();
        e.height = reader.U8();
        e.colours = reader.U8();
        reader.U8();
        e.planes = reader.U16();
        e.bits = reader.U16();
        e.bytes = reader.U32();
        e.id = reader.U16();
    }
    EXPECT_TRUE(reader.AtEnd()) << reader.Remaining() << " bytes after the directory";
    return entries;
}

// Row stride of a DIB: rows are padded to whole 32-bit words.
std::size_t Stride(int width, int bits)
{
    return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

using IconResource = CompiledResources;

TEST_P(IconResource, GroupListsThirteenImagesInTheirOrder)
{
    const std::vector<GroupEntry> entries = ReadGroup(Find(kGroupIconType, IDI_APP).data);
    ASSERT_EQ(entries.size(), kImages.size());
    for (std::size_t i = 0; i < kImages.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i + 1));
        const Image& image = kImages[i];
        const GroupEntry& e = entries[i];
        EXPECT_EQ(e.width, image.size % 256) << "256 is written as 0";
        EXPECT_EQ(e.height, image.size % 256);
        EXPECT_EQ(e.colours, image.bits == 4 ? 16 : 0);
        EXPECT_EQ(e.planes, 1);
        EXPECT_EQ(e.bits, image.bits);
        EXPECT_EQ(e.id, i + 1);
        EXPECT_EQ(e.bytes, Find(kIconType, e.id).data.size()) << "the directory's size of the image";
    }
}

TEST_P(IconResource, EachImageIsAMaskedBitmapOrThePng)
{
    for (std::size_t i = 0; i < kImages.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i + 1));
        const Image& image = kImages[i];
        const std::vector<std::uint8_t>& data = Find(kIconType, static_cast<std::uint16_t>(i + 1)).data;
        ByteReader reader(data);
        if (image.png) {
            const auto signature = reader.Bytes(8);
            EXPECT_TRUE(std::ranges::equal(signature, std::array<std::uint8_t, 8>{0x89, 'P', 'N', 'G', 13, 10, 26, 10}));
            // The first chunk: its length, "IHDR" and 13 bytes of header, big-endian.
            const auto header = reader.Bytes(8 + 13);
            EXPECT_TRUE(std::ranges::equal(header.subspan(4, 4), std::string_view("IHDR")));
            const auto be32 = [&](std::size_t at) {
                return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
            };
            EXPECT_EQ(be32(8), image.size) << "width";
            EXPECT_EQ(be32(12), image.size) << "height";
            EXPECT_EQ(header[16], 8) << "bit depth";
            EXPECT_EQ(header[17], 6) << "colour type: RGB with alpha";
            continue;
        }
        EXPECT_EQ(reader.U32(), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(static_cast<int>(reader.U32()), image.size) << "width";
        EXPECT_EQ(static_cast<int>(reader.U32()), 2 * image.size) << "height counts the colour rows and the mask";
        EXPECT_EQ(reader.U16(), 1) << "planes";
        EXPECT_EQ(reader.U16(), image.bits);
        EXPECT_EQ(reader.U32(), 0u) << "compression: BI_RGB";
        const std::size_t palette = image.bits <= 8 ? 4u << image.bits : 0;
        const std::size_t pixels = image.size * (Stride(image.size, image.bits) + Stride(image.size, 1));
        EXPECT_EQ(data.size(), 40 + palette + pixels) << "header, palette, colour rows and AND mask, nothing else";
    }
}

TEST_P(IconResource, AlphaImagesAgreeWithTheirMasks)
{
    for (std::size_t i = 0; i < kImages.size(); ++i) {
        const Image& image = kImages[i];
        if (image.bits != 32 || image.png)
            continue;
        SCOPED_TRACE("image " + std::to_string(i + 1));
        const std::vector<std::uint8_t>& data = Find(kIconType, static_cast<std::uint16_t>(i + 1)).data;
        ASSERT_EQ(data.size(), 40 + image.size * (Stride(image.size, 32) + Stride(image.size, 1)));
        const std::uint8_t* colour = data.data() + 40;
        const std::uint8_t* mask = colour + image.size * Stride(image.size, 32);
        int opaque = 0;
        for (int y = 0; y < image.size; ++y) {
            for (int x = 0; x < image.size; ++x) {
                const int alpha = colour[(y * image.size + x) * 4 + 3];
                const bool masked = mask[y * Stride(image.size, 1) + x / 8] >> (7 - x % 8) & 1;
                opaque += alpha == 255;
                if (alpha == 0 || alpha == 255) {
                    EXPECT_EQ(masked, alpha == 0) << "pixel " << x << ", " << y << " with alpha " << alpha;
                }
            }
        }
        // An all-zero alpha channel would make Windows ignore it and fall back to the mask.
        EXPECT_GT(opaque, 0);
    }
}

INSTANTIATE_FOR_BOTH_ARCHITECTURES(IconResource);

}  // namespace
