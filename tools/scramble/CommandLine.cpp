#include "tools/scramble/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

std::optional<std::uint32_t> ParseSeed(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    // from_chars takes no sign, space or prefix, so only digits reach it.
    std::uint32_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return seed;
}

std::optional<std::uint32_t> ParseColour(std::string_view text)
{
    constexpr std::pair<std::string_view, std::uint32_t> kNames[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"gray", 0x808080}, {"grey", 0x808080}};
    for (const auto& [name, colour] : kNames) {
        if (text == name)
            return colour;
    }
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    // from_chars would stop at the first character that is not a digit, so all six are checked first.
    const std::string_view digits = text.substr(1);
    const auto isHexDigit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (!std::all_of(digits.begin(), digits.end(), isHexDigit))
        return std::nullopt;
    std::uint32_t colour = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), colour, 16);
    return colour;
}

std::optional<Region> ParseRegion(std::string_view text)
{
    std::int32_t numbers[4] = {};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        if (i > 0 && (at == end || *at++ != ','))
            return std::nullopt;
        // from_chars takes a minus sign but no plus, space or prefix.
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        if (error != std::errc())
            return std::nullopt;
        at = next;
    }
    if (at != end)
        return std::nullopt;
    return Region{numbers[0], numbers[1], numbers[2], numbers[3]};
}

ScrambleCommand ParseCommandLine(std::span<const std::string_view> args)
{
    ScrambleCommand command;
    std::vector<std::string_view> paths;
    for (auto arg = args.begin(); arg != args.end(); ++arg) {
        if (*arg == "--help" || *arg == "-h") {
            command.help = true;
            return command;
        }
        if (*arg == "--version") {
            command.version = true;
            return command;
        }
        if (*arg == "--region") {
            if (++arg == args.end())
                throw UsageError("--region needs X,Y,W,H");
            const std::optional<Region> region = ParseRegion(*arg);
            if (!region)
                throw UsageError("bad region '" + std::string(*arg) +
                                 "': expected X,Y,W,H, four whole numbers such as 10,20,300,40");
            if (region->width <= 0 || region->height <= 0)
                throw UsageError("region " + std::string(*arg) + " has no area: W and H must be at least 1");
            command.regions.push_back(*region);
            continue;
        }
        if (*arg == "--seed") {
            if (command.seed)
                throw UsageError("--seed is given twice");
            if (++arg == args.end())
                throw UsageError("--seed needs a number");
            command.seed = ParseSeed(*arg);
            if (!command.seed)
                throw UsageError("bad seed '" + std::string(*arg) +
                                 "': expected a whole number from 0 to 4294967295");
            continue;
        }
        if (*arg == "--fill") {
            if (command.fill)
                throw UsageError("--fill is given twice");
            if (++arg == args.end())
                throw UsageError("--fill needs a colour");
            command.fill = ParseColour(*arg);
            if (!command.fill)
                throw UsageError("bad colour '" + std::string(*arg) +
                                 "': expected black, white, gray, grey or #RRGGBB");
            continue;
        }
        if (arg->size() > 1 && arg->starts_with('-'))
            throw UsageError("unknown option " + std::string(*arg));
        paths.push_back(*arg);
    }
    if (paths.size() != 2)
        throw UsageError("expected IN and OUT, got " + std::to_string(paths.size()) +
                         (paths.size() == 1 ? " file" : " files"));
    if (command.fill && command.seed)
        throw UsageError("--fill takes no --seed: a filled region draws no random numbers");
    if (command.fill && command.regions.empty())
        throw UsageError("--fill needs a --region: it paints the regions given, never the whole picture");
    command.input = paths[0];
    command.output = paths[1];
    return command;
}
