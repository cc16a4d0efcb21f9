// tessaro-scramble: applies Tessaro's mosaic to a PNG or JPEG picture, or to parts of it.
#include "imaging/RandomSource.h"
#include "imaging/ScramblePixels.h"
#include "tools/picture/OpenedFile.h"
#include "tools/picture/ReadPicture.h"
#include "tools/png/PngImage.h"
#include "tools/scramble/CommandLine.h"
#include "tools/scramble/FillRegion.h"
#include "tools/scramble/ScrambleRegion.h"
#include "tools/scramble/WriteFileAtomically.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kStandardStream = "-";

// Milliseconds since the machine started, wrapping like the tick count Tessaro seeds from.
std::uint32_t MillisecondTicks()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// An error that names the file it is about.
std::runtime_error AboutFile(const std::string& name, const std::exception& error)
{
    return std::runtime_error(name + ": " + error.what());
}

std::string InputName(const std::string& path)
{
    return path == kStandardStream ? "standard input" : path;
}

Picture ReadInput(const std::string& path)
{
    const std::string name = InputName(path);
    const OpenedFile opened(path == kStandardStream ? nullptr : std::fopen(path.c_str(), "rb"));
    if (path != kStandardStream && !opened)
        throw std::runtime_error(name + ": cannot open it: " + std::strerror(errno));
    try {
        return ReadPicture(opened ? opened.get() : stdin);
    } catch (const PictureError& error) {
        throw AboutFile(name, error);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(name + ": not enough memory for the picture");
    }
}

// The regions cut to the picture; one that lies wholly outside it is an error.
std::vector<Region> RegionsInside(const std::vector<Region>& regions, const std::string& input,
                                  const Picture& picture)
{
    std::vector<Region> inside;
    for (const Region& region : regions) {
        const std::optional<Region> clipped = ClipRegion(region, picture.width, picture.height);
        if (!clipped)
            throw std::runtime_error(InputName(input) + ": region " + std::to_string(region.x) + "," +
                                     std::to_string(region.y) + "," + std::to_string(region.width) + "," +
                                     std::to_string(region.height) + " lies outside the " +
                                     std::to_string(picture.width) + " x " +
                                     std::to_string(picture.height) + " picture");
        inside.push_back(*clipped);
    }
    return inside;
}

// The whole picture when no region is given, else each region alone, in order. The buffer
// is a view, taken by value, of the picture's words.
void Scramble(PixelBuffer pixels, const std::vector<Region>& regions, std::uint32_t seed)
{
    RandomSource random(seed);
    if (regions.empty())
        ScramblePixels(pixels, random);
    for (const Region& region : regions)
        ScrambleRegion(pixels, region, random);
}

void WriteOutput(const std::string& path, const PixelBuffer& pixels)
{
    if (path != kStandardStream) {
        try {
            WriteFileAtomically(path, [&](std::FILE* file) { WritePng(file, pixels); });
        } catch (const std::runtime_error& error) {
            throw AboutFile(path, error);
        }
        return;
    }
    try {
        WritePng(stdout, pixels);
    } catch (const std::runtime_error& error) {
        throw AboutFile("standard output", error);
    }
    if (std::fflush(stdout) != 0)
        throw std::runtime_error(std::string("standard output: cannot write: ") + std::strerror(errno));
}

void Print(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        const ScrambleCommand command = ParseCommandLine(args);
        if (command.help) {
            Print(kHelpText);
            return 0;
        }
        if (command.version) {
            Print("tessaro-scramble " TESSARO_VERSION "\n");
            return 0;
        }
        Picture picture = ReadInput(command.input);
        const std::vector<Region> regions = RegionsInside(command.regions, command.input, picture);
        const PixelBuffer pixels = picture.Pixels();
        if (command.fill) {
            for (const Region& region : regions)
                FillRegion(pixels, region, *command.fill);
        } else {
            Scramble(pixels, regions, command.seed.value_or(MillisecondTicks()));
        }
        WriteOutput(command.output, pixels);
        return 0;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tessaro-scramble: %s (see --help)\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessaro-scramble: %s\n", error.what());
        return 1;
    }
}
