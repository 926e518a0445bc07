/*
 * Checks that killing the process during a save never loses a save that had returned and never
 * leaves part of a save in the store. Each round forks a child that opens the shared store file
 * and saves batches of kLookupsPerSave records in a loop, writing each batch number to a pipe once
 * save() has returned. The parent reads a random number of reports, waits a random short time and
 * kills the child with SIGKILL, then drains the pipe. It then reopens the store and groups the
 * records by round and batch: every reported batch must be there in full, and every stored batch
 * must be complete.
 */
#include "app/RezOdevi.h"
#include "platform/core/store/PersistentContainer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

constexpr int kRounds = 12;
constexpr int kLookupsPerSave = 40;

// Called once per test, so it wipes and recreates the folder once and all rounds share one store
// file whose records pile up round after round; TARVOLEN_DATA_DIR replaces the temporary directory
// when it is set and non-empty.
std::filesystem::path storeFile()
{
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    std::filesystem::path root =
        base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path() / "tarvolen-tests";
    auto folder = root / "StoreCrashTest";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder / "Tarvolen.sqlite";
}

std::unique_ptr<platform::PersistentContainer> openStore(const std::filesystem::path& path)
{
    // Runs in both the child and the parent, so each process registers the class before it loads
    // the store.
    RezOdevi::registerClass();
    auto container = std::make_unique<platform::PersistentContainer>("Tarvolen");
    container->setPersistentStoreDescription(platform::PersistentStoreDescription(path));
    container->loadPersistentStores({});
    return container;
}

// The child: saves batches of lookups until it is killed, reporting each batch
// number on the pipe once its save has returned.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& path, int round, int reportFd)
{
    auto container = openStore(path);
    // Exit codes 2, 3 and 4 tell apart a failed open, a failed save and a failed report; the
    // parent requires death by signal, so any of them fails the round.
    if (!container->isLoaded())
        _exit(2);
    auto& context = container->viewContext();
    for (int batch = 0;; ++batch) {
        for (int i = 0; i < kLookupsPerSave; ++i) {
            // Card numbers take the form round-batch-index, for example 3-5-17, so the parent can
            // recover which save a record came from.
            auto record = context.insertNewObject<RezOdevi>().value();
            record->setCardnumber(std::to_string(round) + "-" + std::to_string(batch) + "-" + std::to_string(i));
            // A 200-character issuer gives each record, and so each save, more bytes to write.
            record->setIssuer(std::string(200, 'x'));
            record->setValid(true);
        }
        if (!context.save().ok())
            _exit(3);
        // The report is sent only after save() returned ok, so every reported batch is one the
        // store accepted.
        if (write(reportFd, &batch, sizeof batch) != sizeof batch)
            _exit(4);
    }
}

TEST(StoreCrash, KillingTheProcessMidSaveLosesNoSavedLookup)
{
    const auto path = storeFile();
    std::mt19937 random(20240611);
    std::set<std::string> reported;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // saveUntilKilled never returns, so the child never reaches the parent's code below.
            saveUntilKilled(path, round, fds[1]);
        }
        close(fds[1]);

        // Let a few saves complete, then kill the child at a random moment of the next ones.
        const int wanted = 1 + static_cast<int>(random() % 4);
        int batch = 0;
        int got = 0;
        // Blocks until the wanted number of reports has arrived; a short read means the child
        // ended early, which the got == wanted check below catches.
        while (got < wanted && read(fds[0], &batch, sizeof batch) == sizeof batch) {
            reported.insert(std::to_string(round) + "-" + std::to_string(batch));
            ++got;
        }
        // A random pause of under 4 ms places the kill at varying points within the following
        // saves.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        kill(child, SIGKILL);
        // Reports already in the pipe when the kill lands still count, since those saves had
        // returned; the loop ends at end-of-file once the dead child's write end is closed.
        while (read(fds[0], &batch, sizeof batch) == sizeof batch)
            reported.insert(std::to_string(round) + "-" + std::to_string(batch));
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);
        ASSERT_EQ(got, wanted);

        // The store opens, holds every reported save, and no save in part.
        auto container = openStore(path);
        ASSERT_TRUE(container->isLoaded());
        auto records = container->viewContext().fetch<RezOdevi>(RezOdevi::fetchRequest());
        ASSERT_TRUE(records.ok()) << records.error().description();
        std::map<std::string, int> perSave;
        for (const auto& record : records.value()) {
            const std::string number = record->cardnumber().value_or("");
            // Cutting at the last dash turns 3-5-17 into 3-5, the same key the reported set uses.
            ++perSave[number.substr(0, number.rfind('-'))];
        }
        for (const auto& save : reported) {
            auto found = perSave.find(save);
            EXPECT_TRUE(found != perSave.end() && found->second == kLookupsPerSave) << "save " << save << " was lost";
        }
        // Also covers batches that were never reported, such as one whose save returned just
        // before the kill: it may be stored, but only whole.
        for (const auto& [save, count] : perSave)
            EXPECT_EQ(count, kLookupsPerSave) << "save " << save << " is stored in part";
    }
}

} // namespace
