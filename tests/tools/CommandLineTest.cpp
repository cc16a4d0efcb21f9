#include "tools/scramble/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ScrambleCommand Parse(std::vector<std::string_view> args)
{
    return ParseCommandLine(args);
}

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
    for (const char* text : {"", "-1", "+1", "4294967296", "99999999999999999999", "0x100000000",
                             "12x", "1.5", " 12", "12 ", "0x", "0x-1", "1e3", "abc", "0b101"}) {
        EXPECT_FALSE(ParseSeed(text)) << '"' << text << '"';
    }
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
        UsageCase{{"--seed", "1", "--seed", "2", "a.png", "b.png"}, "--seed is given twice"}));

}  // namespace
