#pragma once

// The compiled resource script of each architecture, read back for the tests, and the
// resource types and languages they look for.

#include "tests/res/ResFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint16_t kIconType = 3;
constexpr std::uint16_t kDialogType = 5;
constexpr std::uint16_t kGroupIconType = 14;
constexpr std::uint16_t kVersionType = 16;
constexpr std::uint16_t kManifestType = 24;

constexpr std::uint16_t kKorean = 0x0412;
constexpr std::uint16_t kEnglishUs = 0x0409;

// The resource script as each architecture's windres compiles it (the parameter names the
// architecture); the build writes both .res files beside the tests.
class CompiledResources : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    // The one resource of this type and name; throws if there is none or more than one.
    const Resource& Find(const ResourceId& type, const ResourceId& name) const;

    std::vector<Resource> m_resources;
};

std::vector<std::uint8_t> ReadCompiledResFile(const std::string& architecture);

#define INSTANTIATE_FOR_BOTH_ARCHITECTURES(suite)                                 \
    INSTANTIATE_TEST_SUITE_P(Windres, suite, testing::Values("x86_64", "i686"), \
                             [](const testing::TestParamInfo<std::string>& info) { return info.param; })
