#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>

// Lets `write` fill a new file beside `path`, then renames it over `path`. Whoever reads
// `path` sees the old file or the whole new one; on any failure the new file is removed and
// `path` keeps what it had. Throws std::runtime_error, or whatever `write` throws.
void WriteFileAtomically(const std::filesystem::path& path,
                         const std::function<void(std::FILE*)>& write);
