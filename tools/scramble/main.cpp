// tessaro-scramble: applies Tessaro's mosaic to a PNG file.
#include "imaging/RandomSource.h"
#include "imaging/ScramblePixels.h"
#include "tools/png/PngImage.h"
#include "tools/scramble/CommandLine.h"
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

// Milliseconds since the machine started, wrapping like the tick count Tessaro seeds from.
std::uint32_t MillisecondTicks()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// An error that already names the file it is about.
std::runtime_error AboutFile(const std::string& path, const std::exception& error)
{
    return std::runtime_error(path + ": " + error.what());
}

PngImage ReadPicture(const std::string& path)
{
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                                   &std::fclose);
    if (!file)
        throw std::runtime_error(path + ": cannot open it: " + std::strerror(errno));
    try {
        return ReadPng(file.get());
    } catch (const PngError& error) {
        throw AboutFile(path, error);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(path + ": not enough memory for the picture");
    }
}

void WritePicture(const std::string& path, const PixelBuffer& pixels)
{
    try {
        WriteFileAtomically(path, [&](std::FILE* file) { WritePng(file, pixels); });
    } catch (const std::runtime_error& error) {
        throw AboutFile(path, error);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        const ScrambleCommand command = ParseCommandLine(args);
        if (command.help) {
            std::fwrite(kHelpText.data(), 1, kHelpText.size(), stdout);
            return 0;
        }
        PngImage image = ReadPicture(command.input);
        SeedRandom(command.seed.value_or(MillisecondTicks()));
        PixelBuffer pixels = image.Pixels();
        ScramblePixels(pixels);
        WritePicture(command.output, pixels);
        return 0;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tessaro-scramble: %s (see --help)\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessaro-scramble: %s\n", error.what());
        return 1;
    }
}
