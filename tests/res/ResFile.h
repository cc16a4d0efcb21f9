#pragma once

// The entries of a compiled .res file and their names.

#include "tests/res/ByteReader.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A resource type or name: an ordinal, or a string ("" where a template has none).
struct ResourceId {
    ResourceId() = default;
    ResourceId(int ordinal) : value(static_cast<std::uint16_t>(ordinal)) {}
    ResourceId(std::u16string name) : value(std::move(name)) {}
    ResourceId(const char16_t* name) : value(std::u16string(name)) {}
    bool operator==(const ResourceId&) const = default;

    std::variant<std::uint16_t, std::u16string> value;
};

// Reads a name-or-ordinal field: 0xFFFF and an ordinal, or a NUL-terminated UTF-16 string.
ResourceId ReadResourceId(ByteReader& reader);
// 102, or "AFX_DIALOG_LAYOUT" in quotes with anything but printable ASCII as \uXXXX.
std::string Describe(const ResourceId& id);
void PrintTo(const ResourceId& id, std::ostream* out);

struct Resource {
    ResourceId type;
    ResourceId name;
    std::uint16_t language;
    std::vector<std::uint8_t> data;
};

// The entries of a 32-bit .res file, as the resource compiler wrote them, without the
// empty entry that opens the file.
std::vector<Resource> ReadResFile(std::span<const std::uint8_t> bytes);
