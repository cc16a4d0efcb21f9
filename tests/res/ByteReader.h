#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads little-endian fields from a window of a byte buffer. Every read is bounds-checked
// and throws std::runtime_error naming the offset, so a malformed file fails a test
// instead of reading past its end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes);

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::span<const std::uint8_t> Bytes(std::size_t count);
    // UTF-16 up to and without its terminating NUL.
    std::u16string String();
    // Takes the next count bytes as a reader of their own; offsets stay those of the buffer.
    ByteReader Sub(std::size_t count);
    // Skips to the next multiple of four from the buffer's start, or to the window's end.
    void AlignTo4();

    std::size_t Offset() const { return m_pos; }
    std::size_t Remaining() const { return m_end - m_pos; }
    bool AtEnd() const { return m_pos == m_end; }

private:
    ByteReader(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t end);
    void Need(std::size_t count, const char* what) const;

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos;
    std::size_t m_end;
};
