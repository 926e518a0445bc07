#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace robustness {

// A helper program of a kill loop, its stdout on a pipe read line by line. It
// is killed when this goes, if it still runs.
class ChildProcess {
public:
    // arguments[0] is the program.
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0 && m_fd >= 0; }

    // The next line, or nothing at the end of the output or after ten seconds.
    std::optional<std::string> readLine();

    // Kills the child with SIGKILL and answers its wait status.
    int killAndWait();

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_buffer;
};

} // namespace robustness
