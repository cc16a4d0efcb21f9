#include "tools/scramble/CommandLine.h"

#include <charconv>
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

ScrambleCommand ParseCommandLine(std::span<const std::string_view> args)
{
    ScrambleCommand command;
    std::vector<std::string_view> paths;
    for (auto arg = args.begin(); arg != args.end(); ++arg) {
        if (*arg == "--help" || *arg == "-h") {
            command.help = true;
            return command;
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
        if (arg->size() > 1 && arg->starts_with('-'))
            throw UsageError("unknown option " + std::string(*arg));
        paths.push_back(*arg);
    }
    if (paths.size() != 2)
        throw UsageError("expected IN.png and OUT.png, got " + std::to_string(paths.size()) +
                         (paths.size() == 1 ? " file" : " files"));
    command.input = paths[0];
    command.output = paths[1];
    return command;
}
