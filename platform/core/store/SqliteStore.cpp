#include "platform/core/store/SqliteStore.h"

#include "platform/core/store/ManagedObject.h"
#include "platform/core/store/Predicate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <utility>

namespace platform {

namespace {
constexpr const char* kMetadataTable = "Z_METADATA";

// Entity and attribute names are checked identifiers of the model; quoting
// them keeps SQL keywords among them harmless.
std::string quoted(const std::string& identifier)
{
    return "\"" + identifier + "\"";
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::Double:
        return "REAL";
    case AttributeType::String:
        return "TEXT";
    default:
        return "INTEGER";
    }
}

std::string indexName(const EntityDescription& entity, const AttributeDescription& attribute)
{
    return "Z_" + entity.name() + "_" + attribute.name();
}

std::string columnList(const EntityDescription& entity)
{
    std::string list;
    for (const auto& attribute : entity.attributes())
        list += (list.empty() ? "" : ", ") + quoted(attribute.name());
    return list;
}

// The key, then (with values) every attribute in declaration order: the
// columns Row reads.
std::string selectFrom(const EntityDescription& entity, bool withValues)
{
    std::string sql = "SELECT Z_PK";
    if (withValues && !entity.attributes().empty())
        sql += ", " + columnList(entity);
    return sql + " FROM " + quoted(entity.name());
}

std::string text(sqlite3_stmt* statement, int column)
{
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return value ? value : "";
}

// Resets a statement on every way out of a scope, so that no read snapshot or
// lock outlives the operation that used it.
class ResetOnExit {
public:
    explicit ResetOnExit(SqliteStatement& statement) : m_statement(statement) {}
    ~ResetOnExit() { m_statement.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    SqliteStatement& m_statement;
};
} // namespace

void SqliteStore::Row::readValues(std::vector<AttributeValue>& values) const
{
    const auto& attributes = m_entity.attributes();
    values.resize(attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i)
        values[i] = m_statement.column(static_cast<int>(i) + 1, attributes[i].attributeType());
}

SqliteStore::SqliteStore(sqlite3* db, std::filesystem::path path, std::shared_ptr<const ManagedObjectModel> model)
    : m_db(db), m_path(std::move(path)), m_model(std::move(model))
{
}

SqliteStore::~SqliteStore()
{
    m_statements.clear();
    sqlite3_close_v2(m_db);
}

StoreResult<std::unique_ptr<SqliteStore>> SqliteStore::open(const PersistentStoreDescription& description,
                                                            std::shared_ptr<const ManagedObjectModel> model)
{
    const bool inMemory = description.type() == PersistentStoreDescription::StoreType::inMemory;
    // The history of lookups is the user's own: a new store is readable by its
    // owner alone, and SQLite gives its log files the same permissions.
    if (!inMemory) {
        if (const int fd = ::open(description.url().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0)
            ::close(fd);
    }

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(inMemory ? ":memory:" : description.url().c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::map<std::string, std::string> info{{"path", description.url().string()},
                                                {"reason", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)},
                                                {"SQLiteErrorCode", std::to_string(rc)}};
        sqlite3_close_v2(db);
        return StoreError(StoreError::Code::StoreOpen, "The store file could not be opened.", std::move(info));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(description.busyTimeout().count()));
    // The file may come from elsewhere: nothing in it may write around SQLite's
    // own checks or run functions with side effects.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // A refused file stays exactly as it was: closing must not fold its log
    // into it. The log is kept and read again at the next open.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::unique_ptr<SqliteStore> store(
        new SqliteStore(db, inMemory ? std::filesystem::path() : description.url(), std::move(model)));
    if (auto prepared = store->prepareSchema(); !prepared) {
        const StoreError& failure = prepared.error();
        auto code = failure.userInfo().find("SQLiteErrorCode");
        if (code != failure.userInfo().end()) {
            const int primary = std::atoi(code->second.c_str()) & 0xff;
            if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
                return StoreError(StoreError::Code::StoreCorrupt, "The store file is damaged or is no database.",
                                  failure.userInfo());
        }
        return failure;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return store;
}

StoreResult<void> SqliteStore::prepareSchema()
{
    auto objects = readSchema();
    if (!objects)
        return objects.error();
    if (objects.value().empty()) {
        configureJournal();
        if (auto created = createSchema(); !created)
            return created;
        objects = readSchema();
        if (!objects)
            return objects.error();
    }
    if (auto verified = verifySchema(objects.value()); !verified)
        return verified;
    // A damaged page would otherwise surface only as fetches that fail one by one.
    if (auto intact = checkIntegrity(); !intact)
        return intact;
    addMissingIndexes(objects.value());
    configureJournal();
    return {};
}

StoreResult<std::vector<SqliteStore::SchemaObject>> SqliteStore::readSchema()
{
    auto prepared = statement("SELECT type, name, tbl_name FROM sqlite_schema");
    if (!prepared)
        return StoreError(StoreError::Code::StoreOpen, "The store file could not be read.",
                          prepared.error().userInfo());
    SqliteStatement& query = *prepared.value();
    ResetOnExit reset(query);
    std::vector<SchemaObject> objects;
    int rc;
    while ((rc = query.step()) == SQLITE_ROW)
        objects.push_back({text(query.handle(), 0), text(query.handle(), 1), text(query.handle(), 2)});
    if (rc != SQLITE_DONE)
        return error(StoreError::Code::StoreOpen, "The store file could not be read.", rc);
    return objects;
}

StoreResult<void> SqliteStore::createSchema()
{
    int rc = execute("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return error(StoreError::Code::StoreOpen, "The store could not be created.", rc);
    // Another process may have created it while this one waited for the lock.
    auto existing = readSchema();
    if (!existing) {
        rollbackIfOpen();
        return existing.error();
    }
    if (!existing.value().empty()) {
        if ((rc = execute("COMMIT")) != SQLITE_OK) {
            StoreError failure = error(StoreError::Code::StoreOpen, "The store could not be created.", rc);
            rollbackIfOpen();
            return failure;
        }
        return {};
    }

    std::vector<std::string> commands{std::string("CREATE TABLE ") + kMetadataTable + " (Z_VERSION TEXT NOT NULL)"};
    for (const auto& entity : m_model->entities()) {
        std::string columns = "Z_PK INTEGER PRIMARY KEY";
        for (const auto& attribute : entity->attributes())
            columns += ", " + quoted(attribute.name()) + " " + columnType(attribute.attributeType());
        commands.push_back("CREATE TABLE " + quoted(entity->name()) + " (" + columns + ")");
        for (const auto& attribute : entity->attributes())
            if (attribute.isIndexed())
                commands.push_back("CREATE INDEX " + quoted(indexName(*entity, attribute)) + " ON " +
                                   quoted(entity->name()) + " (" + quoted(attribute.name()) + ")");
    }
    for (const auto& command : commands) {
        if ((rc = execute(command)) != SQLITE_OK) {
            StoreError failure = error(StoreError::Code::StoreOpen, "The store could not be created.", rc);
            rollbackIfOpen();
            return failure;
        }
    }
    auto insert = statement(std::string("INSERT INTO ") + kMetadataTable + " (Z_VERSION) VALUES (?1)");
    if (!insert) {
        rollbackIfOpen();
        return insert.error();
    }
    {
        SqliteStatement& query = *insert.value();
        ResetOnExit reset(query);
        query.bind(1, m_model->versionDescription(), AttributeType::String);
        if ((rc = query.step()) != SQLITE_DONE) {
            StoreError failure = error(StoreError::Code::StoreOpen, "The store could not be created.", rc);
            rollbackIfOpen();
            return failure;
        }
    }
    if ((rc = execute("COMMIT")) != SQLITE_OK) {
        StoreError failure = error(StoreError::Code::StoreOpen, "The store could not be created.", rc);
        rollbackIfOpen();
        return failure;
    }
    return {};
}

StoreResult<void> SqliteStore::verifySchema(const std::vector<SchemaObject>& objects)
{
    std::set<std::string> expectedTables{lowered(kMetadataTable)};
    for (const auto& entity : m_model->entities())
        expectedTables.insert(lowered(entity->name()));

    std::set<std::string> foundTables;
    for (const auto& object : objects) {
        const std::string name = lowered(object.name);
        if (object.type == "table" && expectedTables.count(name)) {
            foundTables.insert(name);
            continue;
        }
        // SQLite's own statistics, left by an ANALYZE, only guide its planner.
        if (object.type == "table" && name.starts_with("sqlite_stat"))
            continue;
        // Indexes speed fetches up and change nothing that is read; triggers,
        // views and foreign tables would, so they are refused.
        if (object.type == "index" && expectedTables.count(lowered(object.table)) &&
            (name.starts_with("z_") || name.starts_with("sqlite_autoindex_")))
            continue;
        return incompatible("the store holds " + object.type + " " + object.name +
                            ", which the data model does not know");
    }
    for (const auto& table : expectedTables)
        if (!foundTables.count(table))
            return incompatible("the store has no table " + table);

    auto version = statement(std::string("SELECT Z_VERSION FROM ") + kMetadataTable);
    if (!version)
        return incompatible("the store's metadata cannot be read");
    {
        SqliteStatement& query = *version.value();
        ResetOnExit reset(query);
        std::vector<std::string> versions;
        int rc;
        while ((rc = query.step()) == SQLITE_ROW)
            versions.push_back(text(query.handle(), 0));
        if (rc != SQLITE_DONE)
            return error(StoreError::Code::StoreOpen, "The store file could not be read.", rc);
        if (versions.size() != 1 || versions.front() != m_model->versionDescription())
            return incompatible("the store was written with another data model");
    }

    auto columns = statement("SELECT name, type, pk FROM pragma_table_info(?1)");
    if (!columns)
        return columns.error();
    for (const auto& entity : m_model->entities()) {
        std::map<std::string, std::pair<std::string, bool>> expected{{"z_pk", {"INTEGER", true}}};
        for (const auto& attribute : entity->attributes())
            expected[lowered(attribute.name())] = {columnType(attribute.attributeType()), false};

        SqliteStatement& query = *columns.value();
        ResetOnExit reset(query);
        query.bind(1, entity->name(), AttributeType::String);
        std::size_t found = 0;
        int rc;
        while ((rc = query.step()) == SQLITE_ROW) {
            auto it = expected.find(lowered(text(query.handle(), 0)));
            if (it == expected.end() || it->second.first != text(query.handle(), 1) ||
                it->second.second != (sqlite3_column_int(query.handle(), 2) == 1))
                return incompatible("the table " + entity->name() + " does not match the data model at column " +
                                    text(query.handle(), 0));
            ++found;
        }
        if (rc != SQLITE_DONE)
            return error(StoreError::Code::StoreOpen, "The store file could not be read.", rc);
        if (found != expected.size())
            return incompatible("the table " + entity->name() + " lacks columns of the data model");
    }
    return {};
}

StoreResult<void> SqliteStore::checkIntegrity()
{
    auto prepared = statement("PRAGMA quick_check(1)");
    if (!prepared)
        return StoreError(StoreError::Code::StoreOpen, "The store file could not be read.",
                          prepared.error().userInfo());
    SqliteStatement& query = *prepared.value();
    ResetOnExit reset(query);
    const int rc = query.step();
    if (rc != SQLITE_ROW)
        return error(StoreError::Code::StoreOpen, "The store file could not be read.", rc);
    const std::string verdict = text(query.handle(), 0);
    if (verdict != "ok")
        return damaged(verdict);
    return {};
}

std::string SqliteStore::journalMode()
{
    auto prepared = statement("PRAGMA journal_mode");
    if (!prepared)
        return {};
    SqliteStatement& query = *prepared.value();
    ResetOnExit reset(query);
    return query.step() == SQLITE_ROW ? text(query.handle(), 0) : std::string();
}

int SqliteStore::synchronousLevel()
{
    auto prepared = statement("PRAGMA synchronous");
    if (!prepared)
        return -1;
    SqliteStatement& query = *prepared.value();
    ResetOnExit reset(query);
    return query.step() == SQLITE_ROW ? sqlite3_column_int(query.handle(), 0) : -1;
}

void SqliteStore::addMissingIndexes(const std::vector<SchemaObject>& objects)
{
    std::set<std::string> present;
    for (const auto& object : objects)
        if (object.type == "index")
            present.insert(lowered(object.name));
    for (const auto& entity : m_model->entities())
        for (const auto& attribute : entity->attributes())
            if (attribute.isIndexed() && !present.count(lowered(indexName(*entity, attribute))))
                // Only speed depends on it: a store that cannot take it now still works.
                execute("CREATE INDEX IF NOT EXISTS " + quoted(indexName(*entity, attribute)) + " ON " +
                        quoted(entity->name()) + " (" + quoted(attribute.name()) + ")");
}

void SqliteStore::configureJournal()
{
    // A write-ahead log keeps the last committed state intact when the process
    // dies mid-save; a full sync makes each committed save survive power loss.
    // Where the log cannot be used the rollback journal gives the same safety.
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
}

StoreResult<void> SqliteStore::fetch(const EntityDescription& entity, const Predicate* predicate, bool withValues,
                                     const RowVisitor& visit)
{
    std::string sql = selectFrom(entity, withValues);
    const AttributeDescription* key = nullptr;
    if (predicate) {
        key = entity.attributeNamed(predicate->key());
        if (!key)
            return StoreError(StoreError::Code::UnknownKey, "The predicate names no attribute of the entity.",
                              {{"entity", entity.name()}, {"key", predicate->key()}});
        sql += " WHERE " + quoted(key->name()) + (predicate->value().isNull() ? " IS NULL" : " = ?1");
    }
    sql += " ORDER BY Z_PK";

    auto prepared = statement(sql);
    if (!prepared)
        return StoreError(StoreError::Code::StoreOperation, "The fetch failed.", prepared.error().userInfo());
    SqliteStatement& query = *prepared.value();
    ResetOnExit reset(query);
    if (key && !predicate->value().isNull())
        query.bind(1, predicate->value(), key->attributeType());
    return visitRows(query, Row(query, entity, withValues), visit);
}

StoreResult<void> SqliteStore::visitRows(SqliteStatement& query, const Row& row, const RowVisitor& visit)
{
    int rc;
    while ((rc = query.step()) == SQLITE_ROW)
        if (!visit(row))
            return {};
    if (rc != SQLITE_DONE)
        return error(StoreError::Code::StoreOperation, "The fetch failed.", rc);
    return {};
}

StoreResult<void> SqliteStore::fetchValues(const EntityDescription& entity, const std::vector<std::int64_t>& keys,
                                           const RowVisitor& visit)
{
    if (keys.size() > valuesBatchSize)
        return StoreError(StoreError::Code::StoreOperation, "The fetch failed.",
                          {{"reason", "too many keys in one read"}});
    // One statement for every batch: the places no key fills hold NULL, which
    // matches no key.
    std::string sql = selectFrom(entity, true) + " WHERE Z_PK IN (";
    for (std::size_t i = 0; i < valuesBatchSize; ++i)
        sql += (i ? ", ?" : "?") + std::to_string(i + 1);
    sql += ")";

    auto prepared = statement(sql);
    if (!prepared)
        return StoreError(StoreError::Code::StoreOperation, "The fetch failed.", prepared.error().userInfo());
    SqliteStatement& query = *prepared.value();
    ResetOnExit reset(query);
    sqlite3_clear_bindings(query.handle());
    for (std::size_t i = 0; i < keys.size(); ++i)
        query.bindInt64(static_cast<int>(i) + 1, keys[i]);
    return visitRows(query, Row(query, entity, true), visit);
}

StoreResult<std::vector<std::int64_t>> SqliteStore::save(const std::vector<const ManagedObject*>& inserted,
                                                         const std::vector<const ManagedObject*>& updated,
                                                         const std::vector<const ManagedObject*>& deleted)
{
    const char* failureText = "The changes could not be saved.";
    int rc = execute("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        StoreError failure = error(StoreError::Code::StoreSave, failureText, rc);
        rollbackIfOpen();
        return failure;
    }
    // Runs one prepared change; on failure the whole transaction is undone.
    auto run = [&](const std::string& sql, auto bindValues) -> std::optional<StoreError> {
        auto prepared = statement(sql);
        if (!prepared)
            return StoreError(StoreError::Code::StoreSave, failureText, prepared.error().userInfo());
        SqliteStatement& change = *prepared.value();
        ResetOnExit reset(change);
        bindValues(change);
        if (const int result = change.step(); result != SQLITE_DONE)
            return error(StoreError::Code::StoreSave, failureText, result);
        return std::nullopt;
    };
    auto bindAll = [](SqliteStatement& change, const ManagedObject& object) {
        const auto& attributes = object.entity().attributes();
        for (std::size_t i = 0; i < attributes.size(); ++i)
            change.bind(static_cast<int>(i) + 1, object.primitiveValues()[i], attributes[i].attributeType());
    };

    std::optional<StoreError> failure;
    for (const ManagedObject* object : deleted) {
        failure = run("DELETE FROM " + quoted(object->entity().name()) + " WHERE Z_PK = ?1",
                      [&](SqliteStatement& change) { change.bindInt64(1, *object->storeID()); });
        if (failure)
            break;
    }
    for (std::size_t n = 0; !failure && n < updated.size(); ++n) {
        const ManagedObject* object = updated[n];
        const auto& entity = object->entity();
        std::string assignments;
        for (std::size_t i = 0; i < entity.attributes().size(); ++i)
            assignments += (i ? ", " : "") + quoted(entity.attributes()[i].name()) + " = ?" + std::to_string(i + 1);
        const int keyIndex = static_cast<int>(entity.attributes().size()) + 1;
        failure = run("UPDATE " + quoted(entity.name()) + " SET " + assignments + " WHERE Z_PK = ?" +
                          std::to_string(keyIndex),
                      [&](SqliteStatement& change) {
                          bindAll(change, *object);
                          change.bindInt64(keyIndex, *object->storeID());
                      });
    }
    std::vector<std::int64_t> keys;
    for (std::size_t n = 0; !failure && n < inserted.size(); ++n) {
        const ManagedObject* object = inserted[n];
        const auto& entity = object->entity();
        std::string parameters;
        for (std::size_t i = 0; i < entity.attributes().size(); ++i)
            parameters += (i ? ", ?" : "?") + std::to_string(i + 1);
        failure =
            run("INSERT INTO " + quoted(entity.name()) + " (" + columnList(entity) + ") VALUES (" + parameters + ")",
                [&](SqliteStatement& change) { bindAll(change, *object); });
        if (!failure)
            keys.push_back(sqlite3_last_insert_rowid(m_db));
    }
    if (!failure && (rc = execute("COMMIT")) != SQLITE_OK)
        failure = error(StoreError::Code::StoreSave, failureText, rc);
    if (failure) {
        rollbackIfOpen();
        return *failure;
    }
    return keys;
}

StoreResult<SqliteStatement*> SqliteStore::statement(const std::string& sql)
{
    if (auto it = m_statements.find(sql); it != m_statements.end())
        return it->second.get();
    sqlite3_stmt* handle = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &handle, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(handle);
        return error(StoreError::Code::StoreOperation, "A store statement could not be prepared.", rc);
    }
    auto owned = std::make_unique<SqliteStatement>(handle);
    SqliteStatement* raw = owned.get();
    m_statements.emplace(sql, std::move(owned));
    return raw;
}

int SqliteStore::execute(const std::string& sql)
{
    return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
}

void SqliteStore::rollbackIfOpen()
{
    if (!sqlite3_get_autocommit(m_db))
        execute("ROLLBACK");
}

std::map<std::string, std::string> SqliteStore::details(int code) const
{
    return {{"path", m_path.string()}, {"reason", sqlite3_errmsg(m_db)}, {"SQLiteErrorCode", std::to_string(code)}};
}

StoreError SqliteStore::error(StoreError::Code code, const std::string& description, int sqliteCode) const
{
    return StoreError(code, description, details(sqliteCode));
}

StoreError SqliteStore::damaged(const std::string& reason) const
{
    return StoreError(StoreError::Code::StoreCorrupt, "The store file is damaged or is no database.",
                      {{"path", m_path.string()}, {"reason", reason}});
}

StoreError SqliteStore::incompatible(const std::string& reason) const
{
    return StoreError(StoreError::Code::IncompatibleStore,
                      "The data model cannot be used with the store found at the store's location.",
                      {{"path", m_path.string()}, {"reason", reason}});
}

} // namespace platform
