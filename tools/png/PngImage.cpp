#include "tools/png/PngImage.h"

#include <png.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

// libpng reports errors with longjmp. Every function below that calls setjmp holds only
// trivially destructible locals, so the jump back skips no destructor; the message waits in
// PngStream until plain C++ code throws it.

namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr png_alloc_size_t kMaxChunkBytes = 8 << 20;  // far above any ancillary chunk of a picture

struct PngStream {
    std::FILE* file;
    const char* context;  // put before libpng's own messages
    std::string error;
};

PngStream& StreamOf(png_structp png)
{
    return *static_cast<PngStream*>(png_get_error_ptr(png));
}

[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    PngStream& stream = StreamOf(png);
    if (stream.error.empty())  // a read or write failure has already said what happened
        stream.error = std::string(stream.context) + ": " + message;
    png_longjmp(png, 1);
}

// Warnings are about data libpng can live with; the tool keeps stderr for real errors.
void OnWarning(png_structp, png_const_charp) {}

[[noreturn]] void FailIo(png_structp png, const char* what)
{
    StreamOf(png).error = std::string(what) + ": " + std::strerror(errno);
    png_error(png, "");
}

void ReadFromFile(png_structp png, png_bytep data, std::size_t length)
{
    PngStream& stream = StreamOf(png);
    if (std::fread(data, 1, length, stream.file) == length)
        return;
    if (std::ferror(stream.file))
        FailIo(png, "cannot read");
    stream.error = "the file ends early: truncated PNG";
    png_error(png, "");
}

void WriteToFile(png_structp png, png_bytep data, std::size_t length)
{
    if (std::fwrite(data, 1, length, StreamOf(png).file) != length)
        FailIo(png, "cannot write");
}

void FlushFile(png_structp png)
{
    if (std::fflush(StreamOf(png).file) != 0)
        FailIo(png, "cannot write");
}

// Rows of words seen as bytes: B, G, R, 0 on a little-endian machine, 0, R, G, B on a
// big-endian one; either way each word reads 0x00RRGGBB.
void UseWordLayout(png_structp png)
{
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
}

png_bytep RowOf(const PixelBuffer& pixels, png_uint_32 y)
{
    return reinterpret_cast<png_bytep>(pixels.words + std::size_t{y} * pixels.width);
}

class PngReader {
public:
    explicit PngReader(std::FILE* file) : m_stream{file, "corrupt PNG", {}}
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_stream, OnError, OnWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (!m_info) {
            png_destroy_read_struct(&m_png, nullptr, nullptr);
            throw PictureError("out of memory");
        }
        png_set_read_fn(m_png, &m_stream, ReadFromFile);
        // The pixel limit of ReadPng is the one that counts, with its own message.
        png_set_user_limits(m_png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        // A chunk's stated length is outside input. libpng only warns about one over the
        // limit and then allocates what it claims (found by the fuzzer: a 2 GB suggested-
        // palette chunk in a 47-byte file), so such a file is refused.
        png_set_chunk_malloc_max(m_png, kMaxChunkBytes);
        png_set_benign_errors(m_png, 0);
    }

    ~PngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    void CheckSignature()
    {
        std::array<png_byte, kSignatureSize> signature{};
        const std::size_t got = std::fread(signature.data(), 1, signature.size(), m_stream.file);
        if (std::ferror(m_stream.file))
            throw PictureError(std::string("cannot read: ") + std::strerror(errno));
        if (got != signature.size() || png_sig_cmp(signature.data(), 0, signature.size()) != 0)
            throw PictureError("not a PNG file");
        png_set_sig_bytes(m_png, kSignatureSize);
    }

    // Reads the chunks up to the pixels.
    void ReadHeader()
    {
        if (!TryReadHeader())
            throw PictureError(m_stream.error);
    }

    // Asks libpng for rows of 32-bit words. It takes row buffers of the picture's width
    // here, so this comes after the size check.
    void SetUpWordRows()
    {
        if (!TrySetUpWordRows())
            throw PictureError(m_stream.error);
        if (png_get_bit_depth(m_png, m_info) != 8 || png_get_channels(m_png, m_info) != 4)
            throw PictureError("unsupported PNG layout");
    }

    png_uint_32 Width() const { return png_get_image_width(m_png, m_info); }
    png_uint_32 Height() const { return png_get_image_height(m_png, m_info); }

    void ReadRows(const PixelBuffer& pixels)
    {
        if (!TryReadRows(pixels))
            throw PictureError(m_stream.error);
    }

private:
    bool TryReadHeader()
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_read_info(m_png, m_info);
        return true;
    }

    bool TrySetUpWordRows()
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_set_expand(m_png);  // palette to RGB, gray below 8 bits to 8
        png_set_scale_16(m_png);
        png_set_strip_alpha(m_png);
        png_set_gray_to_rgb(m_png);
        UseWordLayout(m_png);
        m_passes = png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        return true;
    }

    bool TryReadRows(const PixelBuffer& pixels)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        const auto height = static_cast<png_uint_32>(pixels.height);
        for (int pass = 0; pass < m_passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(m_png, RowOf(pixels, y), nullptr);
        }
        png_read_end(m_png, nullptr);  // a file cut short after its pixels is still refused
        return true;
    }

    PngStream m_stream;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    int m_passes = 1;
};

class PngWriter {
public:
    explicit PngWriter(std::FILE* file) : m_stream{file, "cannot encode PNG", {}}
    {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &m_stream, OnError, OnWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (!m_info) {
            png_destroy_write_struct(&m_png, nullptr);
            throw PictureError("out of memory");
        }
        png_set_write_fn(m_png, &m_stream, WriteToFile, FlushFile);
    }

    ~PngWriter() { png_destroy_write_struct(&m_png, &m_info); }

    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    void Write(const PixelBuffer& pixels)
    {
        if (!TryWrite(pixels))
            throw PictureError(m_stream.error);
    }

private:
    bool TryWrite(const PixelBuffer& pixels)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        const auto width = static_cast<png_uint_32>(pixels.width);
        const auto height = static_cast<png_uint_32>(pixels.height);
        png_set_IHDR(m_png, m_info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(m_png, m_info);
        UseWordLayout(m_png);  // on writing, the filler byte is the one left out
        for (png_uint_32 y = 0; y < height; ++y)
            png_write_row(m_png, RowOf(pixels, y));
        png_write_end(m_png, nullptr);
        png_write_flush(m_png);
        return true;
    }

    PngStream m_stream;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

}  // namespace

Picture ReadPng(std::FILE* file, std::uint64_t maxPixels)
{
    PngReader reader(file);
    reader.CheckSignature();
    reader.ReadHeader();

    CheckPixelCount(reader.Width(), reader.Height(), maxPixels);
    reader.SetUpWordRows();
    Picture image = AllocatePicture(reader.Width(), reader.Height());
    reader.ReadRows(image.Pixels());
    return image;
}

void WritePng(std::FILE* file, const PixelBuffer& pixels)
{
    PngWriter(file).Write(pixels);
}
