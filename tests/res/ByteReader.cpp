#include "tests/res/ByteReader.h"

#include <algorithm>
#include <stdexcept>

ByteReader::ByteReader(std::span<const std::uint8_t> bytes) : ByteReader(bytes, 0, bytes.size()) {}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t end)
    : m_bytes(bytes), m_pos(pos), m_end(end)
{
}

void ByteReader::Need(std::size_t count, const char* what) const
{
    if (count > Remaining())
        throw std::runtime_error(std::string(what) + " at offset " + std::to_string(m_pos) + " needs " +
                                 std::to_string(count) + " bytes, " + std::to_string(Remaining()) + " left");
}

std::uint8_t ByteReader::U8()
{
    Need(1, "byte");
    return m_bytes[m_pos++];
}

std::uint16_t ByteReader::U16()
{
    Need(2, "16-bit value");
    const auto value = static_cast<std::uint16_t>(m_bytes[m_pos] | m_bytes[m_pos + 1] << 8);
    m_pos += 2;
    return value;
}

std::uint32_t ByteReader::U32()
{
    const std::uint32_t low = U16();
    return low | static_cast<std::uint32_t>(U16()) << 16;
}

std::span<const std::uint8_t> ByteReader::Bytes(std::size_t count)
{
    Need(count, "block");
    const auto block = m_bytes.subspan(m_pos, count);
    m_pos += count;
    return block;
}

std::u16string ByteReader::String()
{
    std::u16string text;
    while (const char16_t c = U16())
        text.push_back(c);
    return text;
}

ByteReader ByteReader::Sub(std::size_t count)
{
    Need(count, "part");
    ByteReader part(m_bytes, m_pos, m_pos + count);
    m_pos += count;
    return part;
}

void ByteReader::AlignTo4()
{
    m_pos = std::min(m_end, (m_pos + 3) & ~std::size_t{3});
}
