#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace robustness {

// One run of the application (or another program) started as a user would:
// offscreen, with its own data and resource folders and its console (stdout
// and stderr) written to a file the test reads.
class AppProcess {
public:
    struct Options {
        std::filesystem::path program;
        std::filesystem::path dataFolder;
        std::filesystem::path resourceFolder;
        std::filesystem::path consoleFile;
        // Extra environment, set after the folders.
        std::map<std::string, std::string> environment;
        // Run as this user and group (a test running as root uses it so that
        // file permissions hold for the application).
        std::optional<std::pair<uid_t, gid_t>> user;
    };

    explicit AppProcess(Options options);
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // Whether the process still runs (a process that ended is collected).
    bool isRunning();
    // Waits until the console holds `text` or the process ends, for at most `timeout`.
    bool waitForConsole(const std::string& text, std::chrono::milliseconds timeout);
    // Waits until `file` holds something, or the process ends, for at most `timeout`.
    bool waitForFile(const std::filesystem::path& file, std::chrono::milliseconds timeout);
    // Sends SIGTERM and waits for the end; the wait status, or nothing when
    // the process has not ended after `timeout` (it is then killed).
    std::optional<int> terminate(std::chrono::milliseconds timeout = std::chrono::seconds(20));

    std::string console() const;
    // "exited 0", "killed by signal 6", "still running".
    std::string describeStatus() const;
    std::optional<int> status() const { return m_status; }

private:
    bool collect(bool wait);

    Options m_options;
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

} // namespace robustness
