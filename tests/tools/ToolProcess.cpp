/*
 * Runs the command-line tool as a child process and hands its exit code and output back to a test.
 * The standard streams go through files in a scratch folder made for that run, so a long output
 * can't block the child on a full pipe while the parent waits.
 */
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

ScratchFolder::ScratchFolder()
{
    std::string name = (std::filesystem::temp_directory_path() / "tessaro-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so `m_path` is set only after it.
    if (!mkdtemp(name.data()))
        ADD_FAILURE() << "cannot make a scratch folder";
    m_path = name;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

ToolRun RunScrambleTool(const std::vector<std::string>& args, std::string_view standardInput)
{
    const ScratchFolder streams;
    const std::string inPath = (streams.Path() / "stdin").string();
    // The temporary stream is closed at the end of this statement, so the input is in the file
    // before the child opens it.
    std::ofstream(inPath, std::ios::binary).write(standardInput.data(), static_cast<std::streamsize>(standardInput.size()));
    const std::string outPath = (streams.Path() / "stdout").string();
    const std::string errPath = (streams.Path() / "stderr").string();

    std::vector<std::string> argv = {TESSARO_SCRAMBLE_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPointers;
    // The pointers lead into the strings of `argv`, which must not change until the spawn has
    // returned.
    for (std::string& arg : argv)
        argvPointers.push_back(arg.data());
    argvPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argvPointers[0], &actions, nullptr, argvPointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << TESSARO_SCRAMBLE_PATH;
        return {-1, {}, {}};
    }
    int status = 0;
    waitpid(child, &status, 0);
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    // Both files are read before `streams` is destroyed and takes them with it.
    return {exitCode, ReadText(outPath), ReadText(errPath)};
}
