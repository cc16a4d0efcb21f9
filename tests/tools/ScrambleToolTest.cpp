#include "tests/tools/JpegFixtures.h"
#include "tests/tools/PngFixtures.h"
#include "tests/tools/ScrambleExpectations.h"
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

constexpr std::uint32_t kSeed = 0xCAFEBABE;

const TestPicture& ColourPicture()
{
    static const TestPicture picture = MakeTestPicture(41, 16, Tones::Colour);
    return picture;
}

Bytes ValidPng()
{
    return EncodePng(ColourPicture(), {PNG_COLOR_TYPE_RGB, 8});
}

Bytes ValidJpeg()
{
    return EncodeJpeg(ColourPicture(), {});
}

// Where the JPEG marker FF `code` first stands.
std::size_t FindMarker(const Bytes& jpeg, std::uint8_t code)
{
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    }
    ADD_FAILURE() << "no marker " << int{code};
    return 0;
}

constexpr std::uint8_t kStartOfFrame = 0xC0;
constexpr std::uint8_t kStartOfScan = 0xDA;

std::vector<std::uint32_t> ScrambledWholePicture(const TestPicture& picture, std::uint32_t seed)
{
    return ScrambledWords(picture.Words(), picture.width, picture.height, seed);
}

// Everything under a folder: each file's bytes, and each folder as a mark.
std::map<std::string, Bytes> Snapshot(const fs::path& folder)
{
    std::map<std::string, Bytes> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        entries[name] = entry.is_directory() ? Bytes{'/'} : ReadFileBytes(entry.path());
    }
    return entries;
}

class ScrambleToolRoundTrip : public testing::TestWithParam<PictureCase> {};

TEST_P(ScrambleToolRoundTrip, FixedSeedGivesTheWordsOfScramblePixelsAsEightBitRgb)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.png";
    const fs::path out = folder.Path() / "out.png";
    const TestPicture picture = MakeTestPicture(41, 16, GetParam().tones);
    WriteFileBytes(in, EncodePng(picture, GetParam().layout));

    const ToolRun run = RunScrambleTool({"--seed", std::to_string(kSeed), in, out});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");

    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> expected = ScrambledWholePicture(picture, kSeed);
    EXPECT_NE(expected, picture.Words());
    EXPECT_EQ(DecodeRgbPng(ReadFileBytes(out), width, height), expected);
    EXPECT_EQ(width, picture.width);
    EXPECT_EQ(height, picture.height);
}

INSTANTIATE_TEST_SUITE_P(
    ScrambleTool, ScrambleToolRoundTrip,
    testing::Values(PictureCase{"Gray", {PNG_COLOR_TYPE_GRAY, 8}, Tones::Grey},
                    PictureCase{"Rgb", {PNG_COLOR_TYPE_RGB, 8}, Tones::Colour},
                    PictureCase{"RgbAlpha", {PNG_COLOR_TYPE_RGB_ALPHA, 8}, Tones::Colour},
                    PictureCase{"Palette", {PNG_COLOR_TYPE_PALETTE, 8}, Tones::FewColours}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(ScrambleTool, ReplacesAnExistingOutputAndLeavesNoOtherFile)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.png";
    const fs::path out = folder.Path() / "out.png";
    WriteFileBytes(in, ValidPng());
    WriteFileBytes(out, {'o', 'l', 'd'});

    EXPECT_EQ(RunScrambleTool({"--seed", "0x1", in, out}).exitCode, 0);

    int width = 0;
    int height = 0;
    EXPECT_EQ(DecodeRgbPng(ReadFileBytes(out), width, height), ScrambledWholePicture(ColourPicture(), 1));
    EXPECT_EQ(Snapshot(folder.Path()).size(), 2u);
}

// Sets this process's umask, which a child started meanwhile inherits, and puts the old one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(umask(mask)) {}
    ~ScopedUmask() { umask(m_old); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_old;
};

// The mode cp or an editor's save would give a new file; the tool's private temporary file
// must not leave its mode behind.
TEST(ScrambleTool, OutputGetsTheUsualModeUnderTheCallersUmask)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask);
        const ScratchFolder folder;
        const fs::path in = folder.Path() / "in.png";
        const fs::path out = folder.Path() / "out.png";
        WriteFileBytes(in, ValidPng());
        {
            const ScopedUmask scoped(mask);
            ASSERT_EQ(RunScrambleTool({"--seed", "1", in, out}).exitCode, 0);
        }
        const auto mode = static_cast<unsigned>(fs::status(out).permissions());
        EXPECT_EQ(mode, 0666u & ~mask) << std::oct << "mode 0" << mode;
    }
}

TEST(ScrambleTool, WithoutSeedStillScramblesThePicture)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.png";
    const fs::path out = folder.Path() / "out.png";
    WriteFileBytes(in, ValidPng());

    const ToolRun run = RunScrambleTool({in, out});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> words = DecodeRgbPng(ReadFileBytes(out), width, height);
    EXPECT_EQ(words.size(), ColourPicture().pixels.size());
    EXPECT_NE(words, ColourPicture().Words());
}

TEST(ScrambleTool, TwoRunsWithoutSeedGiveDifferentMosaics)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.png";
    WriteFileBytes(in, ValidPng());

    ASSERT_EQ(RunScrambleTool({in, folder.Path() / "first.png"}).exitCode, 0);
    // The seed is the millisecond count; runs in the same millisecond may rightly agree.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(RunScrambleTool({in, folder.Path() / "second.png"}).exitCode, 0);
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> first = DecodeRgbPng(ReadFileBytes(folder.Path() / "first.png"), width, height);
    const std::vector<std::uint32_t> second = DecodeRgbPng(ReadFileBytes(folder.Path() / "second.png"), width, height);
    EXPECT_EQ(first.size(), ColourPicture().pixels.size());
    EXPECT_TRUE(first != second) << "two runs without --seed gave the same mosaic";
}

