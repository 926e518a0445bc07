// Inputs the store fuzzer found, kept as plain tests so that every build
// checks them, sanitizers or not.
#include "app/RezOdevi.h"
#include "platform/core/store/PersistentContainer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class StoreReproducerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TARVOLEN_DATA_DIR");
        folder = std::filesystem::path(base && *base ? base : "/tmp") / "StoreReproducerTest";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        RezOdevi::registerClass();
        container = std::make_unique<platform::PersistentContainer>("Tarvolen");
        container->setPersistentStoreDescription(platform::PersistentStoreDescription(folder / "Tarvolen.sqlite"));
        container->loadPersistentStores({});
        ASSERT_TRUE(container->isLoaded());
    }

    std::shared_ptr<RezOdevi> insert(const std::string& number)
    {
        auto record = container->viewContext().insertNewObject<RezOdevi>().value();
        record->setCardnumber(number);
        return record;
    }

    std::filesystem::path folder;
    std::unique_ptr<platform::PersistentContainer> container;
};

// store_fuzzer: insert, save, insert, delete the first, save. The table is
// empty when the second record is written, so SQLite gives it the deleted
// record's key; the save must still know the new record by that key. (Under
// AddressSanitizer the lost registration shows as a use after free once the
// record outlives its context.)
TEST_F(StoreReproducerTest, DeletingTheLastRecordAndInsertingInOneSave)
{
    auto& context = container->viewContext();
    auto first = insert("411111");
    ASSERT_TRUE(context.save().ok());
    auto second = insert("522222");
    context.deleteObject(first);
    ASSERT_TRUE(context.save().ok());
    ASSERT_EQ(second->storeID(), first->storeID()) << "SQLite reuses the key; the case needs it";

    auto fetched = context.fetch<RezOdevi>(RezOdevi::fetchRequest());
    ASSERT_TRUE(fetched.ok());
    ASSERT_EQ(fetched.value().size(), 1u);
    EXPECT_EQ(fetched.value().front(), second) << "one object per stored record: the save forgot the new record";
    EXPECT_EQ(first->managedObjectContext(), nullptr);
    EXPECT_EQ(second->managedObjectContext(), &context);
}

// store_fuzzer (regression_record_key_0): a file whose record is keyed 0. A
// record fetched and let go must leave nothing of itself in the context; the
// next fetch reads the record afresh. Only a sanitizer build sees the freed
// object for sure; here the values must at least read back.
TEST_F(StoreReproducerTest, ARecordKeyedZeroFetchedAndLetGo)
{
    insert("411111");
    insert("522222");
    ASSERT_TRUE(container->viewContext().save().ok());
    container.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "Tarvolen.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE RezOdevi SET Z_PK = 0 WHERE cardnumber = '411111'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    container = std::make_unique<platform::PersistentContainer>("Tarvolen");
    container->setPersistentStoreDescription(platform::PersistentStoreDescription(folder / "Tarvolen.sqlite"));
    container->loadPersistentStores({});
    ASSERT_TRUE(container->isLoaded());

    for (int pass = 0; pass < 3; ++pass) {
        auto fetched = container->viewContext().fetch<RezOdevi>(RezOdevi::fetchRequest());
        ASSERT_TRUE(fetched.ok());
        ASSERT_EQ(fetched.value().size(), 2u);
        EXPECT_EQ(fetched.value().front()->cardnumber(), std::optional<std::string>("411111")) << "pass " << pass;
    }
}

} // namespace
