/*
 * Holds a separate SQLite connection to a store file for as long as the object lives. exec runs
 * raw SQL and returns SQLite's code. count reads the number of RezOdevi rows. refuseDeletes and
 * allowDeletes create and drop a BEFORE DELETE trigger that aborts deletions.
 */
#include "tests/support/RawStore.h"

namespace testsupport {

RawStore::RawStore(const std::filesystem::path& path)
{
    sqlite3_open(path.c_str(), &m_db);
}

RawStore::~RawStore()
{
    sqlite3_close_v2(m_db);
}

int RawStore::exec(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

long long RawStore::count()
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT COUNT(*) FROM RezOdevi", -1, &statement, nullptr);
    // -1 whenever the statement yields no row.
    const long long n = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return n;
}

bool RawStore::refuseDeletes()
{
    return exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON RezOdevi "
                "BEGIN SELECT RAISE(ABORT, 'deletions refused'); END;") == SQLITE_OK;
}

bool RawStore::allowDeletes()
{
    return exec("DROP TRIGGER refuse_delete;") == SQLITE_OK;
}

} // namespace testsupport
