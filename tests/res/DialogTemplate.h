#pragma once

// A dialog template resource (DLGTEMPLATEEX) read field by field.

#include "tests/res/ResFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// DLGITEMTEMPLATEEX.
struct DialogItem {
    std::uint32_t helpId;
    std::uint32_t exStyle;
    std::uint32_t style;
    std::int16_t x, y, cx, cy;
    std::uint32_t id;
    ResourceId windowClass;
    ResourceId title;
    std::vector<std::uint8_t> creationData;
};

// DLGTEMPLATEEX with its controls. Only the extended format is read (and DS_SETFONT
// assumed, as the font fields are then present).
struct DialogTemplate {
    std::uint16_t version;
    std::uint16_t signature;
    std::uint32_t helpId;
    std::uint32_t exStyle;
    std::uint32_t style;
    std::int16_t x, y, cx, cy;
    ResourceId menu;
    ResourceId windowClass;
    std::u16string title;
    std::uint16_t pointSize;
    std::uint16_t weight;
    std::uint8_t italic;
    std::uint8_t charset;
    std::u16string typeface;
    std::vector<DialogItem> items;
};

// Throws std::runtime_error on a template that is not extended, lacks DS_SETFONT, is cut
// short or has bytes after its last control.
DialogTemplate ReadDialogTemplate(std::span<const std::uint8_t> bytes);