TEST(ScrambleTool, HelpListsEveryOptionWithExamplesOfARegionAndAFill)
{
    const ToolRun run = RunScrambleTool({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("Usage: tessaro-scramble [--region X,Y,W,H]... [--seed N | --fill COLOUR] IN OUT\n"))
        << run.out;
    for (const char* option : {"\n  --region X,Y,W,H  ", "\n  --seed N  ", "\n  --fill COLOUR  ", "\n  --version  ",
                               "\n  --help  ", "\n    tessaro-scramble --region 40,120,300,24 ",
                               "\n    tessaro-scramble --fill black --region ", "standard input", "EXIF"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(ScrambleTool, VersionIsTheProjectVersion)
{
    const ToolRun run = RunScrambleTool({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "tessaro-scramble " TESSARO_PROJECT_VERSION "\n");
}

// The words the tool wrote, with the test failing unless it wrote an 8-bit RGB PNG of this size.
std::vector<std::uint32_t> WrittenWords(const Bytes& png, int width, int height)
{
    int writtenWidth = 0;
    int writtenHeight = 0;
    std::vector<std::uint32_t> words = DecodeRgbPng(png, writtenWidth, writtenHeight);
    EXPECT_EQ(writtenWidth, width);
    EXPECT_EQ(writtenHeight, height);
    return words;
}

struct RegionCase {
    const char* name;
    std::vector<std::string> regions;  // as given after --region, in order
    std::vector<Region> inside;        // the same, cut to the 41 x 16 picture
};

void PrintTo(const RegionCase& region, std::ostream* os)
{
    *os << region.name;
}

class ScrambleToolRegions : public testing::TestWithParam<RegionCase> {};

TEST_P(ScrambleToolRegions, ScrambleEachRegionAloneInOrderAndKeepTheRestToTheBit)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.png";
    const fs::path out = folder.Path() / "out.png";
    WriteFileBytes(in, ValidPng());
    std::vector<std::string> args = {"--seed", std::to_string(kSeed)};
    for (const std::string& region : GetParam().regions)
        args.insert(args.end(), {"--region", region});
    args.insert(args.end(), {in, out});

    const ToolRun run = RunScrambleTool(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");

    const TestPicture& picture = ColourPicture();
    const std::vector<std::uint32_t> written = WrittenWords(ReadFileBytes(out), picture.width, picture.height);
    EXPECT_EQ(written, ScrambledWords(picture.Words(), picture.width, picture.height, kSeed, GetParam().inside));
    const std::vector<std::uint32_t> original = picture.Words();
    std::size_t outsideChanged = 0;
    std::size_t insideChanged = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto covers = [&](const Region& r) {
                return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            };
            const bool inside = std::any_of(GetParam().inside.begin(), GetParam().inside.end(), covers);
            const std::size_t i = std::size_t(y) * picture.width + x;
            (inside ? insideChanged : outsideChanged) += written.at(i) != original[i];
        }
    }
    EXPECT_EQ(outsideChanged, 0u);
    EXPECT_GT(insideChanged, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ScrambleTool, ScrambleToolRegions,
    testing::Values(
        RegionCase{"OneRegion", {"5,3,20,10"}, {{5, 3, 20, 10}}},
        RegionCase{"TwoRegions", {"0,0,12,8", "24,6,15,9"}, {{0, 0, 12, 8}, {24, 6, 15, 9}}},
        RegionCase{"OverlapScrambledTwiceInTheOrderGiven", {"10,5,25,10", "0,0,20,10"},
                   {{10, 5, 25, 10}, {0, 0, 20, 10}}},
        RegionCase{"PartlyLeftAndAbove", {"-4,-3,30,12"}, {{0, 0, 26, 9}}},
        RegionCase{"PartlyRightAndBelow", {"30,10,100,100"}, {{30, 10, 11, 6}}},
        RegionCase{"LargerThanThePictureOnEverySide", {"-10,-10,100,100"}, {{0, 0, 41, 16}}},
        RegionCase{"FarCornerBeyond32Bits", {"20,8,2147483647,2147483647"}, {{20, 8, 21, 8}}},
        RegionCase{"ThinStripsTooSmallForEitherPassAloneStillCount", {"0,0,41,2", "0,2,2,14", "3,3,10,10"},
                   {{0, 0, 41, 2}, {0, 2, 2, 14}, {3, 3, 10, 10}}}),
    [](const testing::TestParamInfo<RegionCase>& info) { return info.param.name; });

TEST(ScrambleTool, RegionCoveringThePictureGivesTheWholePictureMosaic)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.png";
    WriteFileBytes(in, ValidPng());
    const std::string seed = std::to_string(kSeed);
    ASSERT_EQ(RunScrambleTool({"--seed", seed, in, folder.Path() / "whole.png"}).exitCode, 0);
    ASSERT_EQ(RunScrambleTool({"--seed", seed, "--region", "0,0,41,16", in, folder.Path() / "region.png"}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(folder.Path() / "region.png"), ReadFileBytes(folder.Path() / "whole.png"));
}

// The words the tool must write for --fill: the input's, with every pixel of the regions
// (already cut to the picture) set to the colour.
std::vector<std::uint32_t> FilledWords(std::vector<std::uint32_t> words, int width,
                                       const std::vector<Region>& regions, std::uint32_t colour)
{
    for (const Region& region : regions) {
        for (int y = region.y; y < region.y + region.height; ++y) {
            for (int x = region.x; x < region.x + region.width; ++x)
                words.at(std::size_t(y) * width + x) = colour;
        }
    }
    return words;
}

struct FillCase {
    const char* name;
    const char* colour;                // as given after --fill
    std::uint32_t word;                // the colour as a word 0x00RRGGBB
    std::vector<std::string> regions;  // as given after --region, in order
    std::vector<Region> inside;        // the same, cut to the 41 x 16 picture
};

void PrintTo(const FillCase& fill, std::ostream* os)
{
    *os << fill.name;
}

class ScrambleToolFill : public testing::TestWithParam<FillCase> {};

// From a PNG file, from a JPEG file and from a JPEG through a pipe to a pipe: the regions
// take the colour and every other pixel keeps the value the input decodes to.
TEST_P(ScrambleToolFill, PaintsEachRegionAndKeepsTheRestToTheBit)
{
    const ScratchFolder folder;
    const fs::path png = folder.Path() / "in.png";
    const fs::path jpeg = folder.Path() / "in.jpg";
    const fs::path out = folder.Path() / "out.png";
    WriteFileBytes(png, ValidPng());
    WriteFileBytes(jpeg, ValidJpeg());
    std::vector<std::string> options = {"--fill", GetParam().colour};
    for (const std::string& region : GetParam().regions)
        options.insert(options.end(), {"--region", region});
    const auto withFiles = [&](const fs::path& in, const std::string& to) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {in, to});
        return args;
    };
    const TestPicture& picture = ColourPicture();
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> decodedJpeg = DecodeJpeg(ValidJpeg(), width, height);

    const ToolRun fromPng = RunScrambleTool(withFiles(png, out));
    EXPECT_EQ(fromPng.exitCode, 0);
    EXPECT_EQ(fromPng.err, "");
    EXPECT_EQ(WrittenWords(ReadFileBytes(out), picture.width, picture.height),
              FilledWords(picture.Words(), picture.width, GetParam().inside, GetParam().word));

    const std::vector<std::uint32_t> filledJpeg = FilledWords(decodedJpeg, width, GetParam().inside, GetParam().word);
    ASSERT_EQ(RunScrambleTool(withFiles(jpeg, out)).exitCode, 0);
    EXPECT_EQ(WrittenWords(ReadFileBytes(out), width, height), filledJpeg) << "a JPEG file";

    const Bytes jpegBytes = ValidJpeg();
    const ToolRun piped = RunScrambleTool(withFiles("-", "-"), std::string(jpegBytes.begin(), jpegBytes.end()));
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(WrittenWords(Bytes(piped.out.begin(), piped.out.end()), width, height), filledJpeg) << "a JPEG through pipes";
}

INSTANTIATE_TEST_SUITE_P(
    ScrambleTool, ScrambleToolFill,
    testing::Values(
        FillCase{"BlackInside", "black", 0x000000, {"5,3,20,10"}, {{5, 3, 20, 10}}},
        FillCase{"WhiteOverTheTopLeftCorner", "white", 0xFFFFFF, {"-4,-3,10,8"}, {{0, 0, 6, 5}}},
        FillCase{"GrayOverTheBottomRightCorner", "gray", 0x808080, {"35,12,100,100"}, {{35, 12, 6, 4}}},
        FillCase{"GreyAlongTheLeftEdge", "grey", 0x808080, {"-1,0,2,16"}, {{0, 0, 1, 16}}},
        FillCase{"HexOverTheWholePictureAndBeyond", "#202020", 0x202020, {"-10,-10,100,100"}, {{0, 0, 41, 16}}},
        FillCase{"HexOfEitherCaseOnTheLastPixel", "#aBcDeF", 0xABCDEF, {"40,15,1,1"}, {{40, 15, 1, 1}}},
        FillCase{"OverlappingRegions", "#FF0000", 0xFF0000, {"10,5,25,10", "0,0,20,10"},
                 {{10, 5, 25, 10}, {0, 0, 20, 10}}},
        FillCase{"RepeatedRegion", "#0000ff", 0x0000FF, {"3,3,8,8", "3,3,8,8"}, {{3, 3, 8, 8}, {3, 3, 8, 8}}}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

class ScrambleToolJpeg : public testing::TestWithParam<JpegCase> {};

TEST_P(ScrambleToolJpeg, IsReadAsLibjpegDecodesItAndWrittenAsPng)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.jpg";
    const fs::path out = folder.Path() / "out.png";
    const Bytes jpeg = EncodeJpeg(ColourPicture(), GetParam().layout);
    WriteFileBytes(in, jpeg);

    const ToolRun run = RunScrambleTool({"--seed", std::to_string(kSeed), in, out});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");

    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> decoded = DecodeJpeg(jpeg, width, height);
    EXPECT_EQ(WrittenWords(ReadFileBytes(out), width, height), ScrambledWords(decoded, width, height, kSeed));
}

INSTANTIATE_TEST_SUITE_P(
    ScrambleTool, ScrambleToolJpeg,
    testing::Values(JpegCase{"Baseline", {}}, JpegCase{"Gray", {JpegColours::Gray, false, 0, {}}},
                    JpegCase{"StoredAsRgb", {JpegColours::Rgb, false, 0, {}}}, JpegCase{"Progressive", {JpegColours::YCbCr, true, 0, {}}},
                    JpegCase{"RestartMarkers", {JpegColours::YCbCr, false, 1, {}}}),
    [](const testing::TestParamInfo<JpegCase>& info) { return info.param.name; });

TEST(ScrambleTool, FormatIsToldByTheSignatureNotTheName)
{
    const ScratchFolder folder;
    const fs::path pngNamedJpeg = folder.Path() / "picture.jpg";
    const fs::path jpegNamedPng = folder.Path() / "photo.png";
    const fs::path out = folder.Path() / "out.png";
    WriteFileBytes(pngNamedJpeg, ValidPng());
    WriteFileBytes(jpegNamedPng, ValidJpeg());
    const TestPicture& picture = ColourPicture();

    EXPECT_EQ(RunScrambleTool({"--seed", "7", pngNamedJpeg, out}).exitCode, 0);
    EXPECT_EQ(WrittenWords(ReadFileBytes(out), picture.width, picture.height),
              ScrambledWords(picture.Words(), picture.width, picture.height, 7));

    EXPECT_EQ(RunScrambleTool({"--seed", "7", jpegNamedPng, out}).exitCode, 0);
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> decoded = DecodeJpeg(ValidJpeg(), width, height);
    EXPECT_EQ(WrittenWords(ReadFileBytes(out), width, height), ScrambledWords(decoded, width, height, 7));
}

TEST(ScrambleTool, DashReadsStandardInputAndWritesStandardOutput)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.png";
    const fs::path out = folder.Path() / "out.png";
    WriteFileBytes(in, ValidPng());
    ASSERT_EQ(RunScrambleTool({"--seed", "9", "--region", "3,3,20,9", in, out}).exitCode, 0);
    const Bytes expected = ReadFileBytes(out);
    const Bytes png = ValidPng();
    const Bytes jpeg = ValidJpeg();
    const std::string pngText(png.begin(), png.end());

    const ToolRun piped = RunScrambleTool({"--seed", "9", "--region", "3,3,20,9", "-", "-"}, pngText);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(Bytes(piped.out.begin(), piped.out.end()), expected);

    const ToolRun fromFile = RunScrambleTool({"--seed", "9", "--region", "3,3,20,9", in, "-"});
    EXPECT_EQ(Bytes(fromFile.out.begin(), fromFile.out.end()), expected);

    const fs::path fromPipe = folder.Path() / "from-pipe.png";
    EXPECT_EQ(RunScrambleTool({"--seed", "9", "-", fromPipe}, std::string(jpeg.begin(), jpeg.end())).exitCode, 0);
    ASSERT_EQ(RunScrambleTool({"--seed", "9", "-", folder.Path() / "jpeg-file.png"}, std::string(jpeg.begin(), jpeg.end())).exitCode, 0);
    WriteFileBytes(folder.Path() / "in.jpg", jpeg);
    ASSERT_EQ(RunScrambleTool({"--seed", "9", folder.Path() / "in.jpg", folder.Path() / "jpeg-named.png"}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(fromPipe), ReadFileBytes(folder.Path() / "jpeg-named.png")) << "a JPEG through a pipe";
}

// The picture is closed as soon as it is read: while the mosaic is written, which may wait on
// whoever reads it, the tool holds the picture's file open no longer.
TEST(ScrambleTool, ClosesThePictureBeforeWritingTheMosaic)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.png";
    WriteFileBytes(in, EncodePng(MakeTestPicture(256, 256, Tones::Colour), {PNG_COLOR_TYPE_RGB, 8}));

    const HeldRun held = RunScrambleToolHeldAtItsOutput({"--seed", "5", in, "-"});

    EXPECT_EQ(held.run.exitCode, 0);
    EXPECT_EQ(held.run.err, "");
    ASSERT_EQ(held.openFiles.count(1), 1u) << "the tool had ended before its open files were read";
    for (const auto& [descriptor, file] : held.openFiles)
        EXPECT_NE(file, in.string()) << "still open as descriptor " << descriptor;
}

TEST(ScrambleTool, StandardOutputIsLeftEmptyWhenTheInputIsRefused)
{
    const Bytes png = ValidPng();
    const ToolRun run = RunScrambleTool({"-", "-"}, std::string(png.begin(), png.begin() + 100));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tessaro-scramble: standard input: the file ends early: truncated PNG\n");
    EXPECT_EQ(run.out, "");
}

bool Contains(const Bytes& bytes, std::string_view text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// A mosaic must not give away a name or a place through the file it is stored in.
TEST(ScrambleTool, OutputCarriesNoneOfThePngsTextOrExif)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.png";
    const fs::path out = folder.Path() / "out.png";
    const std::string_view author = "Author\0Jane Q. Example, 12 Secret Lane"sv;
    const Bytes exif = ExifWithArtist("Jane Q. Example");
    Bytes png = WithChunkBefore(ValidPng(), "IDAT", "tEXt", Bytes(author.begin(), author.end()));
    png = WithChunkBefore(png, "IDAT", "eXIf", Bytes(exif.begin() + 6, exif.end()));  // eXIf holds the TIFF part
    ASSERT_TRUE(Contains(png, "Secret Lane") && Contains(png, "Jane Q. Example"));
    WriteFileBytes(in, png);

    ASSERT_EQ(RunScrambleTool({"--region", "0,0,8,8", in, out}).exitCode, 0);
    const Bytes written = ReadFileBytes(out);
    EXPECT_EQ(ChunkTypes(written), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_FALSE(Contains(written, "Jane"));
    EXPECT_FALSE(Contains(written, "Secret"));
}

TEST(ScrambleTool, OutputCarriesNoneOfTheJpegsExif)
{
    const ScratchFolder folder;
    const fs::path in = folder.Path() / "in.jpg";
    const fs::path out = folder.Path() / "out.png";
    const Bytes jpeg = EncodeJpeg(ColourPicture(), {JpegColours::YCbCr, false, 0, ExifWithArtist("Jane Q. Example")});
    ASSERT_TRUE(Contains(jpeg, "Exif") && Contains(jpeg, "Jane Q. Example"));
    WriteFileBytes(in, jpeg);

    ASSERT_EQ(RunScrambleTool({in, out}).exitCode, 0);
    const Bytes written = ReadFileBytes(out);
    EXPECT_EQ(ChunkTypes(written), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_FALSE(Contains(written, "Exif"));
    EXPECT_FALSE(Contains(written, "Jane"));
}

// Whatever a picture's file carries beside its pixels, the filled output is the very file
// that the same pixels without it give.
TEST(ScrambleTool, FilledOutputIsTheSameWithOrWithoutTheInputsMetadata)
{
    const ScratchFolder folder;
    const std::string_view author = "Author\0Jane Q. Example, 12 Secret Lane"sv;
    const Bytes exif = ExifWithArtist("Jane Q. Example");
    Bytes pngWithText = WithChunkBefore(ValidPng(), "IDAT", "tEXt", Bytes(author.begin(), author.end()));
    pngWithText = WithChunkBefore(pngWithText, "IDAT", "eXIf", Bytes(exif.begin() + 6, exif.end()));
    const Bytes jpegWithExif = EncodeJpeg(ColourPicture(), {JpegColours::YCbCr, false, 0, exif});
    const std::pair<Bytes, Bytes> withAndWithout[] = {{pngWithText, ValidPng()}, {jpegWithExif, ValidJpeg()}};
    for (const auto& [with, without] : withAndWithout) {
        ASSERT_TRUE(Contains(with, "Jane Q. Example"));
        const auto filled = [&](const Bytes& input) {
            const ToolRun run = RunScrambleTool({"--fill", "black", "--region", "0,0,20,8", "-", "-"},
                                                std::string(input.begin(), input.end()));
            EXPECT_EQ(run.exitCode, 0);
            return Bytes(run.out.begin(), run.out.end());
        };
        const Bytes written = filled(with);
        EXPECT_EQ(written, filled(without));
        EXPECT_EQ(ChunkTypes(written), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        EXPECT_FALSE(Contains(written, "Jane"));
    }
}

// Every refusal is run twice, once with no OUT and once with an OUT already there: the
// tool must say what is wrong in one line and change nothing on disk.
struct Refusal {
    const char* name;
    std::function<void(const fs::path& in)> makeInput;  // leaves IN missing when empty
    std::vector<std::string> args;                       // {in}, {out}, {folder} stand for paths
    int exitCode;
    std::string message;  // what follows "tessaro-scramble: ", with the same stand-ins
};

void PrintTo(const Refusal& refusal, std::ostream* os)
{
    *os << refusal.name;
}

std::string Fill(std::string text, const fs::path& folder)
{
    const std::pair<std::string, std::string> standIns[] = {
        {"{in}", (folder / "in.png").string()},
        {"{out}", (folder / "out.png").string()},
        {"{folder}", folder.string()},
    };
    for (const auto& [standIn, path] : standIns) {
        for (auto at = text.find(standIn); at != std::string::npos; at = text.find(standIn))
            text.replace(at, standIn.size(), path);
    }
    return text;
}

std::function<void(const fs::path&)> InputOf(std::function<Bytes()> make)
{
    return [make](const fs::path& in) { WriteFileBytes(in, make()); };
}

std::function<void(const fs::path&)> ValidInput()
{
    return InputOf(ValidPng);
}

Bytes Cut(std::size_t (*length)(const Bytes&))
{
    Bytes png = ValidPng();
    png.resize(length(png));
    return png;
}

// Changes one byte inside a chunk's data, the CRC then left wrong or made right again.
Bytes Altered(std::string_view chunk, std::size_t at, std::uint8_t value, bool fixCrc)
{
    Bytes png = ValidPng();
    const std::size_t offset = FindChunk(png, chunk);
    png.at(offset + 8 + at) = value;
    if (fixCrc)
        FixChunkCrc(png, offset);
    return png;
}

Bytes JpegCut(std::size_t (*length)(const Bytes&))
{
    Bytes jpeg = ValidJpeg();
    jpeg.resize(length(jpeg));
    return jpeg;
}

// Sets bytes of the JPEG from `offset` after the marker FF `code`.
Bytes JpegAltered(std::uint8_t code, std::size_t offset, const Bytes& values)
{
    Bytes jpeg = ValidJpeg();
    std::copy(values.begin(), values.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(FindMarker(jpeg, code) + offset));
    return jpeg;
}

// The PNG up to its pixels, then the start of a text chunk whose length field states
// `length` bytes: a few bytes of file that ask the reader for that much memory.
Bytes CutInsideTextChunkOf(std::uint32_t length)
{
    Bytes png = ValidPng();
    png.resize(FindChunk(png, "IDAT"));
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<std::uint8_t>(length >> shift));
    const std::string_view start = "tEXtComment\0"sv;
    png.insert(png.end(), start.begin(), start.end());
    return png;
}

// The PNG reader's limit on one chunk. libpng's own default may lie below it (8,000,000
// bytes as Debian builds it), so a chunk at the limit is the one that shows it is set.
constexpr std::uint32_t kMaxChunkBytes = 8 << 20;

// How a file cut inside a chunk over the limit is refused. Up to libpng 1.6.46 the chunk's
// length alone is refused; from 1.6.47 on ("Move the malloc limit length check in
// png_read_chunk_header to png_handle_chunk"), the chunk is read past before it is refused, so
// the cut file ends early first. Neither allocates what the length claims.
std::string OverTheChunkLimit()
{
    return png_access_version_number() >= 10647 ? "{in}: the file ends early: truncated PNG"
                                                : "{in}: corrupt PNG: tEXt: chunk data is too large";
}

Bytes WithBadCrc(std::string_view chunk)
{
    Bytes png = ValidPng();
    BreakChunkCrc(png, FindChunk(png, chunk));
    return png;
}

// A message ending in "..." only has to start the line: zlib words its complaints its own way.
void ExpectErrorLine(const std::string& line, const std::string& message)
{
    const std::string prefix = "tessaro-scramble: ";
    if (message.ends_with("...")) {
        EXPECT_TRUE(line.starts_with(prefix + message.substr(0, message.size() - 3))) << line;
        EXPECT_TRUE(line.ends_with("\n") && line.find('\n') == line.size() - 1) << line;
    } else {
        EXPECT_EQ(line, prefix + message + "\n");
    }
}

class ScrambleToolRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ScrambleToolRefusal, SaysWhyInOneLineAndChangesNoFile)
{
    for (const bool outExists : {false, true}) {
        SCOPED_TRACE(outExists ? "with an OUT already there" : "with no OUT");
        const ScratchFolder folder;
        if (GetParam().makeInput)
            GetParam().makeInput(folder.Path() / "in.png");
        if (outExists)
            WriteFileBytes(folder.Path() / "out.png", {'o', 'l', 'd'});
        std::vector<std::string> args;
        for (const std::string& arg : GetParam().args)
            args.push_back(Fill(arg, folder.Path()));
        const auto before = Snapshot(folder.Path());

        const ToolRun run = RunScrambleTool(args);

        EXPECT_EQ(run.exitCode, GetParam().exitCode);
        ExpectErrorLine(run.err, Fill(GetParam().message, folder.Path()));
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Snapshot(folder.Path()), before);
    }
}

const std::vector<std::string> kInOut = {"{in}", "{out}"};
constexpr const char* kBadSeed = "': expected a whole number from 0 to 4294967295 (see --help)";
constexpr const char* kBadColour = "': expected black, white, gray, grey or #RRGGBB (see --help)";

INSTANTIATE_TEST_SUITE_P(
    ScrambleTool, ScrambleToolRefusal,
    testing::Values(
        Refusal{"MissingInput", {}, kInOut, 1, "{in}: cannot open it: No such file or directory"},
        Refusal{"InputIsAFolder", [](const fs::path& in) { fs::create_directory(in); }, kInOut, 1,
                "{in}: cannot read: Is a directory"},
        Refusal{"EmptyInput", InputOf([] { return Bytes{}; }), kInOut, 1, "{in}: not a PNG or JPEG file"},
        Refusal{"TextInput", InputOf([] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }), kInOut, 1,
                "{in}: not a PNG or JPEG file"},
        Refusal{"JpegCutInsideItsFirstSegment",
                InputOf([] { return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}; }), kInOut, 1,
                "{in}: the file ends early: truncated JPEG"},
        Refusal{"JpegSignatureWrong", InputOf([] { return Bytes{0xFF, 0xD9, 0xFF, 0xE0, 0, 0x10}; }), kInOut, 1,
                "{in}: not a JPEG file"},
        Refusal{"JpegCutAfterSignature", InputOf([] { return JpegCut([](const Bytes&) -> std::size_t { return 2; }); }),
                kInOut, 1, "{in}: the file ends early: truncated JPEG"},
        Refusal{"JpegCutInsideFrameHeader",
                InputOf([] { return JpegCut([](const Bytes& jpeg) { return FindMarker(jpeg, kStartOfFrame) + 6; }); }),
                kInOut, 1, "{in}: the file ends early: truncated JPEG"},
        Refusal{"JpegCutInsidePixels",
                InputOf([] { return JpegCut([](const Bytes& jpeg) { return FindMarker(jpeg, kStartOfScan) + 40; }); }),
                kInOut, 1, "{in}: the file ends early: truncated JPEG"},
        Refusal{"JpegCutBeforeItsEnd", InputOf([] { return JpegCut([](const Bytes& jpeg) { return jpeg.size() - 2; }); }),
                kInOut, 1, "{in}: the file ends early: truncated JPEG"},
        Refusal{"JpegPrecisionUnknown", InputOf([] { return JpegAltered(kStartOfFrame, 4, {7}); }), kInOut, 1,
                "{in}: corrupt JPEG: Unsupported JPEG data precision 7"},
        Refusal{"JpegStrayMarkerInPixels", InputOf([] { return JpegAltered(kStartOfScan, 30, {0xFF, 0xD5}); }),
                kInOut, 1, "{in}: corrupt JPEG: ..."},
        Refusal{"JpegCmyk", InputOf([] { return EncodeJpeg(ColourPicture(), {JpegColours::Cmyk, false, 0, {}}); }), kInOut, 1,
                "{in}: unsupported JPEG: CMYK colours"},
        Refusal{"JpegOverThePixelLimit", InputOf([] { return JpegAltered(kStartOfFrame, 5, {0xFF, 0xDC, 0xFF, 0xDC}); }),
                kInOut, 1, "{in}: picture of 65500 x 65500 pixels is larger than the limit of 268435456 pixels"},
        Refusal{"JpegMoreScansThanTheLimit", InputOf([] { return EncodeGrayJpegBitByBit(ColourPicture()); }), kInOut,
                1, "{in}: corrupt JPEG: more than 500 scans"},
        Refusal{"SignatureCutShort", InputOf([] { return Cut([](const Bytes&) -> std::size_t { return 7; }); }),
                kInOut, 1, "{in}: not a PNG file"},
        Refusal{"CutAfterSignature", InputOf([] { return Cut([](const Bytes&) -> std::size_t { return 8; }); }),
                kInOut, 1, "{in}: the file ends early: truncated PNG"},
        Refusal{"CutInsideHeader", InputOf([] { return Cut([](const Bytes&) -> std::size_t { return 20; }); }),
                kInOut, 1, "{in}: the file ends early: truncated PNG"},
        Refusal{"CutInsidePixels",
                InputOf([] { return Cut([](const Bytes& png) { return FindChunk(png, "IDAT") + 40; }); }),
                kInOut, 1, "{in}: the file ends early: truncated PNG"},
        Refusal{"CutBeforeEnd", InputOf([] { return Cut([](const Bytes& png) { return png.size() - 12; }); }),
                kInOut, 1, "{in}: the file ends early: truncated PNG"},
        Refusal{"HeaderChangedUnderItsCrc", InputOf([] { return Altered("IHDR", 3, 42, false); }), kInOut, 1,
                "{in}: corrupt PNG: IHDR: CRC error"},
        Refusal{"PixelCrcWrong", InputOf([] { return WithBadCrc("IDAT"); }), kInOut, 1,
                "{in}: corrupt PNG: IDAT: CRC error"},
        Refusal{"PixelStreamHeaderCorrupt", InputOf([] { return Altered("IDAT", 0, 0x77, true); }), kInOut, 1,
                "{in}: corrupt PNG: IDAT: incorrect header check"},
        Refusal{"PixelDataCorrupt", InputOf([] { return Altered("IDAT", 20, 0x55, true); }), kInOut, 1,
                "{in}: corrupt PNG: IDAT: ..."},
        Refusal{"BadBitDepth", InputOf([] { return Altered("IHDR", 8, 3, true); }), kInOut, 1,
                "{in}: corrupt PNG: Invalid IHDR data"},
        Refusal{"ZeroWidth", InputOf([] { return Altered("IHDR", 3, 0, true); }), kInOut, 1,
                "{in}: corrupt PNG: Invalid IHDR data"},
        Refusal{"JustOverThePixelLimit", InputOf([] { return PngHeaderOnly(16385, 16384); }), kInOut, 1,
                "{in}: picture of 16385 x 16384 pixels is larger than the limit of 268435456 pixels"},
        Refusal{"PixelCountWrapsIn32Bits", InputOf([] { return PngHeaderOnly(65536, 65536); }), kInOut, 1,
                "{in}: picture of 65536 x 65536 pixels is larger than the limit of 268435456 pixels"},
        Refusal{"LargestSizePngAllows", InputOf([] { return PngHeaderOnly(0x7FFFFFFF, 0x7FFFFFFF); }), kInOut,
                1,
                "{in}: picture of 2147483647 x 2147483647 pixels is larger than the limit of 268435456 "
                "pixels"},
        Refusal{"TextChunkAtTheLimitIsReadUntilTheFileEnds", InputOf([] { return CutInsideTextChunkOf(kMaxChunkBytes); }),
                kInOut, 1, "{in}: the file ends early: truncated PNG"},
        Refusal{"TextChunkOverTheLimit", InputOf([] { return CutInsideTextChunkOf(kMaxChunkBytes + 1); }), kInOut, 1,
                OverTheChunkLimit()},
        Refusal{"OutputFolderMissing", ValidInput(), {"{in}", "{folder}/missing/out.png"}, 1,
                "{folder}/missing/out.png: cannot create a file beside it: No such file or directory"},
        Refusal{"OutputIsAFolder", [](const fs::path& in) {
                    WriteFileBytes(in, ValidPng());
                    fs::create_directory(in.parent_path() / "taken");
                },
                {"{in}", "{folder}/taken"}, 1, "{folder}/taken: cannot replace it: Is a directory"},
        Refusal{"SeedNotANumber", ValidInput(), {"--seed", "abc", "{in}", "{out}"}, 2,
                std::string("bad seed 'abc") + kBadSeed},
        Refusal{"SeedNegative", ValidInput(), {"--seed", "-1", "{in}", "{out}"}, 2,
                std::string("bad seed '-1") + kBadSeed},
        Refusal{"SeedTooLarge", ValidInput(), {"--seed", "4294967296", "{in}", "{out}"}, 2,
                std::string("bad seed '4294967296") + kBadSeed},
        Refusal{"SeedWithTrailingJunk", ValidInput(), {"--seed", "12x", "{in}", "{out}"}, 2,
                std::string("bad seed '12x") + kBadSeed},
        Refusal{"SeedEmpty", ValidInput(), {"--seed", "", "{in}", "{out}"}, 2,
                std::string("bad seed '") + kBadSeed},
        Refusal{"SeedMissing", ValidInput(), {"{in}", "{out}", "--seed"}, 2,
                "--seed needs a number (see --help)"},
        Refusal{"FillWithSeed", ValidInput(), {"--fill", "black", "--region", "0,0,5,5", "--seed", "1", "{in}", "{out}"}, 2,
                "--fill takes no --seed: a filled region draws no random numbers (see --help)"},
        Refusal{"FillWithoutRegion", ValidInput(), {"--fill", "black", "{in}", "{out}"}, 2,
                "--fill needs a --region: it paints the regions given, never the whole picture (see --help)"},
        Refusal{"FillColourUnknown", ValidInput(), {"--fill", "red", "--region", "0,0,5,5", "{in}", "{out}"}, 2,
                std::string("bad colour 'red") + kBadColour},
        Refusal{"FillNameCapitalised", ValidInput(), {"--fill", "Black", "--region", "0,0,5,5", "{in}", "{out}"}, 2,
                std::string("bad colour 'Black") + kBadColour},
        Refusal{"FillHexTooShort", ValidInput(), {"--fill", "#12345", "--region", "0,0,5,5", "{in}", "{out}"}, 2,
                std::string("bad colour '#12345") + kBadColour},
        Refusal{"FillHexTooLong", ValidInput(), {"--fill", "#1234567", "--region", "0,0,5,5", "{in}", "{out}"}, 2,
                std::string("bad colour '#1234567") + kBadColour},
        Refusal{"FillHexNotHex", ValidInput(), {"--fill", "#12345g", "--region", "0,0,5,5", "{in}", "{out}"}, 2,
                std::string("bad colour '#12345g") + kBadColour},
        Refusal{"FillHexSigned", ValidInput(), {"--fill", "#-12345", "--region", "0,0,5,5", "{in}", "{out}"}, 2,
                std::string("bad colour '#-12345") + kBadColour},
        Refusal{"FillHexWithoutHash", ValidInput(), {"--fill", "202020", "--region", "0,0,5,5", "{in}", "{out}"}, 2,
                std::string("bad colour '202020") + kBadColour},
        Refusal{"FillGivenTwice", ValidInput(),
                {"--fill", "black", "--fill", "white", "--region", "0,0,5,5", "{in}", "{out}"}, 2,
                "--fill is given twice (see --help)"},
        Refusal{"FillMissing", ValidInput(), {"--region", "0,0,5,5", "{in}", "{out}", "--fill"}, 2,
                "--fill needs a colour (see --help)"},
        Refusal{"FillRegionOutside", ValidInput(), {"--fill", "black", "--region", "41,0,5,5", "{in}", "{out}"}, 1,
                "{in}: region 41,0,5,5 lies outside the 41 x 16 picture"},
        Refusal{"OutputMissing", ValidInput(), {"{in}"}, 2,
                "expected IN and OUT, got 1 file (see --help)"},
        Refusal{"RegionRightOfThePicture", ValidInput(), {"--region", "41,0,5,5", "{in}", "{out}"}, 1,
                "{in}: region 41,0,5,5 lies outside the 41 x 16 picture"},
        Refusal{"RegionBelowThePicture", ValidInput(), {"--region", "0,16,41,1", "{in}", "{out}"}, 1,
                "{in}: region 0,16,41,1 lies outside the 41 x 16 picture"},
        Refusal{"RegionEndingWhereThePictureStarts", ValidInput(), {"--region", "-5,-5,5,20", "{in}", "{out}"}, 1,
                "{in}: region -5,-5,5,20 lies outside the 41 x 16 picture"},
        Refusal{"RegionFarOutside", ValidInput(), {"--region", "-2147483648,0,2147483647,5", "{in}", "{out}"}, 1,
                "{in}: region -2147483648,0,2147483647,5 lies outside the 41 x 16 picture"},
        Refusal{"SecondRegionOutside", ValidInput(),
                {"--region", "0,0,5,5", "--region", "100,100,5,5", "{in}", "{out}"}, 1,
                "{in}: region 100,100,5,5 lies outside the 41 x 16 picture"},
        Refusal{"RegionOfZeroWidth", ValidInput(), {"--region", "1,1,0,5", "{in}", "{out}"}, 2,
                "region 1,1,0,5 has no area: W and H must be at least 1 (see --help)"},
        Refusal{"RegionOfNegativeHeight", ValidInput(), {"--region", "1,1,5,-2", "{in}", "{out}"}, 2,
                "region 1,1,5,-2 has no area: W and H must be at least 1 (see --help)"},
        Refusal{"RegionOfThreeNumbers", ValidInput(), {"--region", "1,2,3", "{in}", "{out}"}, 2,
                "bad region '1,2,3': expected X,Y,W,H, four whole numbers such as 10,20,300,40 (see --help)"},
        Refusal{"RegionOfFiveNumbers", ValidInput(), {"--region", "1,2,3,4,5", "{in}", "{out}"}, 2,
                "bad region '1,2,3,4,5': expected X,Y,W,H, four whole numbers such as 10,20,300,40 (see --help)"},
        Refusal{"RegionWithSpaces", ValidInput(), {"--region", "1, 2, 3, 4", "{in}", "{out}"}, 2,
                "bad region '1, 2, 3, 4': expected X,Y,W,H, four whole numbers such as 10,20,300,40 (see --help)"},
        Refusal{"RegionBeyond32Bits", ValidInput(), {"--region", "0,0,4294967296,4", "{in}", "{out}"}, 2,
                "bad region '0,0,4294967296,4': expected X,Y,W,H, four whole numbers such as 10,20,300,40 (see --help)"},
        Refusal{"RegionMissing", ValidInput(), {"{in}", "{out}", "--region"}, 2, "--region needs X,Y,W,H (see --help)"},
        Refusal{"StandardInputEmpty", {}, {"-", "{out}"}, 1, "standard input: not a PNG or JPEG file"},
        Refusal{"UnknownOption", ValidInput(), {"--fast", "{in}", "{out}"}, 2,
                "unknown option --fast (see --help)"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
