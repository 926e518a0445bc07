// Kills a process that is saving lookups at random moments, creation of the
// store included, and checks after each kill that every save the process
// reported is stored, whole, and that the file passes SQLite's integrity check.
// TARVOLEN_KILL_ROUNDS sets the number of rounds (default 60).
#include "app/RezOdevi.h"
#include "platform/core/store/PersistentContainer.h"
#include "tests/robustness/ChildProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

using robustness::ChildProcess;

// An unset or empty TARVOLEN_DATA_DIR falls back to /tmp; the folder is emptied, so each test
// starts without an earlier store.
std::filesystem::path testFolder(const std::string& name)
{
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    auto folder = std::filesystem::path(base && *base ? base : "/tmp") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Deletes the database and SQLite's write-ahead log, shared-memory and rollback-journal files, so
// a fresh round really has no store; remove on an absent file just returns false.
void removeStoreFiles(const std::filesystem::path& store)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(store.string() + suffix);
}

// Gives the first column of the first row, or an empty string when the statement fails to prepare
// or returns no row; finalize also accepts the null statement left by a failed prepare.
std::string queryText(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    std::string answer;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return answer;
}

TEST(StoreKillLoop, EveryReportedSaveSurvivesSigkillAndTheFilePassesItsIntegrityCheck)
{
    const char* configured = std::getenv("TARVOLEN_KILL_ROUNDS");
    // A missing, zero, negative or non-numeric value (atoi of "abc" is 0) keeps the default of 60
    // rounds.
    const int rounds = configured && std::atoi(configured) > 0 ? std::atoi(configured) : 60;
    const auto store = testFolder("StoreKillLoopTest") / "Tarvolen.sqlite";
    // A fixed seed repeats the same sleeps and save counts on every run.
    std::mt19937 random(0x5eed);
    RezOdevi::registerClass();

    // Reported saves pile up across the rounds that share one store and are rechecked after each
    // later kill; they are cleared only when the store is removed.
    std::set<std::string> reported;
    int killsDuringCreation = 0;
    int killsBeforeOpening = 0;
    int freshStores = 0;
    std::size_t checks = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every fourth round starts without a store, and is killed while the
        // store is being opened and created.
        const bool fresh = round % 4 == 0;
        if (fresh) {
            removeStoreFiles(store);
            reported.clear();
            ++freshStores;
        }
        ChildProcess child({TARVOLEN_SAVE_CHILD, store.string(), "r" + std::to_string(round)});
        ASSERT_TRUE(child.started());
        bool opened = false;
        // A fresh round does not wait for "opened", so the kill can land while the child is still
        // opening or creating the store.
        ASSERT_EQ(child.readLine(), std::optional<std::string>("opening"));
        if (fresh) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        } else {
            ASSERT_EQ(child.readLine(), std::optional<std::string>("opened"));
            opened = true;
            // Reads 0 to 5 saves, each readLine waiting for the child's next report, before a
            // short random wait and the kill.
            for (auto saves = random() % 6; saves > 0; --saves) {
                auto line = child.readLine();
                ASSERT_TRUE(line && line->rfind("saved ", 0) == 0) << line.value_or("(no line)");
                reported.insert(line->substr(6));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        }
        const int status = child.killAndWait();
        // Lines the child wrote before it died are still in the pipe; a save reported just before
        // the kill is counted, so it must be stored too.
        for (auto line = child.readLine(); line; line = child.readLine()) {
            if (*line == "opened")
                opened = true;
            else if (line->rfind("saved ", 0) == 0)
                reported.insert(line->substr(6));
            else
                ADD_FAILURE() << "the child says: " << *line;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
        // A fresh round killed before "opened" counts as killed during creation if the file
        // already exists, otherwise as killed before it existed.
        if (fresh && !opened)
            ++(std::filesystem::exists(store) ? killsDuringCreation : killsBeforeOpening);

        // Every reported save is there, whole.
        {
            // A new container in this process opens the store the killed child left behind.
            platform::PersistentContainer container("Tarvolen");
            container.setPersistentStoreDescription(platform::PersistentStoreDescription(store));
            container.loadPersistentStores({});
            ASSERT_TRUE(container.isLoaded()) << "the store no longer opens";
            auto records = container.viewContext().fetch<RezOdevi>(RezOdevi::fetchRequest());
            ASSERT_TRUE(records.ok()) << records.error().description();
            std::map<std::string, std::shared_ptr<RezOdevi>> byNumber;
            for (const auto& record : records.value())
                byNumber[record->cardnumber().value_or("")] = record;
            // Counts every check made, so a save checked again in a later round counts again.
            checks += reported.size();
            for (const auto& number : reported) {
                auto found = byNumber.find(number);
                ASSERT_NE(found, byNumber.end()) << "reported save " << number << " is lost";
                EXPECT_EQ(found->second->issuer().value_or("").rfind(number + " issuer ", 0), 0u) << number;
                EXPECT_EQ(found->second->countrycode3(), std::optional<std::string>("TUR")) << number;
                EXPECT_TRUE(found->second->valid()) << number;
            }
        }
        sqlite3* db = nullptr;
        // Without SQLITE_OPEN_CREATE the open fails if the store file is missing.
        ASSERT_EQ(sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(queryText(db, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(queryText(db, "PRAGMA journal_mode"), "wal") << "the write-ahead log is kept in the file";
        sqlite3_close(db);
        // Stops at the first failing round, since later rounds would only build on the same broken
        // store.
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "kill loop: " << rounds << " rounds in " << seconds << " s, " << freshStores
              << " starting without a store (" << killsDuringCreation << " killed while creating it, "
              << killsBeforeOpening << " before it existed), " << checks
              << " reported saves found whole after the kills\n";
    RecordProperty("rounds", rounds);
    RecordProperty("killsDuringCreation", killsDuringCreation);
}

// The store's connection, caught as SQLite opens it.
sqlite3* lastOpened = nullptr;

int catchConnection(sqlite3* db, const char** /*error*/, const sqlite3_api_routines* /*api*/)
{
    lastOpened = db;
    return SQLITE_OK;
}

// A committed save survives the process dying (write-ahead log) and the
// machine losing power (each commit synced in full), for a new store and for
// one opened again.
TEST(StoreDurability, WriteAheadLogAndFullSyncOnEveryOpen)
{
    const auto store = testFolder("StoreDurabilityTest") / "Tarvolen.sqlite";
    // sqlite3_auto_extension takes a void(*)(void), hence the cast; the same cast is needed to
    // cancel it.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(catchConnection));
    // The second pass opens the file the first pass created, so both paths through store setup are
    // checked.
    for (const char* when : {"created", "opened again"}) {
        SCOPED_TRACE(when);
        // Cleared so that an open that never reaches SQLite fails the next assertion instead of
        // reusing the earlier pass's handle.
        lastOpened = nullptr;
        platform::PersistentContainer container("Tarvolen");
        container.setPersistentStoreDescription(platform::PersistentStoreDescription(store));
        container.loadPersistentStores({});
        ASSERT_TRUE(container.isLoaded());
        ASSERT_NE(lastOpened, nullptr);
        EXPECT_EQ(queryText(lastOpened, "PRAGMA journal_mode"), "wal");
        EXPECT_EQ(queryText(lastOpened, "PRAGMA synchronous"), "2") << "2 is FULL";
    }
    // Cancelled so later tests' connections are not caught into lastOpened.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(catchConnection));
}

} // namespace
