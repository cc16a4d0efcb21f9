#include "tests/res/VersionInfo.h"

#include "tests/res/ByteReader.h"

#include <algorithm>
#include <stdexcept>

namespace {

VersionNode ReadNode(ByteReader& parent)
{
    parent.AlignTo4();
    ByteReader peek = parent;
    const std::uint16_t length = peek.U16();
    if (length < 6)
        throw std::runtime_error("version node at offset " + std::to_string(parent.Offset()) +
                                 " is " + std::to_string(length) + " bytes long");
    ByteReader reader = parent.Sub(length);
    reader.U16();  // wLength, read above
    VersionNode node;
    node.valueLength = reader.U16();
    node.isText = reader.U16() == 1;
    node.key = reader.String();
    reader.AlignTo4();
    const auto value = reader.Bytes(node.isText ? 2u * node.valueLength : node.valueLength);
    node.value.assign(value.begin(), value.end());
    while (!reader.AtEnd())
        node.children.push_back(ReadNode(reader));
    return node;
}

}  // namespace

std::u16string VersionNode::Text() const
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2)
        text.push_back(static_cast<char16_t>(value[i] | value[i + 1] << 8));
    if (text.empty() || text.back() != u'\0')
        throw std::runtime_error("text value without its terminating NUL");
    text.pop_back();
    return text;
}

const VersionNode& VersionNode::Child(std::u16string_view wanted) const
{
    const auto matches = [&](const VersionNode& child) { return child.key == wanted; };
    const auto found = std::find_if(children.begin(), children.end(), matches);
    if (found == children.end() || std::count_if(children.begin(), children.end(), matches) != 1)
        throw std::runtime_error("version node without exactly one child of the wanted key");
    return *found;
}

VersionNode ReadVersionInfo(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    VersionNode root = ReadNode(reader);
    reader.AlignTo4();
    if (!reader.AtEnd())
        throw std::runtime_error("bytes after the version block");
    return root;
}
