/*
 * Checks the command line parser by comparing parsed commands, optional values and error texts
 * with expected ones. Parse hands a list of words to ParseCommandLine and lets a refusal escape,
 * while UsageMessage turns the refusal into a string for the table of usage cases at the end.
 * ParseSeed and ParseColour are also tried directly, where a refused text gives an empty result
 * instead of an exception.
 */
#include "tools/scramble/CommandLine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

ScrambleCommand Parse(std::vector<std::string_view> args)
{
    return ParseCommandLine(args);
}

// An accepted line gives "no error", which matches no expected message, so a missing refusal shows
// up as a failed comparison. Exceptions other than UsageError pass through and fail the test.
std::string UsageMessage(std::vector<std::string_view> args)
{
    try {
        Parse(args);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "no error";
}

TEST(CommandLine, TakesTwoFilesWithAnOptionalSeedAnywhere)
{
    const ScrambleCommand plain = Parse({"in.png", "out.png"});
    EXPECT_FALSE(plain.help);
    EXPECT_FALSE(plain.seed);
    EXPECT_EQ(plain.input, "in.png");
    EXPECT_EQ(plain.output, "out.png");

    for (const auto& args : {std::vector<std::string_view>{"--seed", "42", "a.png", "b.png"},
                             std::vector<std::string_view>{"a.png", "--seed", "42", "b.png"},
                             std::vector<std::string_view>{"a.png", "b.png", "--seed", "42"}}) {
        const ScrambleCommand command = Parse(args);
        // Comparing with 42u also proves that the seed is present, since an empty optional equals
        // no number.
        EXPECT_EQ(command.seed, 42u);
        EXPECT_EQ(command.input, "a.png");
        EXPECT_EQ(command.output, "b.png");
    }
    EXPECT_EQ(Parse({"-", "out.png"}).input, "-") << "a lone dash is a file name";
}

TEST(CommandLine, HelpWinsOverEverythingElse)
{
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
    // The seed is junk and OUT is absent, yet neither may be reported once help is asked for.
    EXPECT_TRUE(Parse({"in.png", "--help", "--seed", "junk"}).help);
}

TEST(CommandLine, SeedsCoverTheWholeUnsignedRange)
{
    EXPECT_EQ(ParseSeed("0"), 0u);
    EXPECT_EQ(ParseSeed("4294967295"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseSeed("0xFFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseSeed("0x1c71c7"), 0x1C71C7u);
    EXPECT_EQ(ParseSeed("007"), 7u);
}

TEST(CommandLine, RefusesSeedsThatAreNotOneWholeUnsignedNumber)
{
    // 4294967296 and 0x100000000 are both 2^32, one past the range, so overflow must be noticed
    // and not wrapped. The signs and the leading space are forms that strtoul would let through.
    for (const char* text : {"", "-1", "+1", "4294967296", "99999999999999999999", "0x100000000",
                             "12x", "1.5", " 12", "12 ", "0x", "0x-1", "1e3", "abc", "0b101"}) {
        EXPECT_FALSE(ParseSeed(text)) << '"' << text << '"';
    }
}

TEST(CommandLine, ColoursAreTheNamesOrSixHexDigits)
{
    const std::pair<const char*, std::uint32_t> colours[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF},   {"gray", 0x808080},    {"grey", 0x808080},
        {"#000000", 0},      {"#FFFFFF", 0xFFFFFF}, {"#aBc0eF", 0xABC0EF}, {"#202020", 0x202020}};
    for (const auto& [text, word] : colours)
        EXPECT_EQ(ParseColour(text), word) << text;
}

TEST(CommandLine, RefusesAnyOtherColour)
{
    // "#-12345", "#+12345" and "# 12345" have the seven characters of a good colour, so a length
    // check followed by a lenient number parser would accept them.
    for (const char* text : {"", "Black", "BLACK", "red", "black ", "#", "#12345", "#1234567", "#12345g",
                             "#-12345", "#+12345", "# 12345", "#0x1234", "202020", "0x202020", "##202020"}) {
        EXPECT_FALSE(ParseColour(text)) << '"' << text << '"';
    }
}

TEST(CommandLine, FillTakesRegionsAnywhereAndNoSeed)
{
    const ScrambleCommand command = Parse({"--region", "1,2,3,4", "a.png", "--fill", "#102030", "b.png"});
    EXPECT_EQ(command.fill, 0x102030u);
    EXPECT_FALSE(command.seed);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(command.regions, (std::vector<Region>{{1, 2, 3, 4}}));
    EXPECT_FALSE(Parse({"--region", "1,2,3,4", "a.png", "b.png"}).fill) << "no --fill: the regions are scrambled";
}

struct UsageCase {
    std::vector<std::string_view> args;
    const char* message;
};

void PrintTo(const UsageCase& usage, std::ostream* os)
{
    *os << '"' << usage.message << '"';
}

class CommandLineUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(CommandLineUsage, IsRefusedWithOneLineSayingWhy)
{
    EXPECT_EQ(UsageMessage(GetParam().args), GetParam().message);
}

// Messages are compared whole, so a change of wording in the parser has to be repeated here.
// "--fill blue" comes with a region, which leaves the colour as the thing to refuse.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineUsage,
    testing::Values(
        UsageCase{{}, "expected IN and OUT, got 0 files"},
        UsageCase{{"in.png"}, "expected IN and OUT, got 1 file"},
        UsageCase{{"a.png", "b.png", "c.png"}, "expected IN and OUT, got 3 files"},
        UsageCase{{"--sed", "1", "a.png", "b.png"}, "unknown option --sed"},
        UsageCase{{"a.png", "b.png", "--seed"}, "--seed needs a number"},
        UsageCase{{"--seed", "-1", "a.png", "b.png"},
                  "bad seed '-1': expected a whole number from 0 to 4294967295"},
        UsageCase{{"--seed", "1", "--seed", "2", "a.png", "b.png"}, "--seed is given twice"},
        UsageCase{{"--seed", "1", "--fill", "black", "--region", "0,0,1,1", "a.png", "b.png"},
                  "--fill takes no --seed: a filled region draws no random numbers"},
        UsageCase{{"--fill", "black", "a.png", "b.png"},
                  "--fill needs a --region: it paints the regions given, never the whole picture"},
        UsageCase{{"--fill", "blue", "--region", "0,0,1,1", "a.png", "b.png"},
                  "bad colour 'blue': expected black, white, gray, grey or #RRGGBB"}));

}  // namespace
