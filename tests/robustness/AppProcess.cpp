/*
 * Runs the app as a child process for robustness tests. The constructor forks, and the child sends
 * stdout and stderr to the console file, optionally switches to the given user and group, sets the
 * offscreen Qt platform, the data and resource folders and any extra environment, and then
 * executes the program. The parent polls the console file or another file, reaps the child with
 * waitpid, and keeps the raw wait status once collected, so later calls never wait again. The
 * destructor kills and reaps a child that has not been collected.
 */
#include "tests/robustness/AppProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace robustness {

namespace {
constexpr auto kPoll = std::chrono::milliseconds(25);
}

AppProcess::AppProcess(Options options) : m_options(std::move(options))
{
    const pid_t pid = fork();
    // Both the parent and a failed fork (pid -1) return here; only the child runs the code below.
    if (pid != 0) {
        m_pid = pid;
        return;
    }
    // O_CLOEXEC applies only to this descriptor, not to the dup2 copies, so stdout and stderr stay
    // attached to the file across execl.
    const int out = ::open(m_options.consoleFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Exit codes 126, 125 and 127 tell an unopenable console, a failed user switch and a failed
    // exec apart in describeStatus; _exit skips the exit handlers and stdio buffers inherited from
    // the parent.
    if (out < 0)
        _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    if (m_options.user) {
        // The group is set before the user, since after dropping the user ID the process may no
        // longer be allowed to change its group.
        if (setgid(m_options.user->second) != 0 || setuid(m_options.user->first) != 0)
            _exit(125);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TARVOLEN_DATA_DIR", m_options.dataFolder.c_str(), 1);
    setenv("TARVOLEN_RESOURCE_DIR", m_options.resourceFolder.c_str(), 1);
    for (const auto& [name, value] : m_options.environment)
        setenv(name.c_str(), value.c_str(), 1);
    // Only the program name is passed as argv; the environment set above is inherited.
    execl(m_options.program.c_str(), m_options.program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

AppProcess::~AppProcess()
{
    // Only a child that was started and never reaped is killed and collected.
    if (m_pid > 0 && !m_status) {
        kill(m_pid, SIGKILL);
        collect(true);
    }
}

bool AppProcess::collect(bool wait)
{
    if (m_status)
        return true;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs; only a return equal to the pid
    // stores the status.
    if (waitpid(m_pid, &status, wait ? 0 : WNOHANG) == m_pid) {
        m_status = status;
        return true;
    }
    return false;
}

bool AppProcess::isRunning()
{
    return started() && !collect(false);
}

bool AppProcess::waitForConsole(const std::string& text, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (console().find(text) != std::string::npos)
            return true;
        // After the child has exited, the console is checked once more, since its last output may
        // have arrived between the check above and the exit.
        if (!isRunning())
            return console().find(text) != std::string::npos;
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

bool AppProcess::waitForFile(const std::filesystem::path& file, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        // On error file_size returns the largest uintmax_t value, which is above 0, hence the
        // separate error check.
        if (std::filesystem::file_size(file, error) > 0 && !error)
            return true;
        if (!isRunning())
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

std::optional<int> AppProcess::terminate(std::chrono::milliseconds timeout)
{
    if (!started())
        return std::nullopt;
    // An already reaped child is not signalled again.
    if (!m_status)
        kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!collect(false)) {
        // Past the deadline the child is killed and reaped with a blocking wait, and nullopt
        // reports that it did not end within the timeout.
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            collect(true);
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPoll);
    }
    // The raw wait status; describeStatus turns it into text.
    return m_status;
}

std::string AppProcess::console() const
{
    std::ifstream in(m_options.consoleFile, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string AppProcess::describeStatus() const
{
    if (!m_status)
        return "still running";
    if (WIFEXITED(*m_status))
        return "exited " + std::to_string(WEXITSTATUS(*m_status));
    if (WIFSIGNALED(*m_status))
        return "killed by signal " + std::to_string(WTERMSIG(*m_status));
    return "status " + std::to_string(*m_status);
}

} // namespace robustness
