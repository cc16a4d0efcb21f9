#pragma once

// Running the built image tool from a test, in a scratch folder of its own.

#include <filesystem>
#include <map>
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

// A run of the tool, and the files it held open while it was writing its output: each by its
// descriptor, as the system names it ("pipe:[…]" for a pipe).
struct HeldRun {
    ToolRun run;
    std::map<int, std::string> openFiles;
};

// Runs the built tessaro-scramble with these arguments and nothing on standard input, its
// standard output going into a pipe that holds a page. The pipe is read only once the tool has
// begun to write, so that with more than a page to write it is still running, held at its
// output, when its open files are read.
HeldRun RunScrambleToolHeldAtItsOutput(const std::vector<std::string>& args);
