#include "res/resource.h"
#include "tests/res/CompiledResources.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Entry(const ResourceId& type, const ResourceId& name, std::uint16_t language)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", language);
    return "type " + Describe(type) + ", name " + Describe(name) + ", language " + hex;
}

using ResourceInventory = CompiledResources;

TEST_P(ResourceInventory, HoldsOnlyTheProgramsResourcesAllKoreanButTheManifest)
{
    std::vector<std::string> expected = {
        Entry(kDialogType, IDD_OVERLAY, kKorean),
        Entry(u"AFX_DIALOG_LAYOUT", IDD_OVERLAY, kKorean),
        Entry(kGroupIconType, IDI_APP, kKorean),
        Entry(kVersionType, 1, kKorean),
        Entry(kManifestType, 1, kEnglishUs),
    };
    for (std::uint16_t image = 1; image <= 13; ++image)
        expected.push_back(Entry(kIconType, image, kKorean));

    std::vector<std::string> actual;
    for (const Resource& r : m_resources)
        actual.push_back(Entry(r.type, r.name, r.language));
    EXPECT_THAT(actual, testing::UnorderedElementsAreArray(expected));
}

INSTANTIATE_FOR_BOTH_ARCHITECTURES(ResourceInventory);

}  // namespace
