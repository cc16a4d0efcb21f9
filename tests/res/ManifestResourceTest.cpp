#include "tests/res/CompiledResources.h"

#include <gmock/gmock.h>

#include <regex>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kProcessManifest = 1;  // CREATEPROCESS_MANIFEST_RESOURCE_ID

std::vector<std::string> ElementNames(const std::string& xml)
{
    static const std::regex start("<([A-Za-z][\\w.:-]*)");
    std::vector<std::string> names;
    for (std::sregex_iterator it(xml.begin(), xml.end(), start), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

// The first start tag of this element, or "" if there is none.
std::string StartTag(const std::string& xml, const std::string& element)
{
    std::smatch match;
    return std::regex_search(xml, match, std::regex("<" + element + "\\b[^>]*>")) ? match.str() : "";
}

std::string Attribute(const std::string& tag, const std::string& name)
{
    std::smatch match;
    return std::regex_search(tag, match, std::regex("\\s" + name + "=\"([^\"]*)\"")) ? match.str(1) : "";
}

class ManifestResource : public CompiledResources {
protected:
    void SetUp() override
    {
        CompiledResources::SetUp();
        const std::vector<std::uint8_t>& data = Find(kManifestType, kProcessManifest).data;
        m_text.assign(data.begin(), data.end());
    }

    std::string m_text;
};

TEST_P(ManifestResource, IsUtf8WithByteOrderMarkAndStandaloneXml)
{
    ASSERT_TRUE(m_text.starts_with("\xEF\xBB\xBF"));
    const std::string declaration = StartTag(m_text.substr(3), "\\?xml");
    EXPECT_TRUE(m_text.substr(3).starts_with(declaration)) << "the declaration comes first";
    EXPECT_EQ(Attribute(declaration, "version"), "1.0");
    EXPECT_EQ(Attribute(declaration, "standalone"), "yes");
    EXPECT_EQ(Attribute(StartTag(m_text, "assembly"), "manifestVersion"), "1.0");
}

TEST_P(ManifestResource, RunsAsTheInvokingUserWithoutUiAccess)
{
    const std::string level = StartTag(m_text, "requestedExecutionLevel");
    EXPECT_EQ(Attribute(level, "level"), "asInvoker");
    EXPECT_EQ(Attribute(level, "uiAccess"), "false");
}

std::string ElementText(const std::string& xml, const std::string& element)
{
    std::smatch value;
    return std::regex_search(xml, value, std::regex("<" + element + "\\b[^>]*>([^<]*)</" + element + ">"))
               ? value.str(1)
               : "";
}

// Windows 10 1703 and later read the newer setting; Windows 7 and 8 read only the older one and
// keep the program aware of the system DPI.
TEST_P(ManifestResource, DeclaresPerMonitorV2AwarenessAndSystemAwarenessWhereThatIsUnknown)
{
    EXPECT_EQ(Attribute(StartTag(m_text, "dpiAware"), "xmlns"), "http://schemas.microsoft.com/SMI/2005/WindowsSettings");
    EXPECT_EQ(ElementText(m_text, "dpiAware"), "true");
    EXPECT_EQ(Attribute(StartTag(m_text, "dpiAwareness"), "xmlns"),
              "http://schemas.microsoft.com/SMI/2016/WindowsSettings");
    EXPECT_EQ(ElementText(m_text, "dpiAwareness"), "PerMonitorV2");
}

TEST_P(ManifestResource, HoldsItsThreeSettingsAndNothingElse)
{
    // No dependentAssembly (common controls 6) and no compatibility list among them.
    EXPECT_THAT(ElementNames(m_text),
                testing::ElementsAre("assembly", "trustInfo", "security", "requestedPrivileges",
                                     "requestedExecutionLevel", "application", "windowsSettings", "dpiAware",
                                     "dpiAwareness"));
}

INSTANTIATE_FOR_BOTH_ARCHITECTURES(ManifestResource);

}  // namespace
