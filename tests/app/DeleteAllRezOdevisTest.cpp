#include "app/DeleteAllRezOdevis.h"
#include "app/AppDelegate.h"
#include "app/RezOdevi.h"
#include "platform/core/Application.h"
#include "platform/core/Console.h"
#include "platform/core/store/PersistentContainer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A second connection to the store file, as another program would hold it.
class RawStore {
public:
    explicit RawStore(const fs::path& path) { sqlite3_open(path.c_str(), &m_db); }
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

private:
    sqlite3* m_db = nullptr;
};

// Each test has its own data folder and the application's own delegate.
class DeleteAllRezOdevis : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TARVOLEN_DATA_DIR");
        m_previous = base ? std::optional<std::string>(base) : std::nullopt;
        const fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path() / "tarvolen-tests";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = root / "DeleteAllRezOdevis" / info->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        setenv("TARVOLEN_DATA_DIR", folder.c_str(), 1);
        storePath = folder / "Tarvolen.sqlite";
        platform::Application::shared().setDelegate(std::make_unique<AppDelegate>());
    }
    void TearDown() override
    {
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

    static void storeLookups(int count, bool save = true)
    {
        for (int i = 0; i < count; ++i) {
            auto record = context().insertNewObject<RezOdevi>();
            ASSERT_TRUE(record.ok());
            record.value()->setCardnumber("4111 11" + std::to_string(i));
            record.value()->setIssuer("Bank " + std::to_string(i));
            record.value()->setValid(i % 2 == 0);
        }
        if (save) {
            ASSERT_TRUE(context().save().ok());
        }
    }

    static std::size_t visibleLookups()
    {
        auto fetched = context().fetch<RezOdevi>(RezOdevi::fetchRequest());
        EXPECT_TRUE(fetched.ok());
        return fetched ? fetched.value().size() : 0;
    }

    fs::path folder;
    fs::path storePath;
    platform::ConsoleCapture console;

private:
    std::optional<std::string> m_previous;
};

TEST_F(DeleteAllRezOdevis, AnEmptyHistoryIsClearedSuccessfully)
{
    EXPECT_TRUE(deleteAllRezOdevis());
    EXPECT_EQ(visibleLookups(), 0u);
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(DeleteAllRezOdevis, EveryStoredLookupLeavesTheStoreInOneSave)
{
    storeLookups(25);
    RawStore raw(storePath);
    ASSERT_EQ(raw.count(), 25);

    EXPECT_TRUE(deleteAllRezOdevis());
    EXPECT_FALSE(context().hasChanges()) << "the deletions were saved";
    EXPECT_EQ(raw.count(), 0) << "another connection sees the store empty";
    EXPECT_EQ(visibleLookups(), 0u);
    EXPECT_TRUE(console.lines().empty());

    // A later process finds nothing either.
    platform::Application::shared().setDelegate(std::make_unique<AppDelegate>());
    EXPECT_EQ(visibleLookups(), 0u);
}

TEST_F(DeleteAllRezOdevis, UnsavedLookupsGoTooAndNothingIsWrittenForThem)
{
    storeLookups(3);
    storeLookups(2, false);
    EXPECT_TRUE(deleteAllRezOdevis());
    EXPECT_EQ(RawStore(storePath).count(), 0);
    EXPECT_EQ(visibleLookups(), 0u);
}

TEST_F(DeleteAllRezOdevis, AFailedSaveReportsAndKeepsTheDeletionsPendingForTheNextSave)
{
    storeLookups(4);
    RawStore raw(storePath);
    // Another program makes every deletion in the store fail.
    ASSERT_EQ(raw.exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON RezOdevi "
                       "BEGIN SELECT RAISE(ABORT, 'deletion refused'); END"),
              SQLITE_OK);

    EXPECT_FALSE(deleteAllRezOdevis());
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].rfind("delete fail-- Error Domain=TarvolenStoreErrorDomain Code=134030", 0), 0u)
        << console.lines()[0];
    EXPECT_EQ(raw.count(), 4) << "nothing left the store";
    EXPECT_EQ(visibleLookups(), 0u) << "the context already counts them deleted";
    EXPECT_TRUE(context().hasChanges());

    // The next successful save writes the removal.
    ASSERT_EQ(raw.exec("DROP TRIGGER refuse_delete"), SQLITE_OK);
    ASSERT_TRUE(context().save().ok());
    EXPECT_EQ(raw.count(), 0);
}

TEST_F(DeleteAllRezOdevis, AFailedFetchReportsAndDeletesNothing)
{
    storeLookups(2);
    RawStore raw(storePath);
    ASSERT_EQ(raw.exec("ALTER TABLE RezOdevi RENAME TO RezOdeviAside"), SQLITE_OK);

    EXPECT_FALSE(deleteAllRezOdevis());
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].rfind("delete fail-- Error Domain=TarvolenStoreErrorDomain", 0), 0u)
        << console.lines()[0];
    EXPECT_FALSE(context().hasChanges());
    ASSERT_EQ(raw.exec("ALTER TABLE RezOdeviAside RENAME TO RezOdevi"), SQLITE_OK);
    EXPECT_EQ(raw.count(), 2);
}

TEST_F(DeleteAllRezOdevis, WithoutTheApplicationsDelegateNothingHappensSilently)
{
    storeLookups(2);
    platform::Application::shared().setDelegate(nullptr);
    EXPECT_FALSE(deleteAllRezOdevis());
    EXPECT_TRUE(console.lines().empty());
    EXPECT_EQ(RawStore(storePath).count(), 2);
}

} // namespace
