/*
 * Starts a helper program with its stdout on a close-on-exec pipe, hands out that output one line
 * at a time, and ends the program with SIGKILL. The parent closes the pipe's write end, so reads
 * see the end of output once the child is gone; the destructor kills and collects a child still
 * running.
 */
#include "tests/robustness/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace robustness {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments)
{
    int fds[2];
    // Empty arguments or a failed pipe leave both members at -1, so started() is false.
    if (arguments.empty() || pipe2(fds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The dup2 copy on stdout loses close-on-exec, so only fd 1 survives exec.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    m_fd = fds[0];
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_fd >= 0)
        close(m_fd);
}

std::optional<std::string> ChildProcess::readLine()
{
    for (;;) {
        // Bytes past the newline stay buffered for the next call.
        if (auto end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        pollfd waiting{m_fd, POLLIN, 0};
        if (poll(&waiting, 1, 10000) <= 0)
            return std::nullopt;
        char chunk[4096];
        const ssize_t got = read(m_fd, chunk, sizeof chunk);
        if (got <= 0)
            return std::nullopt;
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

int ChildProcess::killAndWait()
{
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    // Cleared so the destructor does not kill or wait again.
    m_pid = -1;
    return status;
}

} // namespace robustness
