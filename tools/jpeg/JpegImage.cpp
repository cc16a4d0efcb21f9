#include "tools/jpeg/JpegImage.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <string>
#include <vector>

// libjpeg reports errors with longjmp. Every function below that calls setjmp holds only
// trivially destructible locals, so the jump back skips no destructor; the message waits in
// JpegErrors until plain C++ code throws it.

namespace {

// A progressive file may hold thousands of tiny scans, each a pass over the whole picture;
// real encoders write a dozen or so.
constexpr int kMaxScans = 500;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    std::string message;
};

JpegErrors& ErrorsOf(j_common_ptr info)
{
    return *static_cast<JpegErrors*>(info->client_data);
}

[[noreturn]] void Fail(j_common_ptr info, std::string message)
{
    JpegErrors& errors = ErrorsOf(info);
    errors.message = std::move(message);
    std::longjmp(errors.jump, 1);
}

[[noreturn]] void OnError(j_common_ptr info)
{
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
        Fail(info, "the file ends early: truncated JPEG");
    case JERR_NO_SOI:
        Fail(info, "not a JPEG file");
    default: {
        char text[JMSG_LENGTH_MAX];
        info->err->format_message(info, text);
        Fail(info, std::string("corrupt JPEG: ") + text);
    }
    }
}

// A warning means damaged data that libjpeg would patch over (a file cut short gets a made-up
// end), so the file is refused instead. Trace messages (level 0 and above) are ignored.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0)
        OnError(info);
}

void OnProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        Fail(info, "corrupt JPEG: more than " + std::to_string(kMaxScans) + " scans");
}

class JpegReader {
public:
    explicit JpegReader(std::FILE* file)
    {
        m_info.err = jpeg_std_error(&m_errors.manager);
        m_info.client_data = &m_errors;  // kept by jpeg_create_decompress, like err
        m_errors.manager.error_exit = OnError;
        m_errors.manager.emit_message = OnMessage;
        m_progress.progress_monitor = OnProgress;
        if (!TryCreate(file))
            throw PictureError(m_errors.message);
    }

    ~JpegReader() { jpeg_destroy_decompress(&m_info); }

    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    void ReadHeader()
    {
        if (!TryReadHeader())
            throw PictureError(m_errors.message);
        if (m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK)
            throw PictureError("unsupported JPEG: CMYK colours");
    }

    std::uint32_t Width() const { return m_info.image_width; }
    std::uint32_t Height() const { return m_info.image_height; }

    void ReadRows(const PixelBuffer& pixels)
    {
        m_row.resize(std::size_t{Width()} * 3);
        if (!TryReadRows(pixels))
            throw PictureError(m_errors.message);
    }

private:
    bool TryCreate(std::FILE* file)
    {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_create_decompress(&m_info);
        m_info.progress = &m_progress;
        jpeg_stdio_src(&m_info, file);
        return true;
    }

    bool TryReadHeader()
    {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_read_header(&m_info, TRUE);
        return true;
    }

    bool TryReadRows(const PixelBuffer& pixels)
    {
        if (setjmp(m_errors.jump))
            return false;
        m_info.out_color_space = JCS_RGB;  // gray is spread to RGB
        jpeg_start_decompress(&m_info);
        JSAMPROW row = m_row.data();
        while (m_info.output_scanline < m_info.output_height) {
            std::uint32_t* words = pixels.words + std::size_t{m_info.output_scanline} * pixels.width;
            jpeg_read_scanlines(&m_info, &row, 1);
            for (std::int32_t x = 0; x < pixels.width; ++x) {
                const JSAMPLE* rgb = row + std::size_t(x) * 3;
                words[x] = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
            }
        }
        jpeg_finish_decompress(&m_info);  // a file cut short after its pixels is still refused
        return true;
    }

    JpegErrors m_errors{};
    jpeg_decompress_struct m_info{};
    jpeg_progress_mgr m_progress{};
    std::vector<JSAMPLE> m_row;
};

}  // namespace

Picture ReadJpeg(std::FILE* file, std::uint64_t maxPixels)
{
    JpegReader reader(file);
    reader.ReadHeader();
    CheckPixelCount(reader.Width(), reader.Height(), maxPixels);
    Picture picture = AllocatePicture(reader.Width(), reader.Height());
    reader.ReadRows(picture.Pixels());
    return picture;
}
