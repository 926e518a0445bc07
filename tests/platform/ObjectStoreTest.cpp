/*
 * Tests the persistent object store against real SQLite files: checks on model JSON, creating and
 * reopening a store, refusing foreign or mismatched files without changing a byte, moving
 * unreadable stores aside, fetches that merge a context's unsaved changes, one object per record,
 * and saves that are all-or-nothing. Each test gets its own folder from freshFolder. The
 * ObjectStore fixture opens containers on that folder's Sample.sqlite. RawConnection opens a
 * second SQLite connection on the same file, to read what was really committed or to get in the
 * way by locking, adding triggers or writing rows.
 */
#include "platform/core/Console.h"
#include "platform/core/store/ManagedObjectContext.h"
#include "platform/core/store/ManagedObjectModel.h"
#include "platform/core/store/PersistentContainer.h"
#include "platform/core/store/SetAsideNote.h"
#include "platform/core/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Item.code is indexed, which the query-plan test at the end depends on through the index
// Z_Item_code. count is a 16-bit integer that defaults to 0 and flag a boolean that defaults to
// false. Tag.code is mandatory, which the mandatory-attribute test depends on.
constexpr const char* kSampleModel = R"({
  "name": "Sample",
  "entities": [
    { "name": "Item", "attributes": [
        { "name": "code", "type": "string", "indexed": true },
        { "name": "label", "type": "string" },
        { "name": "count", "type": "integer16", "defaultValue": 0 },
        { "name": "flag", "type": "boolean", "defaultValue": false } ] },
    { "name": "Tag", "attributes": [
        { "name": "code", "type": "string", "optional": false } ] }
  ]
})";

std::shared_ptr<const ManagedObjectModel> sampleModel()
{
    // Called once for each fixture through the model member, so every test parses its own copy.
    auto model = ManagedObjectModel::fromJson(kSampleModel);
    EXPECT_TRUE(model.ok());
    return model.value();
}

// A folder of its own for each test, inside the data folder ctest gives us.
std::filesystem::path freshFolder()
{
    // An unset or empty variable falls back to a folder under the system temp directory.
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    std::filesystem::path root =
        base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path() / "tarvolen-tests";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised suite names contain a slash, for example "Cases/ForeignStore.plainText". This
    // loop turns that into "Cases_ForeignStore.plainText", so the name stays a single folder
    // level.
    for (char& c : name)
        if (c == '/')
            c = '_';
    auto folder = root / "ObjectStoreTest" / name;
    // Leftovers from an earlier run are removed first; otherwise checks such as
    // FirstOpenCreatesAnEmptyStore's "file does not exist yet" would fail on a rerun.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a missing file yields an empty string because the stream
    // fails to open.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A second SQLite connection on the store file, as another program would have.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& path)
    {
        // With sqlite3_open's default flags a missing file is created, which writeSchema and the
        // foreign-store writers rely on.
        EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close_v2(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Gives back the SQLite result code and reports nothing itself, so callers wrap it in
    // ASSERT_EQ where failure matters.
    int exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr); }
    // Runs sql with one text bound to ?1.
    int exec(const std::string& sql, const std::string& argument)
    {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so argument need not outlive the step.
            sqlite3_bind_text(statement, 1, argument.c_str(), -1, SQLITE_TRANSIENT);
            // Only SQLITE_DONE counts as success; any other outcome of the single step returns the
            // connection's error code.
            rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
        }
        sqlite3_finalize(statement);
        return rc;
    }
    // If prepare fails, statement stays null, the loop never runs and an empty list comes back
    // after the reported failure. NULL cells come back as "<null>".
    std::vector<std::string> column(const std::string& sql, int index = 0)
    {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            values.push_back(text ? text : "<null>");
        }
        sqlite3_finalize(statement);
        return values;
    }

private:
    sqlite3* m_db = nullptr;
};

class ObjectStore : public ::testing::Test {
protected:
    // Only the path is chosen here; no file exists until a test opens a store or writes one.
    void SetUp() override { storePath = freshFolder() / "Sample.sqlite"; }

    // A busy timeout of 0 makes a locked store fail at once instead of waiting, which the
    // failed-save tests depend on. A load error is reported, but the container is returned anyway.
    std::unique_ptr<PersistentContainer> openStore(std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(0))
    {
        auto container = std::make_unique<PersistentContainer>("Sample", model);
        PersistentStoreDescription description(storePath);
        description.setBusyTimeout(busyTimeout);
        container->setPersistentStoreDescription(description);
        std::optional<StoreError> failure;
        container->loadPersistentStores(
            [&](const PersistentStoreDescription&, const std::optional<StoreError>& error) { failure = error; });
        // gtest builds the streamed message only when the expectation fails, that is when failure
        // holds a value, so description() is never called on an empty optional.
        EXPECT_FALSE(failure) << failure->description();
        return container;
    }

    std::shared_ptr<ManagedObject> insertItem(ManagedObjectContext& context, const std::string& code)
    {
        auto item = context.insertNewObjectForEntityForName("Item");
        EXPECT_TRUE(item.ok());
        EXPECT_TRUE(item.value()->setValueForKey(code, "code").ok());
        return item.value();
    }

    static std::vector<std::string> codes(const ManagedObjectContext::Objects& objects)
    {
        std::vector<std::string> out;
        for (const auto& object : objects) {
            auto code = object->valueForKey("code");
            // A record whose code has no string value shows as "<nil>", matching storedCodes.
            out.push_back(code.string() ? *code.string() : "<nil>");
        }
        return out;
    }

    static ManagedObjectContext::Objects fetchAll(ManagedObjectContext& context, const std::string& entity = "Item")
    {
        auto result = context.executeFetchRequest(FetchRequest(entity));
        EXPECT_TRUE(result.ok()) << result.error().description();
        // On an error the caller gets an empty list after the reported failure, so the test
        // carries on without touching an error result's value.
        return result ? result.value() : ManagedObjectContext::Objects{};
    }

