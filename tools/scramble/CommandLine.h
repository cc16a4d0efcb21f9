#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

inline constexpr std::string_view kHelpText =
    "Usage: tessaro-scramble [--seed N] IN.png OUT.png\n"
    "Scrambles a PNG picture with Tessaro's mosaic (3 x 3 block noise, then random swaps\n"
    "inside runs of ten pixels) and writes it as an 8-bit RGB PNG. Any PNG is read; gray is\n"
    "spread to RGB, 16-bit samples are scaled to 8, alpha is dropped.\n"
    "  --seed N  start the random source at N (0 to 4294967295, or 0x0 to 0xFFFFFFFF), so\n"
    "            the same picture gives the same mosaic; without it the seed is a\n"
    "            millisecond clock, as in Tessaro itself\n"
    "  --help    show this text\n";

// What the user asked for.
struct ScrambleCommand {
    bool help = false;
    std::optional<std::uint32_t> seed;  // none: seed from the clock
    std::string input;
    std::string output;
};

// A command line the tool cannot act on; the message says why, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments that follow the program's name. Throws UsageError.
ScrambleCommand ParseCommandLine(std::span<const std::string_view> args);

// A whole unsigned 32-bit number in decimal, or in hexadecimal after "0x"; nothing else.
std::optional<std::uint32_t> ParseSeed(std::string_view text);
