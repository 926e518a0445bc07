/*
 * Supports tests that run the application's own delegate against a store in a per-test data
 * folder. SetUp points TARVOLEN_DATA_DIR at a fresh folder named after the test, then installs a
 * new AppDelegate; TearDown removes the delegate and restores the variable. RawStore holds a
 * second SQLite connection on the same file, used to count rows and to make deletes fail
 * independently of the app. storeLookup inserts and saves through the delegate's view context, and
 * restart swaps in a fresh delegate over the same folder.
 */
#pragma once

#include "app/AppDelegate.h"
#include "app/RezOdevi.h"
#include "platform/core/Application.h"
#include "platform/core/Console.h"
#include "platform/core/store/ManagedObjectContext.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace cardstest {

// A second connection to the store file, as another program would hold it.
class RawStore {
public:
    explicit RawStore(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &m_db); }
    ~RawStore() { sqlite3_close_v2(m_db); }
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    long long count()
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT COUNT(*) FROM RezOdevi", -1, &statement, nullptr);
        sqlite3_step(statement);
        const long long n = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return n;
    }
    // Deletions fail from now on, whoever asks, until allowDeletes().
    void refuseDeletes()
    {
        // RAISE(ABORT) in a BEFORE DELETE trigger aborts the statement, so a delete on RezOdevi
        // from any connection fails until the trigger is dropped. A failed ASSERT_EQ returns from
        // this helper only, not from the calling test.
        ASSERT_EQ(exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON RezOdevi "
                       "BEGIN SELECT RAISE(ABORT, 'deletions refused'); END;"),
                  SQLITE_OK);
    }
    void allowDeletes() { ASSERT_EQ(exec("DROP TRIGGER refuse_delete;"), SQLITE_OK); }

private:
    sqlite3* m_db = nullptr;
};

// Each test has its own data folder and the application's own delegate, whose
// store lives there.
class LookupStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty variable is ignored when choosing the root, but it is still remembered, so
        // TearDown restores it as empty instead of unsetting it.
        const char* base = std::getenv("TARVOLEN_DATA_DIR");
        m_previous = base ? std::optional<std::string>(base) : std::nullopt;
        const std::filesystem::path root =
            base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path() / "tarvolen-tests";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised test names contain '/', which would otherwise create nested folders.
        for (char& c : name)
            if (c == '/')
                c = '_';
        folder = root / name;
        // Removing the folder first discards anything an earlier run left, so each test starts
        // without a store file.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        setenv("TARVOLEN_DATA_DIR", folder.c_str(), 1);
        storePath = folder / "Tarvolen.sqlite";
        // The delegate is made only after the variable points at the test folder.
        platform::Application::shared().setDelegate(std::make_unique<AppDelegate>());
    }
    void TearDown() override
    {
        // The delegate is cleared first so its store is released before the variable changes back.
        platform::Application::shared().setDelegate(nullptr);
        if (m_previous)
            setenv("TARVOLEN_DATA_DIR", m_previous->c_str(), 1);
        else
            unsetenv("TARVOLEN_DATA_DIR");
    }

    static platform::ManagedObjectContext& context()
    {
        return AppDelegate::shared()->persistentContainer().viewContext();
    }

    // A lookup stored as a successful reply leaves it, saved at once.
    static std::shared_ptr<RezOdevi> storeLookup(const std::string& number, bool valid = true)
    {
        auto inserted = context().insertNewObject<RezOdevi>();
        // EXPECT is used instead of ASSERT because this function returns a value. A failed insert
        // records a failure and returns nullptr.
        EXPECT_TRUE(inserted.ok());
        if (!inserted)
            return nullptr;
        auto record = inserted.value();
        record->setCardnumber(number);
        record->setValid(valid);
        record->setCardbrand("VISA");
        record->setIssuer("Bank of " + number);
        EXPECT_TRUE(context().save().ok());
        return record;
    }

    // A new process on the same data folder: a fresh delegate, whose store opens anew.
    static void restart() { platform::Application::shared().setDelegate(std::make_unique<AppDelegate>()); }

    std::filesystem::path folder;
    std::filesystem::path storePath;
    platform::ConsoleCapture console;

private:
    // The variable as SetUp found it; nullopt if it was unset.
    std::optional<std::string> m_previous;
};

} // namespace cardstest
