// The real executable, started as a user would on a machine without a
// display: it shows its start menu, records one "app_open", keeps running
// until it is ended, and ends cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ApplicationProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TARVOLEN_DATA_DIR");
        dataDir = std::filesystem::path(base ? base : "/tmp") / "process";
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }

    pid_t start()
    {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("TARVOLEN_DATA_DIR", dataDir.c_str(), 1);
            execl(TARVOLEN_APP, TARVOLEN_APP, static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    // Waits for the events file to hold a line, for at most ten seconds.
    bool waitForEvent() const
    {
        for (int i = 0; i < 200; ++i) {
            if (!readLines(dataDir / "events.log").empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::filesystem::path dataDir;
};

TEST_F(ApplicationProcessTest, RecordsOneAppOpenKeepsRunningAndEndsOnSigterm)
{
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForEvent());
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the application keeps running until it is ended";

    kill(pid, SIGTERM);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "SIGTERM ends the loop normally";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readLines(dataDir / "events.log"), std::vector<std::string>{"app_open parameters=0"});

    // A second start records a second launch, one line per process.
    const pid_t again = start();
    ASSERT_TRUE(waitForEvent());
    for (int i = 0; i < 200 && readLines(dataDir / "events.log").size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(again, SIGTERM);
    waitpid(again, &status, 0);
    EXPECT_EQ(readLines(dataDir / "events.log").size(), 2u);
}

} // namespace
