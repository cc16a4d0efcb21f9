#include "tests/res/CompiledResources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<std::uint8_t> ReadCompiledResFile(const std::string& architecture)
{
    const std::string path = TESSARO_COMPILED_RES_DIR "/Tessaro-" + architecture + ".res";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

void CompiledResources::SetUp()
{
    m_resources = ReadResFile(ReadCompiledResFile(GetParam()));
}

const Resource& CompiledResources::Find(const ResourceId& type, const ResourceId& name) const
{
    const auto matches = [&](const Resource& r) { return r.type == type && r.name == name; };
    const auto found = std::find_if(m_resources.begin(), m_resources.end(), matches);
    if (found == m_resources.end() || std::count_if(m_resources.begin(), m_resources.end(), matches) != 1)
        throw std::runtime_error("not exactly one resource of type " + Describe(type) + ", name " + Describe(name));
    return *found;
}