    static ManagedObjectContext::Objects fetchWhere(ManagedObjectContext& context, const std::string& key,
                                                    AttributeValue value, std::size_t limit = 0)
    {
        FetchRequest request("Item");
        request.setPredicate(Predicate::equal(key, std::move(value)));
        // Every caller except the limit test passes 0, the default.
        request.setFetchLimit(limit);
        auto result = context.executeFetchRequest(request);
        EXPECT_TRUE(result.ok()) << result.error().description();
        return result ? result.value() : ManagedObjectContext::Objects{};
    }

    // Reads through its own connection, so it shows only what was committed to the file and never
    // a context's pending changes. Ordering by Z_PK gives insertion order for keys the store
    // handed out.
    std::vector<std::string> storedCodes()
    {
        RawConnection raw(storePath);
        return raw.column("SELECT IFNULL(code, '<nil>') FROM Item ORDER BY Z_PK");
    }

    // Shared by every container the fixture opens, including reopenings within one test.
    std::shared_ptr<const ManagedObjectModel> model = sampleModel();
    std::filesystem::path storePath;
};

// --- The data model file -------------------------------------------------

struct ModelCase {
    const char* name;
    std::string json;
    bool valid;
};

std::string modelWithAttributes(const std::string& attributes, const std::string& entityName = "Item")
{
    // entityName is pasted into the JSON unescaped. That is why entityWithSql writes its quote as
    // \" in the literal: the JSON stays valid and the rejection comes from the name itself, which
    // holds a double quote.
    return R"({"entities": [{"name": ")" + entityName + R"(", "attributes": [)" + attributes + "]}]}";
}

class ModelFile : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelFile, AcceptsOnlyPlainIdentifiersAndKnownTypes)
{
    auto model = ManagedObjectModel::fromJson(GetParam().json);
    EXPECT_EQ(model.ok(), GetParam().valid);
    if (!model.ok()) {
        // Every kind of bad model must report ModelInvalid specifically, whether the JSON is
        // broken or a name, type or default is refused.
        EXPECT_EQ(model.error().code(), StoreError::Code::ModelInvalid);
    }
}

