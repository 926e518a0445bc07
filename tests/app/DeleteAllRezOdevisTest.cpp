/*
 * Tests deleteAllRezOdevis against a real on-disk store. Each test stores lookup records through
 * the application's context, then checks the outcome through that context and through a second raw
 * SQLite connection that only sees what was saved. Failures are forced from outside, by a trigger
 * that aborts deletes or by renaming the table, and the tests check the return value, the single
 * logged line and which changes stay pending. The fixture supplies storePath, context() and the
 * captured console.
 */
#include "app/DeleteAllRezOdevis.h"
#include "app/AppDelegate.h"
#include "app/RezOdevi.h"
#include "platform/core/Application.h"
#include "platform/core/Console.h"
#include "platform/core/store/PersistentContainer.h"
#include "tests/support/DelegateStoreFixture.h"
#include "tests/support/RawStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using testsupport::RawStore;

// Each test has its own data folder and the application's own delegate.
class DeleteAllRezOdevis : public testsupport::DelegateStoreFixture {
protected:
    // Inserts count records with distinct card numbers and issuers and alternating validity; with
    // save false they live only in the context, so the raw connection cannot see them.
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

    // Counts what a fetch through the context sees, which includes unsaved inserts and leaves out
    // deletions not yet saved; a failed fetch fails the test and counts as 0.
    static std::size_t visibleLookups()
    {
        auto fetched = context().fetch<RezOdevi>(RezOdevi::fetchRequest());
        EXPECT_TRUE(fetched.ok());
        return fetched ? fetched.value().size() : 0;
    }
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
    // hasChanges false shows the deletions were saved in one go, not left pending.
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
    // These two records exist only in the context; clearing must drop them too, and the raw count
    // of 0 shows that no write put them into the store.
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

    // The context already treats the records as gone while the store still holds all 4, so the
    // deletions stay pending; the single log line starts with the store's error domain and code.
    EXPECT_FALSE(deleteAllRezOdevis());
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].rfind("delete fail-- Error Domain=TarvolenStoreErrorDomain Code=134030", 0), 0u)
        << console.lines()[0];
    EXPECT_EQ(raw.count(), 4) << "nothing left the store";
    EXPECT_EQ(visibleLookups(), 0u) << "the context already counts them deleted";
    EXPECT_TRUE(context().hasChanges());

    // The next successful save writes the removal.
    ASSERT_EQ(raw.exec("DROP TRIGGER refuse_delete"), SQLITE_OK);
    // Once the trigger is dropped, an ordinary save writes the pending deletions, so the raw count
    // falls from 4 to 0.
    ASSERT_TRUE(context().save().ok());
    EXPECT_EQ(raw.count(), 0);
}

TEST_F(DeleteAllRezOdevis, AFailedFetchReportsAndDeletesNothing)
{
    storeLookups(2);
    RawStore raw(storePath);
    // With the table renamed, the fetch fails before anything is marked deleted, so the context
    // has no changes, and renaming it back shows both records intact.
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
    // Without a delegate the function returns false, logs nothing and leaves both stored records.
    platform::Application::shared().setDelegate(nullptr);
    EXPECT_FALSE(deleteAllRezOdevis());
    EXPECT_TRUE(console.lines().empty());
    EXPECT_EQ(RawStore(storePath).count(), 2);
}

} // namespace
