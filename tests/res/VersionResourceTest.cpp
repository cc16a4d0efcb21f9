#include "tests/res/CompiledResources.h"
#include "tests/res/ByteReader.h"
#include "tests/res/VersionInfo.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kVersionInfo = 1;  // VS_VERSION_INFO

std::vector<std::u16string> Keys(const VersionNode& node)
{
    std::vector<std::u16string> keys;
    for (const VersionNode& child : node.children)
        keys.push_back(child.key);
    return keys;
}

using VersionResource = CompiledResources;

TEST_P(VersionResource, FixedPartNamesVersionOneZeroZeroOneOfAWindowsApplication)
{
    const VersionNode root = ReadVersionInfo(Find(kVersionType, kVersionInfo).data);
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    ASSERT_FALSE(root.isText);
    ASSERT_EQ(root.value.size(), 52u) << "VS_FIXEDFILEINFO";

    ByteReader fixed(root.value);
    const struct {
        const char* name;
        std::uint32_t expected;
    } fields[] = {
        {"signature", 0xFEEF04BD},
        {"structure version", 0x00010000},
        {"file version, high", 0x00010000},
        {"file version, low", 0x00000001},
        {"product version, high", 0x00010000},
        {"product version, low", 0x00000001},
        {"file flags mask", 0x3F},
        {"file flags", 0},
        {"operating system (VOS_NT_WINDOWS32)", 0x00040004},
        {"file type (VFT_APP)", 1},
        {"file subtype", 0},
        {"file date, high", 0},
        {"file date, low", 0},
    };
    for (const auto& field : fields)
        EXPECT_EQ(fixed.U32(), field.expected) << field.name;
}

TEST_P(VersionResource, StringsAreKoreanUnicodeInTheirOrder)
{
    const VersionNode root = ReadVersionInfo(Find(kVersionType, kVersionInfo).data);
    EXPECT_THAT(Keys(root), testing::ElementsAre(u"StringFileInfo", u"VarFileInfo"));
    const VersionNode& files = root.Child(u"StringFileInfo");
    ASSERT_THAT(Keys(files), testing::ElementsAre(u"041204B0"));

    // nullopt: the value is ours to choose, and must only be there.
    const struct {
        std::u16string key;
        std::optional<std::u16string> value;
    } expected[] = {
        {u"CompanyName", std::nullopt},
        {u"FileDescription", u"Tessaro"},
        {u"FileVersion", u"1.0.0.1"},
        {u"InternalName", u"Tessaro.exe"},
        {u"LegalCopyright", std::nullopt},
        {u"OriginalFilename", u"Tessaro.exe"},
        {u"ProductName", std::nullopt},
        {u"ProductVersion", u"1.0.0.1"},
    };
    const std::vector<VersionNode>& strings = files.children[0].children;
    ASSERT_EQ(strings.size(), std::size(expected));
    for (std::size_t i = 0; i < strings.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const VersionNode& entry = strings[i];
        EXPECT_EQ(entry.key, expected[i].key);
        EXPECT_TRUE(entry.isText);
        const std::u16string text = entry.Text();
        EXPECT_EQ(entry.valueLength, text.size() + 1) << "the length counts characters and the NUL";
        if (expected[i].value) {
            EXPECT_EQ(text, *expected[i].value);
        } else {
            EXPECT_FALSE(text.empty());
        }
    }
}

// The release packages take their names from the CMake project version; the version block
// compiled into Tessaro.exe must say the same.
TEST_P(VersionResource, CarriesTheProjectVersion)
{
    const std::string project = TESSARO_PROJECT_VERSION;
    std::vector<std::uint32_t> parts;
    for (std::size_t start = 0; start <= project.size();) {
        const std::size_t dot = std::min(project.find('.', start), project.size());
        parts.push_back(static_cast<std::uint32_t>(std::stoul(project.substr(start, dot - start))));
        start = dot + 1;
    }
    ASSERT_EQ(parts.size(), 4u) << "the project version has four parts, as a version block does";

    const VersionNode root = ReadVersionInfo(Find(kVersionType, kVersionInfo).data);
    ByteReader fixed(root.value);
    fixed.U32();  // signature
    fixed.U32();  // structure version
    const std::uint32_t high = parts[0] << 16 | parts[1];
    const std::uint32_t low = parts[2] << 16 | parts[3];
    EXPECT_EQ(fixed.U32(), high) << "file version, high";
    EXPECT_EQ(fixed.U32(), low) << "file version, low";
    EXPECT_EQ(fixed.U32(), high) << "product version, high";
    EXPECT_EQ(fixed.U32(), low) << "product version, low";

    const VersionNode& strings = root.Child(u"StringFileInfo").children.at(0);
    const std::u16string text(project.begin(), project.end());
    EXPECT_EQ(strings.Child(u"FileVersion").Text(), text);
    EXPECT_EQ(strings.Child(u"ProductVersion").Text(), text);
}

TEST_P(VersionResource, TranslationIsKoreanInUnicode)
{
    const VersionNode root = ReadVersionInfo(Find(kVersionType, kVersionInfo).data);
    const VersionNode& variables = root.Child(u"VarFileInfo");
    ASSERT_THAT(Keys(variables), testing::ElementsAre(u"Translation"));
    const VersionNode& translation = variables.children[0];
    EXPECT_FALSE(translation.isText);
    EXPECT_EQ(translation.value, (std::vector<std::uint8_t>{0x12, 0x04, 0xB0, 0x04})) << "0x0412, 0x04B0";
}

INSTANTIATE_FOR_BOTH_ARCHITECTURES(VersionResource);

}  // namespace
