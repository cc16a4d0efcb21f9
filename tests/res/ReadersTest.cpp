#include "tests/res/CompiledResources.h"
#include "tests/res/DialogTemplate.h"
#include "tests/res/VersionInfo.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The resource tests stand on these readers: damaged input must end in a clear error,
// never in a read past the data (the sanitize preset runs these too).
struct Reader {
    std::function<std::vector<std::uint8_t>()> load;
    std::function<void(const std::vector<std::uint8_t>&)> read;
};

std::vector<std::uint8_t> CompiledData(const ResourceId& type)
{
    for (const Resource& r : ReadResFile(ReadCompiledResFile("x86_64")))
        if (r.type == type)
            return r.data;
    throw std::runtime_error("no resource of type " + Describe(type));
}

const Reader kResFile{[] { return ReadCompiledResFile("x86_64"); }, [](const auto& b) { ReadResFile(b); }};
const Reader kDialog{[] { return CompiledData(kDialogType); }, [](const auto& b) { ReadDialogTemplate(b); }};
const Reader kVersion{[] { return CompiledData(kVersionType); }, [](const auto& b) { ReadVersionInfo(b); }};

struct Damage {
    std::string name;
    const Reader* reader;
    std::function<void(std::vector<std::uint8_t>&)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

class DamagedInput : public testing::TestWithParam<Damage> {};

TEST_P(DamagedInput, EndsInAnErrorInsteadOfAnOverrun)
{
    const Damage& damage = GetParam();
    std::vector<std::uint8_t> bytes = damage.reader->load();
    damage.apply(bytes);
    EXPECT_THROW(damage.reader->read(bytes), std::runtime_error);
}

auto CutTo(std::size_t size)
{
    return [=](std::vector<std::uint8_t>& b) { b.resize(size); };
}

auto CutBy(std::size_t count)
{
    return [=](std::vector<std::uint8_t>& b) { b.resize(b.size() - count); };
}

auto Poke(std::size_t offset, std::uint8_t low, std::uint8_t high)
{
    return [=](std::vector<std::uint8_t>& b) { b.at(offset) = low; b.at(offset + 1) = high; };
}

INSTANTIATE_TEST_SUITE_P(
    Readers, DamagedInput,
    testing::Values(
        Damage{"ResCutInsideTheOpeningEntry", &kResFile, CutTo(20)},
        Damage{"ResCutInsideTheSecondHeader", &kResFile, CutTo(40)},
        Damage{"ResCutInsideTheLastData", &kResFile, CutBy(5)},
        Damage{"ResWithoutTheOpeningEntry", &kResFile, [](auto& b) { b.erase(b.begin(), b.begin() + 32); }},
        Damage{"ResHeaderSizeBelowItsOwnFields", &kResFile, Poke(4, 4, 0)},
        Damage{"DialogCutInsideTheLabelText", &kDialog, CutBy(6)},
        Damage{"DialogCountingOneControlTooMany", &kDialog, Poke(16, 2, 0)},
        Damage{"DialogWithATrailingByte", &kDialog, [](auto& b) { b.push_back(0); }},
        Damage{"VersionLongerThanItsData", &kVersion, Poke(0, 0xFF, 0xFF)},
        Damage{"VersionChildLongerThanItsParent", &kVersion, Poke(92, 0xFF, 0x0F)}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
