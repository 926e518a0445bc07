/*
 * Tests how AppDelegate keeps RezOdevi lookups and CardValidate records in the Tarvolen store. The
 * StoredLookups fixture gives each test a fresh data folder and helpers that reach the store
 * through the delegate's container, which opens the store on first access. The tests cover the
 * model's declared attributes, store creation on first use, and values surviving a restart. They
 * also cover the save at termination, saves that write nothing without changes, an unreadable
 * store set aside with a one-time notice, and a store that cannot be written kept in memory. The
 * last test checks that a failed save at termination stops the process. CommitWatcher opens its
 * own SQLite connection to see commits made by others and to hold locks.
 */
#include "app/AppDelegate.h"
#include "app/CardValidate.h"
#include "app/RezOdevi.h"
#include "platform/core/Bundle.h"
#include "platform/core/store/PersistentContainer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using platform::AttributeValue;

namespace {

// Each test gets a data folder of its own, and the store file in it.
class StoredLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Setting the fresh folder as the services' data folder is what makes each AppDelegate in
        // the test put its store file at storePath.
        folder = testsupport::freshTestFolder("StoredLookups");
        services.services().setDataFolder(folder);
        storePath = folder / "Tarvolen.sqlite";
    }

    static platform::ManagedObjectContext& contextOf(AppDelegate& delegate)
    {
        // Goes through persistentContainer(), so the first helper call on a delegate is what opens
        // the store.
        return delegate.persistentContainer().viewContext();
    }

    static std::vector<std::shared_ptr<RezOdevi>> fetchLookups(AppDelegate& delegate)
    {
        auto result = contextOf(delegate).fetch<RezOdevi>(RezOdevi::fetchRequest());
        EXPECT_TRUE(result.ok()) << result.error().description();
        // On a failed fetch the test is marked failed and an empty list is returned, so the caller
        // can go on checking.
        return result ? result.value() : std::vector<std::shared_ptr<RezOdevi>>{};
    }

    static std::shared_ptr<RezOdevi> insertLookup(AppDelegate& delegate)
    {
        auto record = contextOf(delegate).insertNewObject<RezOdevi>();
        EXPECT_TRUE(record.ok());
        return record.value();
    }

    testsupport::TestServices services;
    std::filesystem::path folder;
    std::filesystem::path storePath;
};

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes, used to show a file is unchanged byte for byte.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How many commits other connections have made, seen from a connection of our own.
class CommitWatcher {
public:
    // A connection separate from the store's own, so its data_version changes only when some other
    // connection commits.
    explicit CommitWatcher(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &m_db); }
    ~CommitWatcher() { sqlite3_close_v2(m_db); }
    CommitWatcher(const CommitWatcher&) = delete;
    CommitWatcher& operator=(const CommitWatcher&) = delete;

    long long dataVersion()
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &statement, nullptr);
        sqlite3_step(statement);
        const long long version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return version;
    }
    // Returns the SQLite result code; used to create a foreign table or to take an exclusive lock.
    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

// --- The data model --------------------------------------------------------

TEST(TarvolenModel, DeclaresBothEntitiesWithTheirAttributesAndTypes)
{
    // The model is loaded from the bundle resource of the container's model resource type.
    auto path = platform::Bundle::main().pathForResource("Tarvolen", platform::PersistentContainer::modelResourceType);
    ASSERT_TRUE(path) << "the model resource is missing";
    auto model = platform::ManagedObjectModel::loadFromFile(*path);
    ASSERT_TRUE(model.ok()) << model.error().description();

    using Declared = std::vector<std::pair<std::string, std::string>>;
    // Lists an entity's attributes as name and type-name pairs in the order entity->attributes()
    // gives them, which must match the expected lists exactly; an unknown entity gives an empty
    // list and so fails the comparison.
    auto declared = [&](const std::string& name) {
        Declared out;
        auto entity = model.value()->entityNamed(name);
        if (entity)
            for (const auto& attribute : entity->attributes())
                out.emplace_back(attribute.name(),
                                 std::string(platform::AttributeDescription::typeName(attribute.attributeType())));
        return out;
    };
    const Declared lookup{{"apiError", "integer16"},    {"apierrormsg", "string"},    {"cardbrand", "string"},
                          {"cardcategory", "string"},   {"cardnumber", "string"},     {"cardtype", "string"},
                          {"country", "string"},        {"countrycode", "string"},    {"countrycode3", "string"},
                          {"currencycode", "string"},   {"ipblocklisted", "boolean"}, {"ipblocklists", "string"},
                          {"ipcity", "string"},         {"ipcountry", "string"},      {"ipcountrycode", "string"},
                          {"ipcountrycode3", "string"}, {"ipmatchesbin", "boolean"},  {"ipregion", "string"},
                          {"issuer", "string"},         {"issuerphone", "string"},    {"issuerwebsite", "string"},
                          {"valid", "boolean"}};
    EXPECT_EQ(declared("RezOdevi"), lookup);
    EXPECT_EQ(declared("CardValidate"),
              (Declared{{"cardnumber", "integer32"}, {"cardtype", "string"}, {"isValid", "boolean"}}));
    // Exactly two entities, and each is backed by a managed-object class of the same name.
    EXPECT_EQ(model.value()->entities().size(), 2u);
    for (const auto& entity : model.value()->entities())
        EXPECT_EQ(entity->managedObjectClassName(), entity->name());
}

