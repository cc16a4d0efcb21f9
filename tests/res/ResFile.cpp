#include "tests/res/ResFile.h"

#include <cstdio>
#include <stdexcept>

ResourceId ReadResourceId(ByteReader& reader)
{
    ByteReader peek = reader;
    if (peek.U16() != 0xFFFF)
        return reader.String();
    reader.U16();
    return reader.U16();
}

std::string Describe(const ResourceId& id)
{
    if (const auto* ordinal = std::get_if<std::uint16_t>(&id.value))
        return std::to_string(*ordinal);
    std::string text = "\"";
    for (const char16_t c : std::get<std::u16string>(id.value)) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
        text += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : escaped;
    }
    return text + '"';
}

void PrintTo(const ResourceId& id, std::ostream* out)
{
    *out << Describe(id);
}

namespace {

// Each entry: data size, header size, type, name, then (DWORD-aligned) data version,
// memory flags, language, version and characteristics; data and the next entry on
// DWORD boundaries.
Resource ReadEntry(ByteReader& file)
{
    const std::uint32_t dataSize = file.U32();
    const std::uint32_t headerSize = file.U32();
    if (headerSize < 8)
        throw std::runtime_error("resource header at offset " + std::to_string(file.Offset() - 8) +
                                 " claims " + std::to_string(headerSize) + " bytes");
    ByteReader header = file.Sub(headerSize - 8);
    Resource resource;
    resource.type = ReadResourceId(header);
    resource.name = ReadResourceId(header);
    header.AlignTo4();
    header.U32();  // data version
    header.U16();  // memory flags
    resource.language = header.U16();
    const auto data = file.Bytes(dataSize);
    resource.data.assign(data.begin(), data.end());
    file.AlignTo4();
    return resource;
}

}  // namespace

std::vector<Resource> ReadResFile(std::span<const std::uint8_t> bytes)
{
    ByteReader file(bytes);
    const Resource opening = ReadEntry(file);
    if (opening.type != 0 || opening.name != 0 ||
        !opening.data.empty())
        throw std::runtime_error("not a 32-bit .res file: it does not open with the empty entry");
    std::vector<Resource> resources;
    while (!file.AtEnd())
        resources.push_back(ReadEntry(file));
    return resources;
}
