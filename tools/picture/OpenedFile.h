#pragma once

#include <cstdio>
#include <memory>

// A C stream that closes itself. Its deleter is a type of its own rather than
// decltype(&std::fclose): newer C libraries declare fclose with attributes that a template
// argument cannot carry, and GCC 14 warns that it drops them.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenedFile = std::unique_ptr<std::FILE, CloseFile>;
