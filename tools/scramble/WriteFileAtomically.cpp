#include "tools/scramble/WriteFileAtomically.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The new file beside the target, removed again unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        m_name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        const int fd = mkstemp(m_name.data());
        if (fd < 0)
            Fail("cannot create a file beside it");
        m_file = fdopen(fd, "wb");
        if (!m_file) {
            close(fd);
            unlink(m_name.c_str());
            Fail("cannot create a file beside it");
        }
        // mkstemp makes the file private; give it the mode a new file would get.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }

    ~TemporaryFile()
    {
        if (m_file)
            std::fclose(m_file);
        if (!m_renamed)
            unlink(m_name.c_str());
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* File() const { return m_file; }

    // Makes sure every byte is on disk before the rename, so the target is never half there.
    void Close()
    {
        const bool written = std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!written || !closed)
            Fail("cannot write");
    }

    void RenameTo(const std::filesystem::path& target)
    {
        if (std::rename(m_name.c_str(), target.c_str()) != 0)
            Fail("cannot replace it");
        m_renamed = true;
    }

private:
    std::string m_name;
    std::FILE* m_file = nullptr;
    bool m_renamed = false;
};

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path,
                         const std::function<void(std::FILE*)>& write)
{
    TemporaryFile file(path);
    write(file.File());
    file.Close();
    file.RenameTo(path);
}