// entityTwice and attributeTwiceIgnoringCase show that names are compared without regard to case.
// defaultOutOfRange uses 40000, above the integer16 maximum of 32767. defaultOfOtherKind gives the
// text "0" to an integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelFile,
    ::testing::Values(
        ModelCase{"sample", kSampleModel, true}, ModelCase{"notJson", "{\"entities\": [", false},
        ModelCase{"noEntities", R"({"entities": []})", false},
        ModelCase{"entityWithSql",
                  modelWithAttributes(R"({"name": "a", "type": "string"})", "Item\\\"; DROP TABLE x; --"), false},
        ModelCase{"entityStartingWithDigit", modelWithAttributes(R"({"name": "a", "type": "string"})", "1Item"), false},
        ModelCase{"entityReservedBySqlite", modelWithAttributes(R"({"name": "a", "type": "string"})", "sqlite_master"),
                  false},
        ModelCase{"attributeWithSpace", modelWithAttributes(R"({"name": "my code", "type": "string"})"), false},
        ModelCase{"attributeReservedByStore", modelWithAttributes(R"({"name": "Z_PK", "type": "integer64"})"), false},
        ModelCase{"attributeTwiceIgnoringCase",
                  modelWithAttributes(R"({"name": "code", "type": "string"}, {"name": "CODE", "type": "string"})"),
                  false},
        ModelCase{"entityTwice", R"({"entities": [{"name": "A", "attributes": [{"name": "x", "type": "string"}]},
                                                  {"name": "a", "attributes": [{"name": "x", "type": "string"}]}]})",
                  false},
        ModelCase{"unknownType", modelWithAttributes(R"({"name": "a", "type": "varchar"})"), false},
        ModelCase{"defaultOfOtherKind",
                  modelWithAttributes(R"({"name": "a", "type": "integer16", "defaultValue": "0"})"), false},
        ModelCase{"defaultOutOfRange",
                  modelWithAttributes(R"({"name": "a", "type": "integer16", "defaultValue": 40000})"), false},
        ModelCase{"optionalNotABoolean", modelWithAttributes(R"({"name": "a", "type": "string", "optional": 1})"),
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Opening a store -----------------------------------------------------

TEST_F(ObjectStore, FirstOpenCreatesAnEmptyStore)
{
    // freshFolder emptied the folder, so the store cannot exist yet.
    ASSERT_FALSE(std::filesystem::exists(storePath));
    auto container = openStore();
    EXPECT_TRUE(std::filesystem::exists(storePath));
    // The lookups are the user's own business.
    EXPECT_EQ(std::filesystem::status(storePath).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Both entities' tables exist after the first open, and opening alone leaves the context with
    // nothing to save.
    EXPECT_TRUE(fetchAll(container->viewContext(), "Item").empty());
    EXPECT_TRUE(fetchAll(container->viewContext(), "Tag").empty());
    EXPECT_FALSE(container->viewContext().hasChanges());
}

TEST_F(ObjectStore, AnEmptyFileIsANewStore)
{
    // A zero-length file is what SQLite treats as an empty database, so it is taken as a new store
    // rather than refused as corrupt.
    std::ofstream(storePath).close();
    auto container = openStore();
    insertItem(container->viewContext(), "a");
    ASSERT_TRUE(container->viewContext().save().ok());
    EXPECT_EQ(storedCodes(), std::vector<std::string>{"a"});
}

TEST_F(ObjectStore, AMissingModelIsALoadFailure)
{
    PersistentContainer container("NoSuchModel");
    std::optional<StoreError> failure;
    container.loadPersistentStores(
        [&](const PersistentStoreDescription&, const std::optional<StoreError>& error) { failure = error; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), StoreError::Code::ModelInvalid);
    EXPECT_FALSE(container.isLoaded());
    // Without a model no entity is known, so this fails with UnknownEntity. In ForeignStore the
    // model loaded and only the store was refused, and the same fetch reports NoStore.
    EXPECT_EQ(container.viewContext().executeFetchRequest(FetchRequest("Item")).error().code(),
              StoreError::Code::UnknownEntity);
}

// A file another program wrote, or an earlier model's store: refused, untouched.
struct ForeignStoreCase {
    const char* name;
    // Builds the file at path before the container loads it. expected is the error code the load
    // must report.
    std::function<void(const std::filesystem::path& path, const ManagedObjectModel& model)> write;
    StoreError::Code expected;
};

void writeSchema(const std::filesystem::path& path, const std::string& version, const std::string& itemColumns,
                 const std::string& extra = "")
{
    // Lays out by hand the tables the store itself uses: Z_METADATA holding one version text, plus
    // Tag and Item keyed by Z_PK. itemColumns lets a case change Item's columns; extra runs one
    // more statement. An ASSERT here returns only from this helper.
    RawConnection raw(path);
    ASSERT_EQ(raw.exec("CREATE TABLE Z_METADATA (Z_VERSION TEXT NOT NULL)"), SQLITE_OK);
    ASSERT_EQ(raw.exec("INSERT INTO Z_METADATA VALUES (?1)", version), SQLITE_OK);
    ASSERT_EQ(raw.exec("CREATE TABLE Tag (Z_PK INTEGER PRIMARY KEY, \"code\" TEXT)"), SQLITE_OK);
    ASSERT_EQ(raw.exec("CREATE TABLE Item (Z_PK INTEGER PRIMARY KEY, " + itemColumns + ")"), SQLITE_OK);
    if (!extra.empty()) {
        ASSERT_EQ(raw.exec(extra), SQLITE_OK);
    }
}

// Another program's store whose last commit is still only in its log: what a
// crash leaves, with nobody holding the files.
void writeForeignStoreWithLog(const std::filesystem::path& path)
{
    const std::string log = path.string() + "-wal";
    {
        RawConnection raw(path);
        ASSERT_EQ(raw.exec("PRAGMA journal_mode=WAL"), SQLITE_OK);
        ASSERT_EQ(raw.exec("CREATE TABLE people (name TEXT)"), SQLITE_OK);
        ASSERT_EQ(raw.exec("INSERT INTO people VALUES ('Ada')"), SQLITE_OK);
        // The copies are taken while the connection is still open, so the -wal copy still holds
        // the commit. Closing the connection folds the log into the file and removes it; renaming
        // the copies back afterwards brings back the state from before that fold.
        std::filesystem::copy_file(log, log + ".copy");
        std::filesystem::copy_file(path, path.string() + ".copy");
    }
    std::filesystem::rename(log + ".copy", log);
    std::filesystem::rename(path.string() + ".copy", path);
    // A non-empty log shows the inserted row lives only there.
    ASSERT_GT(std::filesystem::file_size(log), 0u);
}

// One column for each Item attribute of the sample model, with the storage types the store
// expects.
const std::string kItemColumns = "code TEXT, label TEXT, count INTEGER, flag INTEGER";

class ForeignStore : public ObjectStore, public ::testing::WithParamInterface<ForeignStoreCase> {};

TEST_P(ForeignStore, IsALoadFailureAndStaysUntouched)
{
    GetParam().write(storePath, *model);
    // Taken before the load so that any write during the refusal, even a header update, shows up
    // as a difference.
    const std::string before = fileBytes(storePath);

    PersistentContainer container("Sample", model);
    container.setPersistentStoreDescription(PersistentStoreDescription(storePath));
    std::optional<StoreError> failure;
    container.loadPersistentStores(
        [&](const PersistentStoreDescription&, const std::optional<StoreError>& error) { failure = error; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), GetParam().expected) << failure->description();
    // The error names the refused file in userInfo under "path".
    EXPECT_EQ(failure->userInfo().at("path"), storePath.string());
    EXPECT_FALSE(container.isLoaded());
    // The model loaded but the store did not, so fetches report NoStore rather than UnknownEntity.
    EXPECT_EQ(container.viewContext().executeFetchRequest(FetchRequest("Item")).error().code(),
              StoreError::Code::NoStore);
    EXPECT_EQ(fileBytes(storePath), before);
}

// otherVersionText has exactly the model's columns, but its version text differs from
// versionDescription(), so the version is checked and not only the columns.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignStore,
    ::testing::Values(
        ForeignStoreCase{
            "plainText",
            [](const auto& path, const auto&) { std::ofstream(path) << "name,number\nAda,4111 1111 1111 1111\n"; },
            StoreError::Code::StoreCorrupt},
        ForeignStoreCase{"otherProgramsDatabase",
                         [](const auto& path, const auto&) {
                             RawConnection raw(path);
                             raw.exec("CREATE TABLE people (name TEXT)");
                         },
                         StoreError::Code::IncompatibleStore},
        ForeignStoreCase{
            "storeOfAnotherModel",
            [](const auto& path, const auto&) {
                // A real store written by the library for a one-attribute model; its schema and
                // version both differ from Sample's.
                auto other = ManagedObjectModel::fromJson(
                    R"({"entities": [{"name": "Item", "attributes": [{"name": "code", "type": "string"}]}]})");
                PersistentContainer container("Other", other.value());
                container.setPersistentStoreDescription(PersistentStoreDescription(path));
                // The empty callback ignores the load result; isLoaded is checked instead.
                container.loadPersistentStores({});
                ASSERT_TRUE(container.isLoaded());
            },
            StoreError::Code::IncompatibleStore},
        ForeignStoreCase{"attributeOfAnotherType",
                         [](const auto& path, const auto& model) {
                             // count stored as TEXT where the model's integer16 needs INTEGER; the
                             // version text is the right one, so only the column type can cause
                             // the refusal.
                             writeSchema(path, model.versionDescription(),
                                         "code TEXT, label TEXT, count TEXT, flag INTEGER");
                         },
                         StoreError::Code::IncompatibleStore},
        ForeignStoreCase{"missingColumn",
                         [](const auto& path, const auto& model) {
                             // flag is left out, so a column the model needs is missing.
                             writeSchema(path, model.versionDescription(), "code TEXT, label TEXT, count INTEGER");
                         },
                         StoreError::Code::IncompatibleStore},
        ForeignStoreCase{"extraTrigger",
                         [](const auto& path, const auto& model) {
                             // The trigger would empty Tag on every Item insert. Schema objects
                             // beyond what the model needs count as incompatible even when every
                             // column matches.
                             writeSchema(path, model.versionDescription(), kItemColumns,
                                         "CREATE TRIGGER spy AFTER INSERT ON Item BEGIN DELETE FROM Tag; END");
                         },
                         StoreError::Code::IncompatibleStore},
        // Closing the refused store must not fold the log into the file.
        ForeignStoreCase{"otherProgramsDatabaseWithItsLog",
                         [](const auto& path, const auto&) { writeForeignStoreWithLog(path); },
                         StoreError::Code::IncompatibleStore},
        ForeignStoreCase{"otherVersionText",
                         [](const auto& path, const auto&) { writeSchema(path, "Item(code:string)", kItemColumns); },
                         StoreError::Code::IncompatibleStore}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Setting an unreadable store aside -----------------------------------

// A store the application wrote, with enough records to fill several pages.
void writeFullStore(const std::filesystem::path& path, const std::shared_ptr<const ManagedObjectModel>& model)
{
    // 300 records with 120-character labels give about 36,000 bytes of labels alone, well past
    // several 4096-byte pages, the SQLite default page size damagedPage relies on.
    PersistentContainer container("Sample", model);
    container.setPersistentStoreDescription(PersistentStoreDescription(path));
    container.loadPersistentStores({});
    ASSERT_TRUE(container.isLoaded());
    auto& context = container.viewContext();
    for (int i = 0; i < 300; ++i) {
        auto item = context.insertNewObjectForEntityForName("Item").value();
        item->setValueForKey("code" + std::to_string(i), "code");
        item->setValueForKey(std::string(120, 'x'), "label");
    }
    ASSERT_TRUE(context.save().ok());
}

void overwrite(const std::filesystem::path& path, std::size_t offset, std::size_t count, char byte)
{
    // Opening for input and output together keeps the file's length. An output-only stream would
    // truncate it.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file << std::string(count, byte);
}

struct UnreadableCase {
    const char* name;
    std::function<void(const std::filesystem::path& path, const std::shared_ptr<const ManagedObjectModel>& model)>
        write;
};

class UnreadableStore : public ObjectStore, public ::testing::WithParamInterface<UnreadableCase> {
protected:
    // failure is set by the load callback and read by the caller. No busy timeout is set here, so
    // the description's default applies.
    std::unique_ptr<PersistentContainer> openSettingAside(std::optional<StoreError>& failure)
    {
        auto container = std::make_unique<PersistentContainer>("Sample", model);
        PersistentStoreDescription description(storePath);
        description.setSetsAsideUnreadableStore(true);
        container->setPersistentStoreDescription(description);
        container->loadPersistentStores(
            [&](const PersistentStoreDescription&, const std::optional<StoreError>& error) { failure = error; });
        return container;
    }
};

TEST_P(UnreadableStore, IsMovedAsideWholeAndANewStoreTakesItsPlace)
{
    GetParam().write(storePath, model);
    std::map<std::string, std::string> before;
    // Snapshots the main file and whichever of its -wal or -journal files exist, keyed by suffix,
    // so each can be compared with its moved copy.
    for (const char* suffix : {"", "-wal", "-journal"})
        if (std::filesystem::exists(storePath.string() + suffix))
            before[suffix] = fileBytes(storePath.string() + suffix);

    // Collects console output. Setting the store aside must print exactly one line, and that line
    // names the new path.
    ConsoleCapture console;
    std::optional<StoreError> failure;
    auto container = openSettingAside(failure);
    ASSERT_FALSE(failure) << failure->description();
    ASSERT_TRUE(container->isLoaded());

    // The old store and its log, byte for byte, under the new name.
    ASSERT_TRUE(container->setAsideStoreURL());
    const std::filesystem::path setAside = *container->setAsideStoreURL();
    // Moved beside the original, keeping .sqlite and a name containing "Sample-unreadable-".
    EXPECT_EQ(setAside.parent_path(), storePath.parent_path());
    EXPECT_EQ(setAside.extension(), ".sqlite");
    EXPECT_NE(setAside.filename().string().find("Sample-unreadable-"), std::string::npos) << setAside;
    for (const auto& [suffix, bytes] : before)
        EXPECT_EQ(fileBytes(setAside.string() + suffix), bytes) << "file" << suffix;
    // The note kept for the store path points to the same set-aside file.
    EXPECT_EQ(SetAsideNote(storePath).setAsideURL(), setAside);
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find(setAside.string()), std::string::npos) << console.lines()[0];

    // The new store works and holds nothing of the old one.
    auto& context = container->viewContext();
    EXPECT_TRUE(fetchAll(context).empty());
    insertItem(context, "fresh");
    ASSERT_TRUE(context.save().ok());
    // Closes the container before storedCodes opens its own connection.
    container.reset();
    EXPECT_EQ(storedCodes(), std::vector<std::string>{"fresh"});
    // failure is reused. The store written just now is readable, so it must stay put and no
    // set-aside URL is reported.
    auto reopened = openSettingAside(failure);
    EXPECT_FALSE(reopened->setAsideStoreURL()) << "a readable store stays where it is";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableStore,
    ::testing::Values(
        UnreadableCase{"notADatabase",
                       [](const auto& path, const auto&) { std::ofstream(path) << "name,number\nAda,4111\n"; }},
        UnreadableCase{"truncated",
                       [](const auto& path, const auto& model) {
                           writeFullStore(path, model);
                           std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
                       }},
        UnreadableCase{"headerOnly",
                       [](const auto& path, const auto& model) {
                           writeFullStore(path, model);
                           // SQLite's database header is 100 bytes, so only the header survives
                           // and every page is gone.
                           std::filesystem::resize_file(path, 100);
                       }},
        // The schema reads fine; only a page of records is garbage.
        UnreadableCase{"damagedPage",
                       [](const auto& path, const auto& model) {
                           writeFullStore(path, model);
                           // With 4096-byte pages, offset 16384 is the start of page 5; 64 bytes
                           // of 0x7f spoil its content while the schema on page 1 stays readable.
                           overwrite(path, 4096 * 4, 64, '\x7f');
                       }},
        UnreadableCase{
            "anotherModel",
            [](const auto& path, const auto&) {
                // The same store ForeignStore refuses with IncompatibleStore is moved aside here,
                // because this description asks for unreadable stores to be set aside.
                auto other = ManagedObjectModel::fromJson(
                    R"({"entities": [{"name": "Item", "attributes": [{"name": "code", "type": "string"}]}]})");
                PersistentContainer container("Other", other.value());
                container.setPersistentStoreDescription(PersistentStoreDescription(path));
                container.loadPersistentStores({});
                ASSERT_TRUE(container.isLoaded());
            }},
        // Committed records still only in the log must go along with the file.
        UnreadableCase{"anotherProgramsDatabaseWithItsLog",
                       [](const auto& path, const auto&) { writeForeignStoreWithLog(path); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a store that cannot be read is moved: one that is busy or out of reach
// may be fine at the next try.
TEST_F(UnreadableStore, AStoreInUseIsLeftWhereItIs)
{
    // The store is created in WAL mode by writeFullStore.
    writeFullStore(storePath, model);
    RawConnection other(storePath);
    // Back in rollback-journal mode, an exclusive transaction also keeps readers out, so the open
    // cannot even read the schema. Under WAL, readers would still get through.
    ASSERT_EQ(other.exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    std::optional<StoreError> failure;
    auto container = std::make_unique<PersistentContainer>("Sample", model);
    PersistentStoreDescription description(storePath);
    description.setSetsAsideUnreadableStore(true);
    // With no wait, the lock turns into an immediate StoreOpen failure rather than a delay.
    description.setBusyTimeout(std::chrono::milliseconds(0));
    container->setPersistentStoreDescription(description);
    container->loadPersistentStores(
        [&](const PersistentStoreDescription&, const std::optional<StoreError>& error) { failure = error; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), StoreError::Code::StoreOpen) << failure->description();
    EXPECT_FALSE(container->setAsideStoreURL());
    // No note is written either, so a later open has nothing pointing to a set-aside file.
    EXPECT_FALSE(std::filesystem::exists(SetAsideNote(storePath).url()));
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    // Once the lock is released, all 300 records are still in the file, which shows it was neither
    // moved nor replaced.
    EXPECT_EQ(storedCodes().size(), 300u);
}

TEST_F(UnreadableStore, AStoreThatCannotBeReachedIsAFailure)
{
    // A directory where the store file should be can be neither opened nor moved aside.
    std::filesystem::create_directories(storePath);
    std::optional<StoreError> failure;
    auto container = openSettingAside(failure);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(container->isLoaded());
    EXPECT_FALSE(container->setAsideStoreURL());
    EXPECT_TRUE(std::filesystem::is_directory(storePath));
    // The parent folder holds exactly one entry, the directory itself, so nothing was created or
    // renamed beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(storePath.parent_path()), {}), 1);
}

// Each committed save is written through to the disk before it returns.
TEST_F(ObjectStore, SavesAreLoggedAndSyncedInFull)
{
    // The first pass creates the file and the second reopens it. WAL mode persists in the file,
    // but the synchronous level belongs to each connection, so it must be set again on every open.
    for (int open = 0; open < 2; ++open) {
        auto container = openStore();
        ASSERT_NE(container->persistentStore(), nullptr);
        EXPECT_EQ(container->persistentStore()->journalMode(), "wal") << "open " << open;
        EXPECT_EQ(container->persistentStore()->synchronousLevel(), 2) << "FULL, open " << open;
    }
}

TEST_F(ObjectStore, AStoreWrittenByHandToTheModelOpens)
{
    // The check is on what the file holds, not on who wrote it; SQLite's own
    // statistics tables are no foreign matter.
    writeSchema(storePath, model->versionDescription(), kItemColumns,
                "INSERT INTO Item (code, label, count, flag) VALUES ('x', NULL, 7, 1); ANALYZE");
    // The hand-written row reads back with the model's types: INTEGER 1 becomes true for the
    // boolean, and NULL becomes a null value rather than an empty string.
    auto container = openStore();
    auto items = fetchAll(container->viewContext());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->valueForKey("count"), AttributeValue(7));
    EXPECT_EQ(items[0]->valueForKey("flag"), AttributeValue(true));
    EXPECT_TRUE(items[0]->valueForKey("label").isNull());
}

// --- Fetching ------------------------------------------------------------

TEST_F(ObjectStore, FetchesSeeUnsavedInsertsAndNotUnsavedDeletions)
{
    auto container = openStore();
    auto& context = container->viewContext();
    for (const char* code : {"a", "b", "c"})
        insertItem(context, code);
    ASSERT_TRUE(context.save().ok());

    auto saved = fetchAll(context);
    // saved[1] is "b"; fetchAll returns records in key order, and they were inserted as a, b, c.
    context.deleteObject(saved[1]);
    insertItem(context, "d");
    EXPECT_TRUE(context.hasChanges());

    // Pending inserts come after the stored records, and the pending deletion hides "b" even
    // though its row is still in the file.
    EXPECT_EQ(codes(fetchAll(context)), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_TRUE(fetchWhere(context, "code", "b").empty());
    EXPECT_EQ(codes(fetchWhere(context, "code", "d")), std::vector<std::string>{"d"});
    // Nothing has reached the file yet.
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"a", "b", "c"}));

    ASSERT_TRUE(context.save().ok());
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(ObjectStore, TheLimitCountsOnlyRecordsTheContextStillHas)
{
    auto container = openStore();
    auto& context = container->viewContext();
    insertItem(context, "same")->setValueForKey("first", "label");
    insertItem(context, "same")->setValueForKey("second", "label");
    ASSERT_TRUE(context.save().ok());

    // With two matches and a limit of 1, the lower key comes first: the record labelled "first".
    auto first = fetchWhere(context, "code", "same", 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->valueForKey("label"), AttributeValue("first"));

    context.deleteObject(first[0]);
    // The limit counts only records the context still has. If it were applied before dropping the
    // pending deletion, this fetch would return nothing.
    auto next = fetchWhere(context, "code", "same", 1);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->valueForKey("label"), AttributeValue("second"));

    context.deleteObject(next[0]);
    auto pending = insertItem(context, "same");
    // Both stored matches are now pending deletions, so the only match within the limit is the
    // unsaved insert.
    EXPECT_EQ(fetchWhere(context, "code", "same", 1), ManagedObjectContext::Objects{pending});
}

struct EqualityCase {
    const char* name;
    AttributeValue value;
    std::vector<std::string> labels;
};

class FetchByEquality : public ObjectStore, public ::testing::WithParamInterface<EqualityCase> {
protected:
    // Six unsaved records whose codes differ by spacing, quoting with SQL text, non-ASCII letters,
    // empty text and no value; each label names its code's kind.
    void SetUp() override
    {
        ObjectStore::SetUp();
        container = openStore();
        auto& context = container->viewContext();
        const std::vector<std::pair<AttributeValue, std::string>> rows{
            {"1234 56", "spaced"},  {"123456", "digits"}, {"it's \"x\"; DROP TABLE Item; --", "quotes"},
            {"Ünïcödé", "unicode"}, {"", "empty"},        {AttributeValue(), "absent"}};
        for (const auto& [code, label] : rows) {
            auto item = context.insertNewObjectForEntityForName("Item").value();
            ASSERT_TRUE(item->setValueForKey(code, "code").ok());
            ASSERT_TRUE(item->setValueForKey(label, "label").ok());
        }
    }
    std::unique_ptr<PersistentContainer> container;
};

TEST_P(FetchByEquality, MatchesTheWholeTextExactlyBeforeAndAfterSaving)
{
    // Collects the labels of every record whose code equals the case's value.
    auto labels = [&] {
        std::vector<std::string> out;
        for (const auto& object : fetchWhere(container->viewContext(), "code", GetParam().value))
            out.push_back(*object->valueForKey("label").string());
        return out;
    };
    // The same answer is required from unsaved objects, after saving, and after reopening, where
    // only the stored rows can answer.
    EXPECT_EQ(labels(), GetParam().labels) << "unsaved";
    ASSERT_TRUE(container->viewContext().save().ok());
    EXPECT_EQ(labels(), GetParam().labels) << "saved";
    container.reset();
    container = openStore();
    EXPECT_EQ(labels(), GetParam().labels) << "reopened";
    // All six rows are still there, so the SQL inside the quoted code never ran.
    EXPECT_EQ(storedCodes().size(), 6u);
}

// otherCase shows that matching is case-sensitive for non-ASCII letters too. The empty text and
// the missing value each match only themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, FetchByEquality,
    ::testing::Values(EqualityCase{"spacesIncluded", "1234 56", {"spaced"}},
                      EqualityCase{"withoutSpaces", "123456", {"digits"}},
                      EqualityCase{"trailingSpace", "1234 56 ", {}}, EqualityCase{"prefixOnly", "1234", {}},
                      EqualityCase{"quotesAndSql", "it's \"x\"; DROP TABLE Item; --", {"quotes"}},
                      EqualityCase{"otherCase", "ünïcödé", {}}, EqualityCase{"unicode", "Ünïcödé", {"unicode"}},
                      EqualityCase{"emptyText", "", {"empty"}}, EqualityCase{"noValue", AttributeValue(), {"absent"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectStore, AFetchOfAnUnknownEntityOrKeyFails)
{
    auto container = openStore();
    auto& context = container->viewContext();
    EXPECT_EQ(context.executeFetchRequest(FetchRequest("Nothing")).error().code(), StoreError::Code::UnknownEntity);
    FetchRequest request("Item");
    // A key carrying a quote and SQL is refused as unknown instead of being put into the query.
    request.setPredicate(Predicate::equal("code\" OR 1=1 --", "x"));
    EXPECT_EQ(context.executeFetchRequest(request).error().code(), StoreError::Code::UnknownKey);
    // The text "seven" cannot be compared with the integer16 count, so the fetch fails on the
    // value's type.
    request.setPredicate(Predicate::equal("count", "seven"));
    EXPECT_EQ(context.executeFetchRequest(request).error().code(), StoreError::Code::ValidationValueType);
    EXPECT_EQ(context.insertNewObjectForEntityForName("Nothing").error().code(), StoreError::Code::UnknownEntity);
}

// --- Identity ------------------------------------------------------------

TEST_F(ObjectStore, OneObjectPerRecordWhileTheContextLives)
{
    auto container = openStore();
    auto& context = container->viewContext();
    auto pending = insertItem(context, "a");
    EXPECT_EQ(fetchAll(context), ManagedObjectContext::Objects{pending});
    ASSERT_TRUE(context.save().ok());

    auto all = fetchAll(context);
    ASSERT_EQ(all.size(), 1u);
    // After the save, the object that was inserted stands for the stored record, and fetches
    // return that same pointer.
    EXPECT_EQ(all[0], pending) << "the saved insert is the stored record's object";
    EXPECT_EQ(fetchWhere(context, "code", "a", 1)[0], pending);
    EXPECT_EQ(fetchAll(context)[0], pending);

    // With every reference gone, the next fetch builds the record again.
    const auto id = pending->storeID();
    pending.reset();
    all.clear();
    auto again = fetchAll(context);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->storeID(), id);
    EXPECT_EQ(again[0]->valueForKey("code"), AttributeValue("a"));
    // While again[0] is held, later fetches keep returning it.
    EXPECT_EQ(fetchAll(context)[0], again[0]);
}

// Keys the application never hands out: SQLite accepts 0 and negative keys, and
// after a negative one the next insert is given 0.
struct ForeignKeyCase {
    const char* name;
    // Keys as SQL literal text. Each is pasted into an insert and also into the code, so key 0
    // gets the code "k0".
    std::vector<const char*> keys;
};

class KeysNotHandedOut : public ObjectStore, public ::testing::WithParamInterface<ForeignKeyCase> {};

TEST_P(KeysNotHandedOut, AreRecordsLikeAnyOther)
{
    {
        // The store is opened first so its tables exist; both connections close at the end of the
        // block before the test reopens the store.
        auto container = openStore();
        RawConnection raw(storePath);
        for (const char* key : GetParam().keys)
            ASSERT_EQ(raw.exec(std::string("INSERT INTO Item (Z_PK, code) VALUES (") + key + ", 'k" + key + "')"),
                      SQLITE_OK);
    }
    auto container = openStore();
    auto& context = container->viewContext();
    // Each fetch builds the records afresh once the previous ones are released.
    for (int round = 0; round < 3; ++round) {
        auto all = fetchAll(context);
        ASSERT_EQ(all.size(), GetParam().keys.size()) << "round " << round;
    }
    auto all = fetchAll(context);
    // Two fetches give the same objects while all holds them.
    EXPECT_EQ(fetchAll(context), all) << "one object per record";
    for (const auto& object : all)
        EXPECT_TRUE(object->storeID().has_value());

    // A new record gets a key of its own, also when that key is 0.
    auto added = insertItem(context, "new");
    // An unsaved insert has no key yet.
    EXPECT_FALSE(added->storeID().has_value()) << "not saved yet";
    ASSERT_TRUE(context.save().ok());
    ASSERT_TRUE(added->storeID().has_value());
    all.clear();
    // all is released, but added is still held, so fetching by its code must return that very
    // object.
    EXPECT_EQ(fetchWhere(context, "code", "new"), ManagedObjectContext::Objects{added});

    // Changes and deletions reach the record of that key, and no other.
    auto first = fetchWhere(context, "code", std::string("k") + GetParam().keys.front());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0]->setValueForKey("changed", "label").ok());
    ASSERT_TRUE(context.save().ok());
    RawConnection raw(storePath);
    EXPECT_EQ(raw.column(std::string("SELECT label FROM Item WHERE Z_PK = ") + GetParam().keys.front()),
              std::vector<std::string>{"changed"});
    context.deleteObject(first[0]);
    ASSERT_TRUE(context.save().ok());
    first.clear();
    // One record added and one deleted: for zeroAmongOthers, 3 + 1 - 1 = 3 rows remain.
    EXPECT_EQ(storedCodes().size(), GetParam().keys.size());
    EXPECT_EQ(fetchAll(context).size(), GetParam().keys.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysNotHandedOut,
                         ::testing::Values(ForeignKeyCase{"zero", {"0"}}, ForeignKeyCase{"negative", {"-1"}},
                                           ForeignKeyCase{"zeroAmongOthers", {"0", "1", "2"}},
                                           ForeignKeyCase{"lowestAndHighest",
                                                          {"-9223372036854775808", "9223372036854775807"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectStore, AKeyFreedAndTakenInOneSaveNamesTheNewRecord)
{
    auto container = openStore();
    auto& context = container->viewContext();
    insertItem(context, "a");
    auto last = insertItem(context, "b");
    ASSERT_TRUE(context.save().ok());
    // "b" was inserted last, so it holds the highest key.
    const auto freedKey = last->storeID();

    context.deleteObject(last);
    auto added = insertItem(context, "c");
    ASSERT_TRUE(context.save().ok());
    // The assertion relies on SQLite giving the new row one more than the highest key still
    // present, which after deleting "b" is b's old key.
    ASSERT_EQ(added->storeID(), freedKey) << "SQLite gives the highest key again";
    // The object left from the deleted "b" must not answer for the reused key; the fetch must give
    // the new "c" object.
    EXPECT_EQ(fetchWhere(context, "code", "c"), ManagedObjectContext::Objects{added});
}

TEST_F(ObjectStore, ObjectsOutliveTheirContainer)
{
    std::shared_ptr<ManagedObject> kept;
    {
        auto container = openStore();
        kept = insertItem(container->viewContext(), "a");
        ASSERT_TRUE(container->viewContext().save().ok());
    }
    // Destroying the container detaches the object: it has no context but keeps its values and
    // still accepts changes.
    EXPECT_EQ(kept->managedObjectContext(), nullptr);
    EXPECT_EQ(kept->valueForKey("code"), AttributeValue("a"));
    EXPECT_TRUE(kept->setValueForKey("b", "code").ok());
}

// --- Changing records ----------------------------------------------------

struct BadValueCase {
    const char* name;
    const char* key;
    AttributeValue value;
    StoreError::Code expected;
};

class SetValueForKey : public ObjectStore, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(SetValueForKey, RefusesWhatTheAttributeCannotHoldAndChangesNothing)
{
    auto container = openStore();
    auto& context = container->viewContext();
    // The saved record starts with code "a", count 5 and the default flag false, which the refused
    // set must leave unchanged.
    insertItem(context, "a")->setValueForKey(5, "count");
    ASSERT_TRUE(context.save().ok());
    auto item = fetchAll(context)[0];

    // Each case fails validation before anything is stored: 32768 and -32769 sit one past each end
    // of integer16's range of -32768 to 32767, and neither 1 for a boolean nor true for a string
    // is converted.
    auto result = item->setValueForKey(GetParam().value, GetParam().key);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), GetParam().expected);
    EXPECT_EQ(item->valueForKey("code"), AttributeValue("a"));
    EXPECT_EQ(item->valueForKey("count"), AttributeValue(5));
    EXPECT_EQ(item->valueForKey("flag"), AttributeValue(false));
    EXPECT_FALSE(context.hasChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetValueForKey,
    ::testing::Values(BadValueCase{"unknownKey", "colour", "red", StoreError::Code::UnknownKey},
                      BadValueCase{"textForInteger", "count", "5", StoreError::Code::ValidationValueType},
                      BadValueCase{"aboveInteger16", "count", 32768, StoreError::Code::ValidationValueType},
                      BadValueCase{"belowInteger16", "count", -32769, StoreError::Code::ValidationValueType},
                      BadValueCase{"integerForBoolean", "flag", 1, StoreError::Code::ValidationValueType},
                      BadValueCase{"booleanForText", "code", true, StoreError::Code::ValidationValueType}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectStore, AChangedRecordIsFoundByItsNewValueAndSaved)
{
    auto container = openStore();
    auto& context = container->viewContext();
    insertItem(context, "old");
    ASSERT_TRUE(context.save().ok());

    auto item = fetchAll(context)[0];
    EXPECT_TRUE(item->setValueForKey("old", "code").ok());
    // A value equal to the current one is not recorded as a change.
    EXPECT_FALSE(context.hasChanges()) << "setting the same value changes nothing";
    EXPECT_TRUE(item->setValueForKey("new", "code").ok());
    EXPECT_TRUE(context.hasChanges());
    // Fetches use the pending value, not the stored one.
    EXPECT_TRUE(fetchWhere(context, "code", "old").empty());
    EXPECT_EQ(fetchWhere(context, "code", "new"), ManagedObjectContext::Objects{item});

    ASSERT_TRUE(context.save().ok());
    EXPECT_EQ(storedCodes(), std::vector<std::string>{"new"});
}

TEST_F(ObjectStore, DroppingAnUnsavedInsertLeavesNothingToSave)
{
    auto container = openStore();
    auto& context = container->viewContext();
    auto item = insertItem(context, "a");
    context.deleteObject(item);
    // An insert deleted before any save cancels out, leaving nothing pending.
    EXPECT_FALSE(context.hasChanges());
    EXPECT_TRUE(fetchAll(context).empty());
    ASSERT_TRUE(context.save().ok());
    EXPECT_TRUE(storedCodes().empty());
}

// --- Failed saves --------------------------------------------------------

TEST_F(ObjectStore, AFailedSaveKeepsEveryChangePendingUntilTheNextSave)
{
    auto container = openStore();
    auto& context = container->viewContext();
    for (const char* code : {"a", "b"})
        insertItem(context, code);
    ASSERT_TRUE(context.save().ok());
    auto stored = fetchAll(context);

    // Another program is writing the store.
    RawConnection other(storePath);
    // The exclusive lock, together with openStore's zero busy timeout, makes the next save fail at
    // once.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);

    context.deleteObject(stored[0]);
    auto added = insertItem(context, "c");
    auto failed = context.save();
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code(), StoreError::Code::StoreSave);
    // The error carries SQLite's reason text in userInfo.
    EXPECT_FALSE(failed.error().userInfo().at("reason").empty());

    EXPECT_TRUE(context.hasChanges());
    EXPECT_EQ(codes(fetchAll(context)), (std::vector<std::string>{"b", "c"}));
    // The failed insert was not given a key, so the next save must still insert it.
    EXPECT_FALSE(added->storeID().has_value());
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"a", "b"})) << "nothing of the failed save was written";

    // Deleting again repeats nothing harmful, and the next save writes it all.
    context.deleteObject(stored[0]);
    ASSERT_TRUE(context.save().ok());
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"b", "c"}));
    // The same objects as before the failure, in key order: b's stored object, then the insert.
    EXPECT_EQ(fetchAll(context), (ManagedObjectContext::Objects{stored[1], added}));
}

