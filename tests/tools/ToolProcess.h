#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct ToolRun {
    int exitCode;  // the signal's number, negated, if the tool was killed
    std::string out;
    std::string err;
};

// Runs the built tessaro-scramble with these arguments, reading `standardInput`, and waits for it.
ToolRun RunScrambleTool(const std::vector<std::string>& args, std::string_view standardInput = {});
