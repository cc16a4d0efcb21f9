#pragma once

#include "tools/scramble/ScrambleRegion.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kHelpText =
    "Usage: tessaro-scramble [--region X,Y,W,H]... [--seed N | --fill COLOUR] IN OUT\n"
    "Scrambles a picture with Tessaro's mosaic (3 x 3 block noise, then random swaps inside\n"
    "runs of ten pixels), the whole of it or only the regions given, or paints the regions\n"
    "over with one colour, and writes it as an 8-bit RGB PNG. IN is a PNG or a JPEG, told\n"
    "apart by its first bytes, not by its name: gray is spread to RGB, 16-bit samples are\n"
    "scaled to 8, alpha is dropped. The output carries none of the input's metadata (no text\n"
    "chunks, no EXIF, no thumbnail). A dash for IN or OUT stands for standard input or\n"
    "standard output.\n"
    "\n"
    "The mosaic keeps the look of a screen and hides detail from a glance, but it is not\n"
    "redaction: the layout and the length of what it covers still show, and scrambled text\n"
    "can sometimes be read back. To remove what a region holds, fill it.\n"
    "\n"
    "Options:\n"
    "  --region X,Y,W,H  scramble only this rectangle: its left and top pixel X and Y, W pixels\n"
    "                    wide and H high. Repeat it for more rectangles; each is scrambled as\n"
    "                    a picture of its own, in the order given, and the rest of the picture\n"
    "                    keeps its pixels. A rectangle partly outside the picture is cut to it;\n"
    "                    one wholly outside is an error\n"
    "  --seed N          start the random source at N (0 to 4294967295, or 0x0 to 0xFFFFFFFF),\n"
    "                    so the same picture gives the same mosaic; without it the seed is a\n"
    "                    millisecond clock, as in Tessaro itself\n"
    "  --fill COLOUR     paint every region with this one colour instead of the mosaic, so that\n"
    "                    nothing of what lay there is left: black, white, gray (or grey), or\n"
    "                    #RRGGBB such as #202020. It needs --region and takes no --seed\n"
    "  --version         show the version\n"
    "  --help            show this text\n"
    "\n"
    "Examples:\n"
    "  The whole screenshot:\n"
    "    tessaro-scramble screenshot.png mosaic.png\n"
    "\n"
    "  Only two lines of it, a JPEG this time:\n"
    "    tessaro-scramble --region 40,120,300,24 --region 40,200,180,24 shot.jpg hidden.png\n"
    "\n"
    "  The first of them gone for good under a black box:\n"
    "    tessaro-scramble --fill black --region 40,120,300,24 shot.jpg boxed.png\n"
    "\n"
    "  The same mosaic every time, through a pipe:\n"
    "    tessaro-scramble --seed 7 - - < shot.png > mosaic.png\n";

// What the user asked for.
struct ScrambleCommand {
    bool help = false;
    bool version = false;
    std::optional<std::uint32_t> seed;  // none: seed from the clock
    std::optional<std::uint32_t> fill;  // the regions' colour, 0x00RRGGBB; none: scramble them
    std::vector<Region> regions;        // none: the whole picture
    std::string input;                  // "-": standard input
    std::string output;                 // "-": standard output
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

// One of the colour names of --help, or "#RRGGBB" in hexadecimal digits of either case; as the
// word 0x00RRGGBB.
std::optional<std::uint32_t> ParseColour(std::string_view text);

// "X,Y,W,H": four whole signed 32-bit decimal numbers; nothing else. The size is not checked.
std::optional<Region> ParseRegion(std::string_view text);