// --- Opening the store -----------------------------------------------------

TEST_F(StoredLookups, FirstAccessCreatesAnEmptyStoreAndKeepsTheContainer)
{
    AppDelegate delegate;
    // The store file does not exist until the first persistentContainer() call creates it.
    ASSERT_FALSE(std::filesystem::exists(storePath));
    platform::PersistentContainer& container = delegate.persistentContainer();
    EXPECT_EQ(container.name(), "Tarvolen");
    EXPECT_TRUE(std::filesystem::exists(storePath));
    EXPECT_TRUE(fetchLookups(delegate).empty());
    // Later calls return the same container and the same view context, not new ones.
    EXPECT_EQ(&delegate.persistentContainer(), &container);
    EXPECT_EQ(&delegate.persistentContainer().viewContext(), &container.viewContext());
    auto validations = container.viewContext().fetch<CardValidate>(CardValidate::fetchRequest());
    ASSERT_TRUE(validations.ok());
    EXPECT_TRUE(validations.value().empty());
}

// --- What survives a restart -------------------------------------------------

// One stored lookup, attribute by attribute as the reply gave it.
struct LookupCase {
    const char* name;
    std::vector<std::pair<std::string, AttributeValue>> values;
};

// All 22 attributes with a value, including a negative error code, non-ASCII letters, quotes and
// SQL text, surrounding spaces, a line break and a URL with query characters, to show text is
// stored and read back unchanged.
const std::vector<std::pair<std::string, AttributeValue>> kFullLookup{
    {"apiError", -2},
    {"apierrormsg", "Rate limit"},
    {"cardbrand", "VISA"},
    {"cardcategory", "CLASSIC"},
    {"cardnumber", "4111 1111"},
    {"cardtype", "DEBIT"},
    {"country", "Türkiye"},
    {"countrycode", "TR"},
    {"countrycode3", "TUR"},
    {"currencycode", "TRY"},
    {"ipblocklisted", true},
    {"ipblocklists", "spamhaus, \"quoted\"; DROP TABLE RezOdevi; --"},
    {"ipcity", "İzmir"},
    {"ipcountry", "Turkey"},
    {"ipcountrycode", "TR"},
    {"ipcountrycode3", "TUR"},
    {"ipmatchesbin", true},
    {"ipregion", "  Ege  "},
    {"issuer", "Bank\nwith a line break"},
    {"issuerphone", "+90 212 000 00 00"},
    {"issuerwebsite", "https://example.com/?a=1&b=2"},
    {"valid", true},
};

class LookupSurvivesARestart : public StoredLookups, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupSurvivesARestart, WithEveryAttributeAsWritten)
{
    {
        AppDelegate delegate;
        auto record = insertLookup(delegate);
        // Values are set by key path with the model's attribute names, not through the typed
        // setters.
        for (const auto& [key, value] : GetParam().values)
            ASSERT_TRUE(record->setValueForKeyPath(value, key).ok()) << key;
        // Saving and then letting the delegate go ends the first run; the delegate below opens the
        // same file afresh.
        delegate.saveContext();
    }
    AppDelegate restarted;
    auto records = fetchLookups(restarted);
    ASSERT_EQ(records.size(), 1u);
    const RezOdevi& record = *records[0];

