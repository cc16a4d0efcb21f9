#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One node of a version resource (VS_VERSIONINFO, StringFileInfo, a string table, String,
// VarFileInfo, Var): its key, its value and the nodes inside it.
struct VersionNode {
    std::u16string key;
    bool isText;                     // wType 1
    std::uint16_t valueLength;       // wValueLength: characters for text, else bytes
    std::vector<std::uint8_t> value;
    std::vector<VersionNode> children;

    // A text value without its terminating NUL; throws if it has none.
    std::u16string Text() const;
    // The one child with this key; throws if there is none or more than one.
    const VersionNode& Child(std::u16string_view key) const;
};

// Throws std::runtime_error on lengths that overrun their parent or the data.
VersionNode ReadVersionInfo(std::span<const std::uint8_t> bytes);
