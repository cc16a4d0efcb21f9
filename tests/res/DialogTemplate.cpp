#include "tests/res/DialogTemplate.h"

#include <stdexcept>

namespace {

constexpr std::uint32_t kSetFont = 0x40;  // DS_SETFONT

std::int16_t S16(ByteReader& reader)
{
    return static_cast<std::int16_t>(reader.U16());
}

DialogItem ReadItem(ByteReader& reader)
{
    reader.AlignTo4();
    DialogItem item;
    item.helpId = reader.U32();
    item.exStyle = reader.U32();
    item.style = reader.U32();
    item.x = S16(reader);
    item.y = S16(reader);
    item.cx = S16(reader);
    item.cy = S16(reader);
    item.id = reader.U32();
    item.windowClass = ReadResourceId(reader);
    item.title = ReadResourceId(reader);
    const auto extra = reader.Bytes(reader.U16());
    item.creationData.assign(extra.begin(), extra.end());
    return item;
}

}  // namespace

DialogTemplate ReadDialogTemplate(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    DialogTemplate dialog;
    dialog.version = reader.U16();
    dialog.signature = reader.U16();
    if (dialog.version != 1 || dialog.signature != 0xFFFF)
        throw std::runtime_error("not an extended dialog template");
    dialog.helpId = reader.U32();
    dialog.exStyle = reader.U32();
    dialog.style = reader.U32();
    if (!(dialog.style & kSetFont))
        throw std::runtime_error("dialog template without DS_SETFONT");
    const std::uint16_t itemCount = reader.U16();
    dialog.x = S16(reader);
    dialog.y = S16(reader);
    dialog.cx = S16(reader);
    dialog.cy = S16(reader);
    dialog.menu = ReadResourceId(reader);
    dialog.windowClass = ReadResourceId(reader);
    dialog.title = reader.String();
    dialog.pointSize = reader.U16();
    dialog.weight = reader.U16();
    dialog.italic = reader.U8();
    dialog.charset = reader.U8();
    dialog.typeface = reader.String();
    for (int i = 0; i < itemCount; ++i)
        dialog.items.push_back(ReadItem(reader));
    if (!reader.AtEnd())
        throw std::runtime_error(std::to_string(reader.Remaining()) + " bytes after the last control");
    return dialog;
}