TEST_F(ObjectStore, ASaveFailingHalfWayWritesNoneOfItsChanges)
{
    auto container = openStore();
    auto& context = container->viewContext();
    insertItem(context, "kept");
    ASSERT_TRUE(context.save().ok());
    auto kept = fetchAll(context)[0];

    // The store refuses the save's last statement, after the others have run.
    RawConnection other(storePath);
    // The trigger aborts any Tag insert; the save below writes its Tag insert after the Item
    // deletion and insertion.
    ASSERT_EQ(other.exec("CREATE TRIGGER refuse BEFORE INSERT ON Tag BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              SQLITE_OK);
    context.deleteObject(kept);
    insertItem(context, "first");
    context.insertNewObjectForEntityForName("Tag").value()->setValueForKey("t", "code");
    auto failed = context.save();
    ASSERT_FALSE(failed.ok());
    // The RAISE message reaches userInfo as the reason.
    EXPECT_EQ(failed.error().userInfo().at("reason"), "refused");
    // The Item deletion and insertion that ran before the abort were rolled back with it.
    EXPECT_EQ(storedCodes(), std::vector<std::string>{"kept"});
    EXPECT_TRUE(context.hasChanges());

    ASSERT_EQ(other.exec("DROP TRIGGER refuse"), SQLITE_OK);
    ASSERT_TRUE(context.save().ok());
    EXPECT_EQ(storedCodes(), std::vector<std::string>{"first"});
    // Once the trigger is gone, the retry writes every pending change, the Tag included.
    EXPECT_EQ(other.column("SELECT code FROM Tag"), std::vector<std::string>{"t"});
}

TEST_F(ObjectStore, AMandatoryAttributeWithoutValueFailsTheWholeSave)
{
    auto container = openStore();
    auto& context = container->viewContext();
    insertItem(context, "a");
    auto tag = context.insertNewObjectForEntityForName("Tag").value();
    // Tag.code is mandatory and still unset, so the whole save fails before anything is written.
    auto failed = context.save();
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code(), StoreError::Code::ValidationMissingValue);
    // The valid Item insert was not written either.
    EXPECT_TRUE(storedCodes().empty());

    ASSERT_TRUE(tag->setValueForKey("t", "code").ok());
    ASSERT_TRUE(context.save().ok());
    EXPECT_EQ(storedCodes(), std::vector<std::string>{"a"});
}

TEST_F(ObjectStore, AnEqualityFetchOnAnIndexedAttributeNeedsNoScanOrSort)
{
    auto container = openStore();
    RawConnection raw(storePath);
    auto plan = raw.column(
        "EXPLAIN QUERY PLAN SELECT Z_PK, code, label, count, flag FROM Item WHERE code = 'x' ORDER BY Z_PK", 3);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_NE(plan[0].find("USING INDEX Z_Item_code"), std::string::npos) << plan[0];
}

} // namespace
