#include "imaging/ScramblePixels.h"
#include "tests/tools/PngFixtures.h"
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;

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

std::vector<std::uint32_t> ScrambledWords(const TestPicture& picture, std::uint32_t seed)
{
    std::vector<std::uint32_t> words = picture.Words();
    PixelBuffer buffer{words.data(), picture.width, picture.height};
    RandomSource random(seed);
    ScramblePixels(buffer, random);
    for (std::uint32_t& word : words)
        word &= 0x00FFFFFF;
    return words;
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
    const std::vector<std::uint32_t> expected = ScrambledWords(picture, kSeed);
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
    EXPECT_EQ(DecodeRgbPng(ReadFileBytes(out), width, height), ScrambledWords(ColourPicture(), 1));
    EXPECT_EQ(Snapshot(folder.Path()).size(), 2u);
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

TEST(ScrambleTool, HelpExplainsTheUsageOnStandardOutput)
{
    const ToolRun run = RunScrambleTool({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("Usage: tessaro-scramble [--seed N] IN.png OUT.png\n")) << run.out;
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

INSTANTIATE_TEST_SUITE_P(
    ScrambleTool, ScrambleToolRefusal,
    testing::Values(
        Refusal{"MissingInput", {}, kInOut, 1, "{in}: cannot open it: No such file or directory"},
        Refusal{"InputIsAFolder", [](const fs::path& in) { fs::create_directory(in); }, kInOut, 1,
                "{in}: cannot read: Is a directory"},
        Refusal{"EmptyInput", InputOf([] { return Bytes{}; }), kInOut, 1, "{in}: not a PNG file"},
        Refusal{"TextInput", InputOf([] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }), kInOut, 1,
                "{in}: not a PNG file"},
        Refusal{"JpegInput", InputOf([] { return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}; }),
                kInOut, 1, "{in}: not a PNG file"},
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
        Refusal{"OutputMissing", ValidInput(), {"{in}"}, 2,
                "expected IN.png and OUT.png, got 1 file (see --help)"},
        Refusal{"UnknownOption", ValidInput(), {"--fast", "{in}", "{out}"}, 2,
                "unknown option --fast (see --help)"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
