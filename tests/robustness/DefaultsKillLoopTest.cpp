// Kills a process that is writing the user defaults at random moments, before
// the file exists included, and checks after each kill that the file reads
// as the old or the new version, never a broken one: every write the process
// reported is there, and the one write it may not have reported is there
// whole or not at all. TARVOLEN_KILL_ROUNDS sets the number of rounds
// (default 60).
#include "platform/core/Console.h"
#include "platform/core/UserDefaults.h"
#include "tests/robustness/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace {

using robustness::ChildProcess;

constexpr int kKeys = 8;

// Which write put a value there: the child's round and its write number.
struct Write {
    long round = 0;
    long n = 0;
    bool operator==(const Write&) const = default;
};

std::ostream& operator<<(std::ostream& out, const std::optional<Write>& write)
{
    return write ? out << "write " << write->n << " of round " << write->round : out << "nothing";
}

std::filesystem::path testFolder(const std::string& name)
{
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    auto folder = std::filesystem::path(base && *base ? base : "/tmp") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The write a key's value comes from, as DefaultsWriteChild writes it; a
// value of another shape fails the test.
std::optional<Write> writeOf(const platform::UserDefaults& defaults, int key)
{
    const std::string name = "k" + std::to_string(key);
    if (!defaults.contains(name))
        return std::nullopt;
    if (key < 4) {
        const auto data = defaults.dataForKey(name);
        EXPECT_TRUE(data) << name << " holds no data";
        if (!data)
            return std::nullopt;
        const std::string text(data->begin(), data->end());
        Write write;
        char bar = 0;
        int consumed = 0;
        EXPECT_EQ(std::sscanf(text.c_str(), "%ld:%ld%c%n", &write.round, &write.n, &bar, &consumed), 3) << name;
        EXPECT_EQ(bar, '|') << name;
        EXPECT_EQ(text.size(), static_cast<std::size_t>(consumed) + static_cast<std::size_t>(write.n % 40) * 97)
            << name << " is cut short";
        EXPECT_EQ(text.find_first_not_of('d', static_cast<std::size_t>(consumed)), std::string::npos) << name;
        return write;
    }
    const auto real = defaults.realForKey(name);
    EXPECT_TRUE(real) << name << " holds no real";
    if (!real)
        return std::nullopt;
    const long round = static_cast<long>(*real / 1e6);
    return Write{round, static_cast<long>(*real - static_cast<double>(round) * 1e6)};
}

std::size_t filesNamed(const std::filesystem::path& folder, const std::string& part)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().find(part) != std::string::npos;
    return count;
}

TEST(DefaultsKillLoop, TheFileIsTheOldOrTheNewVersionAndKeepsEveryReportedWrite)
{
    const char* configured = std::getenv("TARVOLEN_KILL_ROUNDS");
    const int rounds = configured && std::atoi(configured) > 0 ? std::atoi(configured) : 60;
    const auto folder = testFolder("DefaultsKillLoopTest");
    const auto file = folder / "UserDefaults.plist";
    std::mt19937 random(0xdef5);

    std::map<int, std::optional<Write>> onDisk; // what each key holds after the last check
    int freshFiles = 0;
    int killsBeforeAnyWrite = 0;
    int unreportedWritesFound = 0;
    long reportedWrites = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every fourth round starts without a file and is killed early.
        const bool fresh = round % 4 == 0;
        if (fresh) {
            std::filesystem::remove(file);
            onDisk.clear();
            ++freshFiles;
        }
        ChildProcess child({TARVOLEN_DEFAULTS_CHILD, file.string(), std::to_string(round)});
        ASSERT_TRUE(child.started());
        std::optional<long> lastReported;
        const auto take = [&](const std::string& line) {
            if (line == "opened")
                return;
            ASSERT_EQ(line.rfind("wrote ", 0), 0u) << "the child says: " << line;
            const long n = std::stol(line.substr(6));
            EXPECT_EQ(n, lastReported ? *lastReported + 1 : 0);
            lastReported = n;
            onDisk[int(n % kKeys)] = Write{round, n};
            ++reportedWrites;
        };
        if (fresh) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        } else {
            ASSERT_EQ(child.readLine(), std::optional<std::string>("opened"));
            for (auto writes = random() % 6; writes > 0; --writes) {
                const auto line = child.readLine();
                ASSERT_TRUE(line) << "the child stopped writing";
                take(*line);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        }
        const int status = child.killAndWait();
        for (auto line = child.readLine(); line; line = child.readLine())
            take(*line);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
        killsBeforeAnyWrite += !lastReported;

        // The next start reads the file as it is: nothing is set aside, and a
        // temporary file the kill left behind is cleared away.
        platform::ConsoleCapture console;
        const platform::UserDefaults defaults(file);
        EXPECT_TRUE(console.lines().empty()) << console.lines().front();
        EXPECT_EQ(filesNamed(folder, ".unreadable-"), 0u) << "the file was broken";
        EXPECT_EQ(filesNamed(folder, ".tmp-"), 0u) << "a temporary file stays behind";

        // The one write that may have landed without its report.
        const Write inFlight{round, lastReported ? *lastReported + 1 : 0};
        for (int key = 0; key < kKeys; ++key) {
            SCOPED_TRACE("k" + std::to_string(key));
            const auto found = writeOf(defaults, key);
            const auto expected = onDisk[key];
            if (key == inFlight.n % kKeys && found == inFlight) {
                ++unreportedWritesFound;
            } else {
                EXPECT_EQ(found, expected) << "a reported write is lost or a value is from nowhere";
            }
            onDisk[key] = found;
        }
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "defaults kill loop: " << rounds << " rounds in " << seconds << " s, " << freshFiles
              << " starting without a file (" << killsBeforeAnyWrite << " killed before any reported write), "
              << reportedWrites << " reported writes all found, " << unreportedWritesFound
              << " unreported writes found whole\n";
    RecordProperty("rounds", rounds);
}

} // namespace