    // Every attribute reads back as written, and an unset text as absent.
    auto given = [&](const std::string& key) {
        for (const auto& [k, v] : GetParam().values)
            if (k == key)
                return v;
        return AttributeValue();
    };
    for (const auto& attribute : record.entity().attributes()) {
        SCOPED_TRACE(attribute.name());
        const AttributeValue expected = given(attribute.name());
        // String attributes are compared even when unset, where they must read back null; unset or
        // no-value non-string attributes are skipped here, and the typed getters below expect 0 or
        // false for them.
        if (attribute.attributeType() == platform::AttributeType::String || !expected.isNull()) {
            EXPECT_EQ(record.valueForKey(attribute.name()), expected);
        }
    }
    // Turns a written string into an optional and anything else, including an unset key, into
    // nullopt, matching what the typed string getters return.
    auto text = [&](const char* key) {
        return given(key).string() ? std::optional(*given(key).string()) : std::nullopt;
    };
    // Typed number and boolean getters give 0 or false where nothing was written or no value was
    // set.
    EXPECT_EQ(record.apiError(), given("apiError").integer().value_or(0));
    EXPECT_EQ(record.apierrormsg(), text("apierrormsg"));
    EXPECT_EQ(record.cardbrand(), text("cardbrand"));
    EXPECT_EQ(record.cardcategory(), text("cardcategory"));
    EXPECT_EQ(record.cardnumber(), text("cardnumber"));
    EXPECT_EQ(record.cardtype(), text("cardtype"));
    EXPECT_EQ(record.country(), text("country"));
    EXPECT_EQ(record.countrycode(), text("countrycode"));
    EXPECT_EQ(record.countrycode3(), text("countrycode3"));
    EXPECT_EQ(record.currencycode(), text("currencycode"));
    EXPECT_EQ(record.ipblocklisted(), given("ipblocklisted").boolean().value_or(false));
    EXPECT_EQ(record.ipblocklists(), text("ipblocklists"));
    EXPECT_EQ(record.ipcity(), text("ipcity"));
    EXPECT_EQ(record.ipcountry(), text("ipcountry"));
    EXPECT_EQ(record.ipcountrycode(), text("ipcountrycode"));
    EXPECT_EQ(record.ipcountrycode3(), text("ipcountrycode3"));
    EXPECT_EQ(record.ipmatchesbin(), given("ipmatchesbin").boolean().value_or(false));
    EXPECT_EQ(record.ipregion(), text("ipregion"));
    EXPECT_EQ(record.issuer(), text("issuer"));
    EXPECT_EQ(record.issuerphone(), text("issuerphone"));
    EXPECT_EQ(record.issuerwebsite(), text("issuerwebsite"));
    EXPECT_EQ(record.valid(), given("valid").boolean().value_or(false));
}

