#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

constexpr int kFirstOutputMs = 10000;  // generous: only a tool that has already failed takes this long

// Starts the built tool with these arguments and streams; 0 when it cannot be started.
pid_t StartScrambleTool(const std::vector<std::string>& args, const posix_spawn_file_actions_t& streams)
{
    std::vector<std::string> argv = {TESSARO_SCRAMBLE_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPointers;
    for (std::string& arg : argv)
        argvPointers.push_back(arg.data());
    argvPointers.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argvPointers[0], &streams, nullptr, argvPointers.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << TESSARO_SCRAMBLE_PATH;
        return 0;
    }
    return child;
}

// Its exit code, or its signal's number negated.
int WaitForExit(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Every file that the running process holds open, by descriptor; none once it has ended.
std::map<int, std::string> OpenFilesOf(pid_t process)
{
    std::map<int, std::string> files;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", unreadable))
        files[std::stoi(entry.path().filename().string())] = std::filesystem::read_symlink(entry.path(), unreadable).string();
    return files;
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
    std::ofstream(inPath, std::ios::binary).write(standardInput.data(), static_cast<std::streamsize>(standardInput.size()));
    const std::string outPath = (streams.Path() / "stdout").string();
    const std::string errPath = (streams.Path() / "stderr").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    const pid_t child = StartScrambleTool(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (!child)
        return {-1, {}, {}};
    const int exitCode = WaitForExit(child);
    return {exitCode, ReadText(outPath), ReadText(errPath)};
}

HeldRun RunScrambleToolHeldAtItsOutput(const std::vector<std::string>& args)
{
    const ScratchFolder streams;
    const std::string errPath = (streams.Path() / "stderr").string();
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return {{-1, {}, {}}, {}};
    }
    fcntl(output[0], F_SETPIPE_SZ, static_cast<int>(sysconf(_SC_PAGESIZE)));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    const pid_t child = StartScrambleTool(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (!child) {
        close(output[0]);
        return {{-1, {}, {}}, {}};
    }

    HeldRun held;
    pollfd written{output[0], POLLIN, 0};
    if (poll(&written, 1, kFirstOutputMs) == 1) {
        held.openFiles = OpenFilesOf(child);
    } else {
        ADD_FAILURE() << "waited " << kFirstOutputMs << " ms for the tool's first output, in vain";
        kill(child, SIGKILL);
    }
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
        held.run.out.append(buffer, static_cast<std::size_t>(got));
    close(output[0]);
    held.run.exitCode = WaitForExit(child);
    held.run.err = ReadText(errPath);
    return held;
}
