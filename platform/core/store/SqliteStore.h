#pragma once

#include "platform/core/store/ManagedObjectModel.h"
#include "platform/core/store/PersistentStoreDescription.h"
#include "platform/core/store/SqliteStatement.h"
#include "platform/core/store/StoreResult.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ManagedObject;
class Predicate;

// The SQLite file behind a container: one table per entity (its records keyed
// by Z_PK in insertion order, one column per attribute) and a metadata table
// naming the model the file was written with. A file that does not match the
// model exactly, or that fails a quick integrity check, is refused and never
// altered. Every save is one transaction.
class SqliteStore {
public:
    // One fetched row, read by the context while the fetch runs.
    class Row {
    public:
        std::int64_t storeID() const { return sqlite3_column_int64(m_statement.handle(), 0); }
        // Whether the row carries the record's values or only its key.
        bool hasValues() const { return m_hasValues; }
        // Fills values (sized to the entity's attributes) from a row that has them.
        void readValues(std::vector<AttributeValue>& values) const;

    private:
        friend class SqliteStore;
        Row(const SqliteStatement& statement, const EntityDescription& entity, bool hasValues)
            : m_statement(statement), m_entity(entity), m_hasValues(hasValues)
        {
        }
        const SqliteStatement& m_statement;
        const EntityDescription& m_entity;
        bool m_hasValues;
    };
    // Returns false to stop the fetch early.
    using RowVisitor = std::function<bool(const Row& row)>;

    static StoreResult<std::unique_ptr<SqliteStore>> open(const PersistentStoreDescription& description,
                                                          std::shared_ptr<const ManagedObjectModel> model);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Empty for a store in memory.
    const std::filesystem::path& path() const { return m_path; }

    // The connection's journal mode ("wal", or "delete" where the log cannot
    // be used) and synchronous level (2 is FULL), as SQLite reports them.
    std::string journalMode();
    int synchronousLevel();

    // Visits the entity's records in insertion order; with a predicate, only
    // those whose stored value equals the predicate's. Without values the rows
    // carry only the records' keys.
    StoreResult<void> fetch(const EntityDescription& entity, const Predicate* predicate, bool withValues,
                            const RowVisitor& visit);

    // The most keys fetchValues reads in one statement.
    static constexpr std::size_t valuesBatchSize = 64;
    // Visits, with their values, the records among the keys (at most
    // valuesBatchSize of them) that are still stored, in no particular order.
    StoreResult<void> fetchValues(const EntityDescription& entity, const std::vector<std::int64_t>& keys,
                                  const RowVisitor& visit);

    // Writes all changes in one transaction: all of them or, on failure, none.
    // Answers the new records' keys in the order of inserted.
    StoreResult<std::vector<std::int64_t>> save(const std::vector<const ManagedObject*>& inserted,
                                                const std::vector<const ManagedObject*>& updated,
                                                const std::vector<const ManagedObject*>& deleted);

private:
    struct SchemaObject {
        std::string type;
        std::string name;
        std::string table;
    };

    SqliteStore(sqlite3* db, std::filesystem::path path, std::shared_ptr<const ManagedObjectModel> model);

    StoreResult<void> prepareSchema();
    StoreResult<std::vector<SchemaObject>> readSchema();
    StoreResult<void> createSchema();
    StoreResult<void> verifySchema(const std::vector<SchemaObject>& objects);
    StoreResult<void> checkIntegrity();
    void addMissingIndexes(const std::vector<SchemaObject>& objects);
    void configureJournal();

    StoreResult<SqliteStatement*> statement(const std::string& sql);
    // Steps the query, handing each row to visit until it returns false.
    StoreResult<void> visitRows(SqliteStatement& query, const Row& row, const RowVisitor& visit);
    int execute(const std::string& sql);
    void rollbackIfOpen();

    std::map<std::string, std::string> details(int code) const;
    StoreError error(StoreError::Code code, const std::string& description, int sqliteCode) const;
    StoreError incompatible(const std::string& reason) const;
    StoreError damaged(const std::string& reason) const;

    sqlite3* m_db;
    std::filesystem::path m_path;
    std::shared_ptr<const ManagedObjectModel> m_model;
    std::map<std::string, std::unique_ptr<SqliteStatement>> m_statements;
};

} // namespace platform