// Besides the full lookup, the cases leave most attributes unset: one sets only valid and
// cardnumber, one an error code and message without valid, and one sets two non-text attributes to
// no value explicitly.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupSurvivesARestart,
    ::testing::Values(
        LookupCase{"allTwentyTwo", kFullLookup},
        LookupCase{"validAndNumberOnly", {{"valid", false}, {"cardnumber", "1234 56"}}},
        LookupCase{"errorWithoutVerdict", {{"apiError", 1}, {"apierrormsg", ""}, {"cardnumber", "9"}}},
        LookupCase{"numbersSetToNoValue",
                   {{"apiError", AttributeValue()}, {"ipblocklisted", AttributeValue()}, {"cardnumber", "4000"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredLookups, TypedSettersWriteWhatKeyValueReadsBack)
{
    {
        AppDelegate delegate;
        auto record = insertLookup(delegate);
        // 32767 is the largest integer16 value and 2147483647 the largest integer32, so both ends
        // of the setters reach the top of each attribute's range.
        record->setApiError(32767);
        record->setCardnumber("5555 4444");
        // Setting nullopt leaves the issuer without a value, read back as null.
        record->setIssuer(std::nullopt);
        record->setIpmatchesbin(true);
        record->setValid(true);
        auto validation = contextOf(delegate).insertNewObject<CardValidate>();
        ASSERT_TRUE(validation.ok());
        validation.value()->setCardnumber(2147483647);
        validation.value()->setCardtype("credit");
        validation.value()->setIsValid(true);
        delegate.saveContext();
    }
    AppDelegate restarted;
    auto records = fetchLookups(restarted);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->valueForKey("apiError"), AttributeValue(32767));
    EXPECT_EQ(records[0]->valueForKey("cardnumber"), AttributeValue("5555 4444"));
    EXPECT_TRUE(records[0]->valueForKey("issuer").isNull());
    EXPECT_EQ(records[0]->valueForKey("ipmatchesbin"), AttributeValue(true));
    EXPECT_EQ(records[0]->valueForKey("ipblocklisted"), AttributeValue(false)) << "the model's default";

    auto validations = contextOf(restarted).fetch<CardValidate>(CardValidate::fetchRequest());
    ASSERT_TRUE(validations.ok());
    ASSERT_EQ(validations.value().size(), 1u);
    EXPECT_EQ(validations.value()[0]->cardnumber(), 2147483647);
    EXPECT_EQ(validations.value()[0]->cardtype(), "credit");
    EXPECT_TRUE(validations.value()[0]->isValid());
}

// --- Termination -------------------------------------------------------------

TEST_F(StoredLookups, TerminationSavesPendingLookups)
{
    {
        AppDelegate delegate;
        // One inserted lookup is kept and another is deleted before any save, so only the first
        // may reach the store.
        insertLookup(delegate)->setCardnumber("4111 1111");
        auto dropped = insertLookup(delegate);
        contextOf(delegate).deleteObject(dropped);
        delegate.applicationWillTerminate(platform::Application::shared());
        // After the termination save the context has no pending changes.
        EXPECT_FALSE(contextOf(delegate).hasChanges());
    }
    AppDelegate restarted;
    auto records = fetchLookups(restarted);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->cardnumber(), "4111 1111");
}

TEST_F(StoredLookups, TerminationOpensAnUnopenedStoreAndWritesNoRecord)
{
    {
        AppDelegate delegate;
        // Termination with nothing inserted still opens, and so creates, the store file, but
        // writes no record.
        delegate.applicationWillTerminate(platform::Application::shared());
    }
    EXPECT_TRUE(std::filesystem::exists(storePath));
    AppDelegate restarted;
    EXPECT_TRUE(fetchLookups(restarted).empty());
}

TEST_F(StoredLookups, SaveContextWritesNothingWithoutChanges)
{
    AppDelegate delegate;
    insertLookup(delegate)->setCardnumber("1");
    delegate.saveContext();
    ASSERT_EQ(fetchLookups(delegate).size(), 1u);

    // The watcher opens after the first save, so its baseline already includes that commit.
    CommitWatcher watcher(storePath);
    const long long before = watcher.dataVersion();
    const std::string bytes = fileBytes(storePath);
    // A save with no changes, and then termination, must commit nothing: data_version stays put
    // and the file bytes are identical.
    delegate.saveContext();
    delegate.applicationWillTerminate(platform::Application::shared());
    EXPECT_EQ(watcher.dataVersion(), before);
    EXPECT_EQ(fileBytes(storePath), bytes);

    // The watcher does see a save that has something to write.
    insertLookup(delegate)->setCardnumber("2");
    delegate.saveContext();
    EXPECT_NE(watcher.dataVersion(), before);
}

// --- A store that cannot be read ---------------------------------------------

struct UnreadableCase {
    const char* name;
    // Fills the store path with something the store cannot use.
    std::function<void(const std::filesystem::path& path)> write;
};

class UnreadableStore : public StoredLookups, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableStore, IsSetAsideAndNoticedOnce)
{
    // Written before any delegate exists, so the first open meets the bad file.
    GetParam().write(storePath);
    const std::string bytes = fileBytes(storePath);

    AppDelegate delegate;
    int observed = 0;
    // Counts notices raised; it is set before the store opens so that the set-aside notice is
    // counted.
    delegate.setStoreNoticeObserver([&] { ++observed; });
    // No notice until the store is opened; fetchLookups on the next line opens it, sets the bad
    // file aside and starts an empty store.
    EXPECT_FALSE(delegate.storeSetAsideNotice());
    EXPECT_TRUE(fetchLookups(delegate).empty());
    EXPECT_EQ(observed, 1);

    const auto notice = delegate.storeSetAsideNotice();
    ASSERT_TRUE(notice);
    // The notice equals the container's set-aside URL, lies in the same data folder and holds the
    // old bytes untouched.
    EXPECT_EQ(notice, delegate.persistentContainer().setAsideStoreURL());
    EXPECT_EQ(notice->parent_path(), folder);
    EXPECT_EQ(fileBytes(*notice), bytes) << "the old store is kept as it was";

    // The new store keeps what is saved in it.
    insertLookup(delegate)->setCardnumber("4111");
    delegate.saveContext();
    // Acknowledging clears the notice, and further use of the store raises no second one.
    delegate.acknowledgeStoreSetAsideNotice();
    EXPECT_FALSE(delegate.storeSetAsideNotice());
    fetchLookups(delegate);
    EXPECT_EQ(observed, 1);

    // A fresh run neither gets the notice again nor has a set-aside URL, and it reads the lookup
    // saved in the new store.
    AppDelegate restarted;
    EXPECT_FALSE(restarted.storeSetAsideNotice());
    ASSERT_EQ(fetchLookups(restarted).size(), 1u);
    EXPECT_FALSE(restarted.persistentContainer().setAsideStoreURL());
}

// Three ways to be unreadable: a text file, a SQLite database whose RezOdevi table does not match
// the model, and a real store cut to half its size.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableStore,
    ::testing::Values(
        UnreadableCase{"notADatabase", [](const auto& path) { std::ofstream(path) << "4111 1111 1111 1111\n"; }},
        UnreadableCase{"anotherModel",
                       [](const auto& path) {
                           // Opening the path with sqlite3 creates a database file there that
                           // holds only the foreign table.
                           CommitWatcher foreign(path);
                           ASSERT_EQ(foreign.exec("CREATE TABLE RezOdevi (cardnumber TEXT, note TEXT)"), SQLITE_OK);
                       }},
        UnreadableCase{
            "truncated",
            [](const auto& path) {
                {
                    AppDelegate writer;
                    // Writes a real store of 200 records first, so the file that gets cut is one
                    // the store itself created.
                    for (int i = 0; i < 200; ++i)
                        writer.persistentContainer().viewContext().insertNewObject<RezOdevi>().value()->setIssuer(
                            std::string(100, 'x'));
                    writer.saveContext();
                }
                std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// The store is often first opened to save at the very end of a run, too late
// to tell anyone: the next run still finds the notice.
TEST_F(StoredLookups, ANoticeOutlivesTheRunThatSetTheStoreAside)
{
    std::ofstream(storePath) << "not a store";
    std::optional<std::filesystem::path> setAside;
    {
        AppDelegate delegate;
        // Termination's save is this run's first open, which sets the bad file aside; nothing is
        // shown in this run.
        delegate.applicationWillTerminate(platform::Application::shared());
        setAside = delegate.persistentContainer().setAsideStoreURL();
        ASSERT_TRUE(setAside);
    }
    AppDelegate restarted;
    // The next run gets the same path as its notice, and once that run acknowledges it, a third
    // run gets none.
    EXPECT_EQ(restarted.storeSetAsideNotice(), setAside);
    restarted.acknowledgeStoreSetAsideNotice();
    AppDelegate third;
    EXPECT_FALSE(third.storeSetAsideNotice());
}

// --- A store that cannot be written -------------------------------------------

struct UnwritableCase {
    const char* name;
    // Makes the store unwritable; false when this process cannot make it so.
    std::function<bool(const std::filesystem::path& folder, const std::filesystem::path& store)> prepare;
};

// Lets googletest print a case by its name instead of the raw bytes of the struct, whose
// std::function member cannot be printed.
void PrintTo(const UnwritableCase& unwritable, std::ostream* out)
{
    *out << unwritable.name;
}

class UnwritableStore : public StoredLookups, public ::testing::WithParamInterface<UnwritableCase> {
protected:
    void TearDown() override
    {
        // Gives the owner back full rights on the folder, which readOnlyDataFolder took away, so
        // its contents can be removed afterwards.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    }
};

TEST_P(UnwritableStore, KeepsTheRunsHistoryInMemoryAndSaysSoOnce)
{
    // A process that can write to a folder without write permission, such as one running as root,
    // cannot make the store unwritable, so the case is skipped.
    if (!GetParam().prepare(folder, storePath))
        GTEST_SKIP() << "this process writes where it likes";
    // The type of whatever stands at the store path, and its bytes if it is a regular file, are
    // taken first to show the run leaves them as they were.
    const auto before = std::filesystem::status(storePath).type();
    const auto contentOf = [this] {
        return std::filesystem::is_regular_file(storePath) ? fileBytes(storePath) : std::string();
    };
    const std::string bytes = contentOf();

    AppDelegate delegate;
    int observed = 0;
    delegate.setStoreNoticeObserver([&] { ++observed; });
    // No notice before the store is opened; the insert on the next line opens it.
    EXPECT_FALSE(delegate.storeUnsavedNotice()) << "no store opened yet";
    insertLookup(delegate)->setCardnumber("4111");
    delegate.saveContext();
    ASSERT_EQ(fetchLookups(delegate).size(), 1u) << "the run works on its history";
    // The store cannot be kept on disk, so the container holds it in memory and the fetch still
    // finds this run's lookup.
    EXPECT_TRUE(delegate.persistentContainer().isStoreInMemory());
    EXPECT_EQ(observed, 1);
    // The unsaved notice names the data folder, not the store file, and no set-aside notice is
    // raised.
    EXPECT_EQ(delegate.storeUnsavedNotice(), folder);
    EXPECT_FALSE(delegate.storeSetAsideNotice());
    delegate.acknowledgeStoreUnsavedNotice();
    EXPECT_FALSE(delegate.storeUnsavedNotice());
    // Termination after acknowledging raises no further notice, so observed stays at 1.
    delegate.applicationWillTerminate(platform::Application::shared());
    EXPECT_EQ(observed, 1);

    EXPECT_EQ(std::filesystem::status(storePath).type(), before) << "the store's place is left as it was";
    EXPECT_EQ(contentOf(), bytes);

    // Nothing outlives the run, and the next run is told again.
    AppDelegate restarted;
    EXPECT_TRUE(fetchLookups(restarted).empty());
    // The acknowledgement does not carry over: the next run that cannot write gets the notice
    // again.
    EXPECT_EQ(restarted.storeUnsavedNotice(), folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableStore,
                         ::testing::Values(UnwritableCase{"aFolderInItsPlace",
                                                          [](const auto& /*folder*/, const auto& store) {
                                                              // A directory at the store path keeps the store from
                                                              // being created there.
                                                              std::filesystem::create_directories(store / "inside");
                                                              return true;
                                                          }},
                                           UnwritableCase{"readOnlyDataFolder",
                                                          [](const auto& folder, const auto& store) {
                                                              {
                                                                  // A real store with one record is written first and
                                                                  // then the folder's write permission is removed, so
                                                                  // the store exists but its folder cannot take new
                                                                  // files.
                                                                  AppDelegate writer;
                                                                  writer.persistentContainer()
                                                                      .viewContext()
                                                                      .insertNewObject<RezOdevi>()
                                                                      .value()
                                                                      ->setCardnumber("5500");
                                                                  writer.saveContext();
                                                              }
                                                              std::filesystem::permissions(
                                                                  folder, std::filesystem::perms::owner_write,
                                                                  std::filesystem::perm_options::remove);
                                                              (void)store;
                                                              // Reports whether the removal took effect for this
                                                              // process; false makes the test skip.
                                                              return ::access(folder.c_str(), W_OK) != 0;
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The fatal stop ---------------------------------------------------------

TEST_F(StoredLookups, ASaveFailingAtTerminationStopsTheProcess)
{
    // Inside the death test a second connection holds an exclusive lock, so the termination save
    // fails with database is locked and the process stops with an Unresolved error message naming
    // the store's error domain, the code and the file AppDelegate; if the lock cannot be taken,
    // termination is skipped and the block returns, so the test fails.
    EXPECT_DEATH(
        {
            AppDelegate delegate;
            insertLookup(delegate)->setCardnumber("4111");
            // Another program holds the store's write lock for longer than a save waits.
            CommitWatcher other(storePath);
            if (other.exec("BEGIN EXCLUSIVE") == SQLITE_OK)
                delegate.applicationWillTerminate(platform::Application::shared());
        },
        "Unresolved error Error Domain=TarvolenStoreErrorDomain Code=134030 .*database is locked.*: file "
        "AppDelegate, line 115");
}

} // namespace
